#pragma once
// CNominalDoc: the math-file document. It holds the airfoil model read from one math
// file (MTH) and hands out the section each new view of it shows. Its views share it
// through std::shared_ptr; it lives while one of them is open.
//
// Unset: before Load there is no model (GetModel() is null) and the view counter is
// -1. A file that is no math file, is damaged or cannot be read still gives a model,
// one without sections, whose error text says why (file, section, byte offset).
#include <memory>
#include <string>
#include <utility>

class CSorvi;

class CNominalDoc {
public:
    CNominalDoc();
    ~CNominalDoc();
    CNominalDoc(const CNominalDoc&) = delete;
    CNominalDoc& operator=(const CNominalDoc&) = delete;

    // Reads the math file at path into the model (any earlier model goes). False when
    // the file cannot be read at all (missing, not a regular file): no model then.
    // Storing writes nothing: the document never changes its file.
    bool Load(const std::string& path);

    // Null before a successful Load.
    const CSorvi* GetModel() const { return m_model.get(); }
    const std::string& GetPathName() const { return m_path; }
    // The file-name part of the path, the title of the document's windows.
    std::string GetTitle() const;

    // The next view's section index: the view counter, incremented (0 for the first).
    int TakeNextViewIndex() { return ++m_viewCounter; }
    int GetViewCounter() const { return m_viewCounter; }

    // The frame is closing the document with every window of it: a PDF of it under way
    // cannot be completed any more.
    void SetClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing; }
    // A PDF of the document not written as it closes is said once: true the first time.
    bool FirstUnwrittenPdfSaying() { return !std::exchange(m_unwrittenPdfSaid, true); }

private:
    std::unique_ptr<CSorvi> m_model;
    int m_viewCounter = -1;
    bool m_closing = false;
    bool m_unwrittenPdfSaid = false;
    std::string m_path;
};
