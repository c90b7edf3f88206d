// Property sheets take the size of their largest page once, when they first show: the
// same size on every tab, within the screen's available area. A page larger than the
// screen scrolls inside the sheet rather than pushing the sheet off the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/dialogs/DialogGround.h"
#include "app/dialogs/FlavorSheet.h"
#include "app/dialogs/PropertySheet.h"
#include "app/dialogs/SettingsSheet.h"
#include "datafiles/FlavorFile.h"

namespace sheet_size_test {

namespace {

// Three passes let events that are posted while earlier ones are handled run as well, so sizes
// settle before the test reads them.
void Drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A page of one edit with the given least size.
class CSizedPage : public CSorviPropertyPage {
public:
    // The least size is kept until CreateControls, where it is applied after the edit is laid out.
    CSizedPage(std::string title, QSize least) : CSorviPropertyPage(std::move(title)), m_least(least) {}
    void CreateControls() override
    {
        // Giving the layout the page as its parent installs it on the page.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(NewControl<QLineEdit>(this, 1001));
        // The minimum size is what the sheet has to make room for; the Wide and Tall cases set it
        // beyond the screen.
        setMinimumSize(m_least);
    }

private:
    QSize m_least;
};

// A pair lets EXPECT_EQ compare width and height together and print both on failure.
std::pair<int, int> Size(const QWidget& w) { return {w.width(), w.height()}; }

// A label for SCOPED_TRACE and a factory, so each case builds a fresh sheet inside the loop.
struct SheetCase {
    const char* what;
    std::function<std::unique_ptr<CSorviPropertySheet>()> make;
};

}  // namespace

TEST(SheetSize, EveryTabHasTheSizeOfTheLargestPageWithinTheScreen)
{
    // The flavor case captures this file by reference, so it has to outlive the loop below.
    CFlavorFile flavor(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.FLV", "");
    ASSERT_TRUE(flavor.IsOK()) << flavor.GetErrorText();
    // The available area of the primary screen; the Wide and Tall pages are built 300 pixels
    // beyond it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const SheetCase cases[] = {
        {"settings sheet (its report page is the widest)",
         [] { return std::make_unique<CSettingsSheet>(CSettingsSheet::kCaptionId); }},
        {"flavor sheet, sixteen pages",
         [&] {
             auto sheet = std::make_unique<CFlavorSheet>(CFlavorSheet::kCaptionId);
             sheet->SetFlavor(&flavor);
             return sheet;
         }},
        {"a small first page, then one wider and one taller than the screen",
         [&] {
             auto sheet = std::make_unique<CSorviPropertySheet>("Sizes");
             sheet->AddPage(std::make_unique<CSizedPage>("Small", QSize(100, 50)));
             sheet->AddPage(std::make_unique<CSizedPage>("Wide", QSize(screen.width() + 300, 80)));
             sheet->AddPage(std::make_unique<CSizedPage>("Tall", QSize(120, screen.height() + 300)));
             return sheet;
         }},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet is shown and drained before its size is read, since it takes its size when it
        // first shows.
        std::unique_ptr<CSorviPropertySheet> sheet = c.make();
        sheet->show();
        Drain();
        // The size on the first tab is the reference that every other tab must match.
        const std::pair<int, int> size = Size(*sheet);
        // The sheet's own screen is used here; it may not be the primary screen used to build the
        // pages.
        const QRect available = sheet->screen()->availableGeometry();
        // frameGeometry includes the window frame, so the whole window has to lie inside the
        // available area.
        EXPECT_TRUE(available.contains(sheet->frameGeometry()))
            << sheet->frameGeometry().width() << " x " << sheet->frameGeometry().height();
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            // ASSERT stops this case at the first tab that cannot be activated.
            ASSERT_TRUE(sheet->SetActivePage(i)) << i;
            Drain();
            EXPECT_EQ(Size(*sheet), size) << "tab " << i;
            // A page that fits the screen is shown whole, without scrolling.
            CSorviPropertyPage* page = sheet->GetPage(i);
            // The larger of the two hints in each direction: a hint of 200 x 80 with a least hint
            // of 150 x 120 gives 200 x 120.
            const QSize wanted = page->sizeHint().expandedTo(page->minimumSizeHint());
            // Only pages that fit with 100 pixels to spare across and 150 down are checked for
            // being shown whole.
            if (wanted.width() < available.width() - 100 && wanted.height() < available.height() - 150) {
                EXPECT_GE(page->width(), wanted.width()) << "tab " << i;
                EXPECT_GE(page->height(), wanted.height()) << "tab " << i;
            }
        }
        // Closes the sheet before the unique_ptr deletes it at the end of the iteration.
        sheet->reject();
    }
}

TEST(SheetSize, APageLargerThanTheScreenKeepsItsSizeAndScrolls)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    CSorviPropertySheet sheet("Sizes");
    sheet.AddPage(std::make_unique<CSizedPage>("Small", QSize(100, 50)));
    // 200 pixels larger than the available area both ways; AddPage returns the page it took.
    CSorviPropertyPage* tall = sheet.AddPage(std::make_unique<CSizedPage>("Tall", screen + QSize(200, 200)));
    sheet.show();
    // The tall page is activated before draining, so its layout settles before it is measured.
    ASSERT_TRUE(sheet.SetActivePage(1));
    Drain();
    // The page keeps its own size; the sheet's frame around it scrolls both ways.
    EXPECT_GE(tall->width(), screen.width() + 200);
    EXPECT_GE(tall->height(), screen.height() + 200);
    // A QScrollArea reparents its widget to its viewport, so the scroll area is the page's
    // grandparent; qobject_cast gives null otherwise, and the ASSERT stops before the scroll bars
    // are used.
    auto* frame = qobject_cast<QScrollArea*>(tall->parentWidget()->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(frame->verticalScrollBar()->isVisible());
    sheet.reject();
}

}  // namespace sheet_size_test
