#pragma once
// A main frame for the page view tests: it hosts the views it is given in creation order
// (the newest active, as a child window that opens comes to the front), runs the posted
// calls in order when asked, and drops a call whose view has gone, as the real frame
// does. The status text and the frame commands are recorded.
#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/SorviView.h"
#include "report/ViewFrame.h"

class CStubViewFrame : public IViewFrame {
public:
    ~CStubViewFrame() override
    {
        while (!views.empty())
            Close(views.back().get());
    }

    void PostNewWindow(IHostedView& view) override
    {
        ++newWindowPosts;
        Post(view, [this](IHostedView& v) {
            if (IHostedView* next = v.CreateNextView())
                Add(std::unique_ptr<CSorviView>(dynamic_cast<CSorviView*>(next)));
        });
    }
    void PostCloseDocument(IHostedView&) override { ++closeDocumentPosts; }
    void PostNextWindow() override { ++nextWindowPosts; }
    void PostPreviousWindow() override { ++previousWindowPosts; }
    void PostCommand(IHostedView& view, int id) override
    {
        posted.push_back(id);
        Post(view, [id](IHostedView& v) { v.RunCommand(id); });
    }
    void SetStatusText(const std::string& text) override
    {
        status = text;
        ++statusSets;
    }
    std::vector<IHostedView*> GetDocumentViews(const void* key) const override
    {
        std::vector<IHostedView*> out;
        for (const auto& v : views)
            if (v->GetDocumentKey() == key)
                out.push_back(v.get());
        return out;
    }

    // A new child window: it becomes the active one.
    CSorviView* Add(std::unique_ptr<CSorviView> view)
    {
        if (!views.empty())
            views.back()->OnActivateView(false);
        views.push_back(std::move(view));
        views.back()->OnActivateView(true);
        return views.back().get();
    }
    void Activate(CSorviView* view)
    {
        for (const auto& v : views)
            if (v.get() != view && v->IsActive())
                v->OnActivateView(false);
        view->OnActivateView(true);
    }
    // Runs the posted calls (and Qt's queued ones) until none is left; at most `steps`
    // posted calls when given.
    void Run(int steps = -1)
    {
        for (; steps != 0 && !queue.empty(); --steps) {
            auto call = std::move(queue.front());
            queue.pop_front();
            call();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    // As a child window that closes, the view leaves the frame's windows before it goes.
    void Close(CSorviView* view)
    {
        const auto it = std::find_if(views.begin(), views.end(), [view](const auto& v) { return v.get() == view; });
        if (it == views.end())
            return;
        std::unique_ptr<CSorviView> closing = std::move(*it);
        views.erase(it);
        closing.reset();
    }

    std::vector<std::unique_ptr<CSorviView>> views;
    std::string status;
    int statusSets = 0;
    int newWindowPosts = 0;
    int closeDocumentPosts = 0;
    int nextWindowPosts = 0;
    int previousWindowPosts = 0;
    std::vector<int> posted;

private:
    void Post(IHostedView& view, std::function<void(IHostedView&)> call)
    {
        QPointer<QWidget> alive(view.GetWidget());
        IHostedView* target = &view;
        queue.push_back([alive, target, call = std::move(call)] {
            if (alive)
                call(*target);
        });
    }
    std::deque<std::function<void()>> queue;
};
