#pragma once
// The page widget inside a report page view's scroll area: one widget pixel is one page
// pixel. It paints through its view and hands its mouse events to it.
#include <QWidget>

class CSorviView;

class CPageCanvas : public QWidget {
public:
    explicit CPageCanvas(CSorviView& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CSorviView& m_view;
};
