/*
 * Turns each look id into a Qt style and palette and applies them to the whole application.
 * FindLook picks the table entry. ApplyApplicationLook creates the style, falls back to Fusion
 * when needed, and installs it with a palette from MakePalette. A look with no window colour keeps
 * the style's standard palette, and the others recolour the window, button and highlight roles.
 */
#include "app/shell/AppLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "app/shell/CommandIds.h"

namespace {

struct Look {
    int id;
    const char* name;
    const char* style;
    // QColor(QRgb) reads 0xRRGGBB and sets full alpha, so 0xF7F6F3 is red F7, green F6, blue F3.
    QRgb window;     // 0: the style's own palette
    QRgb highlight;
    bool dark;
};

// The ids run 188 to 196 without gaps. An id outside them finds no entry, so both public functions
// refuse it.
constexpr Look kLooks[] = {
    {188, "Basic", "Fusion", 0, 0, false},
    {189, "Office XP", "Fusion", 0xF7F6F3, 0x316AC5, false},
    {190, "Windows", "Windows", 0, 0, false},
    {191, "Office 2003", "Fusion", 0xC4DAFA, 0x3169C6, false},
    {192, "Visual Studio 2005", "Fusion", 0xECE9D8, 0x316AC5, false},
    {193, "Office 2007 Blue", "Fusion", 0xBFDBFF, 0x3D7BD0, false},
    {194, "Office 2007 Black", "Fusion", 0x353535, 0x6A8FC8, true},
    {195, "Office 2007 Silver", "Fusion", 0xD0D4DD, 0x5B7DB1, false},
    {196, "Office 2007 Aqua", "Fusion", 0xC9D9ED, 0x2E8BC0, false},
};

const Look* FindLook(int id)
{
    for (const Look& l : kLooks)
        if (l.id == id)
            return &l;
    return nullptr;
}

QPalette MakePalette(const Look& look, QStyle* style)
{
    // Starting from the standard palette lets every role not set below keep the style's colour.
    QPalette p = style->standardPalette();
    if (look.window == 0)
        return p;
    const QColor window(look.window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Highlight, QColor(look.highlight));
    if (look.dark) {
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Base, QColor(0x252525));
        p.setColor(QPalette::AlternateBase, QColor(0x353535));
        p.setColor(QPalette::ToolTipBase, QColor(0x353535));
        p.setColor(QPalette::ToolTipText, Qt::white);
        p.setColor(QPalette::HighlightedText, Qt::white);
        // The one-argument setColor calls above set white for every colour group, Disabled
        // included, so disabled text is put back to grey role by role.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x808080));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x808080));
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x808080));
    }
    return p;
}

}  // namespace

bool ApplyApplicationLook(int id)
{
    const Look* look = FindLook(id);
    if (!look)
        return false;
    QStyle* style = QStyleFactory::create(look->style);
    // When this Qt build lacks the named style, Fusion is used. If that fails too, nothing changes
    // and the result is false.
    if (!style)
        style = QStyleFactory::create("Fusion");
    if (!style)
        return false;
    QApplication::setStyle(style);  // the application owns it
    // The palette is set after the style because QApplication::setStyle resets the application
    // palette.
    QApplication::setPalette(MakePalette(*look, style));
    return true;
}

std::string ApplicationLookName(int id)
{
    const Look* look = FindLook(id);
    // An unknown id gives an empty name.
    return look ? look->name : std::string();
}
