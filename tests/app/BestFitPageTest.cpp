// The best-fit pages of the flavor editor: the layout by method, loading and
// storing one set-up, the PELZAN and LEARC rules, the customer's extra method and
// the range checks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>
#include <set>

#include "FlavorPagesFixture.h"
#include "app/dialogs/BestFitPage.h"

namespace best_fit_page_test {

namespace {

// Control ids of the page, for readable tables.
constexpr int kEnabled = 1224, kMethod = 1054, kMethodLabel = 1225, kMaxIters = 1099, kMaxItersLabel = 1100;
// kOffset1 and kOffset2 are the station edits of the two-point methods. kOffsets is the check that
// hides them, and the range test refuses 1 and 31 for the first and 69 and 99 for the second.
constexpr int kOffsets = 1219, kOffset1 = 1056, kOffset2 = 1058, kOffsetLabel = 1055;
// The zone checks are stored in fit.zones by zone: kCv under ZONE_CV, kCc under ZONE_CC, kLe under
// ZONE_LE and kTe under ZONE_TE, as the PELZAN, LEARC and disabled-fit tests read them back.
constexpr int kVectorFit = 1220, kRootTip = 1221, kZoneLabel = 1227, kCv = 1228, kCc = 1230, kLe = 1229, kTe = 1231;
// The weight edits go to fit.weights by position: kWeightCv is weights[0], and kWeightLe shows
// weights[2]. So {10, 20, 30, 40} puts 30 in the LE edit.
constexpr int kWeightCv = 1176, kWeightCc = 1177, kWeightLabel = 10199, kWeightLe = 1178, kWeightTe = 1179;
// kNominals is a combo whose index is useNominals. kReport0 and kReport1 select resultMode 0 and
// 1.
constexpr int kNominals = 1260, kReport0 = 1266, kReport1 = 1267, kReportLabel = 1268;
// kNoTranslate and kNoRotate are checks stored in noTranslate and noRotate even when hidden.
// kForge is read as a number in full, so nan, inf and 1.5x are refused.
constexpr int kNoTranslate = 1270, kNoRotate = 1233, kForge = 1059, kForgeLabel = 1273;

// One page of fit k on a sheet of its own.
struct PageFixture {
    // seam is declared before sheet, so it is built first and outlives the sheet. AddPage keeps
    // the page and hands back a pointer that is valid while sheet lives.
    PageFixture(CFlavorFile* flavor, int fit)
    {
        page = static_cast<CBestFitPage*>(sheet.AddPage(std::make_unique<CBestFitPage>(flavor, fit)));
    }
    // Shows the sheet through the seam and calls script on this page while it is open. ok is
    // passed on to RunSheet unchanged, and the dialog result comes back: QDialog::Rejected when a
    // page refuses a value.
    int Run(const std::function<void(CBestFitPage&)>& script, bool ok = true)
    {
        return RunSheet(seam, sheet, [&](CSorviPropertySheet&) { script(*page); }, ok);
    }
    CScriptedModalSeam seam;
    CSorviPropertySheet sheet{"Flavor"};
    CBestFitPage* page;
};

// Picks a combo item by index, not by ALG constant. The index is the layout's method number plus
// one, so item 0 is NONE, 7 is LEARC, 8 is PELZAN and 10 is 2POINT_FORGE.
void Select(QWidget* page, int item)
{
    ComboOf(page, kMethod)->setCurrentIndex(item);
}

}  // namespace

// BestFitVisibleControls takes the method number (-1 for NONE up to 10 for CUSTOM), the enable
// state and the OFFSETS check. The ids are compared as sets, so their order and repeats do not
// matter.
TEST(BestFitLayoutTest, EachMethodShowsItsControls)
{
    const std::set<int> always = {kMethod, kMethodLabel};
    const std::set<int> zones = {kZoneLabel, kCv, kCc, kNominals};
    const std::set<int> weights = {kWeightCv, kWeightCc, kWeightLabel};
    const std::set<int> edges = {kLe, kTe, kWeightLe, kWeightTe};
    const std::set<int> report = {kReport0, kReport1, kReportLabel};
    const std::set<int> iters = {kMaxIters, kMaxItersLabel};
    const std::set<int> twoPoint = {kOffsets, kOffsetLabel, kOffset1, kOffset2};
    // Unions the groups, so each case reads as the groups its method shows.
    const auto join = [](std::initializer_list<std::set<int>> parts) {
        std::set<int> all;
        for (const auto& p : parts)
            all.insert(p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* why;
        int method;
        bool enabled;
        bool offsets;
        std::set<int> shown;
    };
    // A disabled fit shows nothing whatever its method. With OFFSETS checked, 2POINT keeps the
    // kOffsets check but drops the two station edits and their label.
    const Case cases[] = {
        {"a disabled fit shows nothing", 0, false, false, {}},
        {"NONE, enabled: only the method", -1, true, false, always},
        {"LSQ", 0, true, false, join({always, iters, zones, weights, edges, report, {kNoTranslate, kNoRotate}})},
        {"CLSQ", 1, true, false, join({always, iters, zones, weights, edges, report})},
        {"2POINT", 2, true, false, join({always, twoPoint, report})},
        {"2POINT with OFFSETS hides the stations", 2, true, true, join({always, {kOffsets}, report})},
        {"2POINT_TAIL", 3, true, false, join({always, twoPoint, report})},
        {"VECTOR", 4, true, false, join({always, iters, zones, weights, edges, report})},
        {"DAVUREZOZ", 5, true, false, join({always, iters, {kVectorFit, kRootTip}, report})},
        {"LEARC", 6, true, false, join({always, iters, zones, report})},
        {"PELZAN", 7, true, false, join({always, zones, weights, report})},
        {"MINMAX has no result-mode choice", 8, true, false, join({always, iters, zones, weights, edges})},
        {"2POINT_FORGE", 9, true, false, join({always, twoPoint, report, {kForge, kForgeLabel}})},
        {"CUSTOM", 10, true, false, join({always, zones})},
    };
    // Every visible id must also be one of the layout's controls, so a new control has to be
    // listed in both.
    const std::vector<int>& all = BestFitLayoutControls();
    for (const Case& c : cases) {
        const std::vector<int> v = BestFitVisibleControls(c.method, c.enabled, c.offsets);
        EXPECT_EQ(std::set<int>(v.begin(), v.end()), c.shown) << c.why;
        for (int id : v)
            EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << c.why << ": " << id;
    }
}

TEST(BestFitPageTest, TheFirstFitHasNoEnableCheckAndItemZeroStoresNone)
{
    auto flavor = NewFlavor();
    PageFixture f(flavor.get(), 0);
    // Titles count fits from 1, so fit 0 is "Best fit 1" and fit 9 is "Best fit 10".
    EXPECT_EQ(f.page->GetTitle(), "Best fit 1");
    f.Run([](CBestFitPage& p) {
        EXPECT_FALSE(Shown(&p, kEnabled));
        EXPECT_EQ(ComboOf(&p, kMethod)->currentIndex(), 1);  // LSQ, the first fit's default
        Select(&p, 0);
        EXPECT_TRUE(Shown(&p, kMethod));
        EXPECT_FALSE(Shown(&p, kMaxIters));
    });
    // Item 0 is stored as ALG_NONE once the sheet is accepted.
    EXPECT_EQ(flavor->m_bestFits[0].algorithm, CFlavorFile::ALG_NONE);
}

// Clearing the enable check hides the controls but keeps the method item. On OK the algorithm is
// stored as NONE, while maxIters, the weights and the zones still take the values edited while
// hidden.
TEST(BestFitPageTest, ADisabledFitStoresNoneWithItsOtherValues)
{
    auto flavor = NewFlavor();
    flavor->m_bestFits[3].algorithm = CFlavorFile::ALG_LSQ;
    PageFixture f(flavor.get(), 3);
    EXPECT_EQ(f.page->GetTitle(), "Best fit 4");
    f.Run([](CBestFitPage& p) {
        ASSERT_TRUE(Shown(&p, kEnabled));
        EXPECT_TRUE(ButtonOf(&p, kEnabled)->isChecked());
        EXPECT_TRUE(Shown(&p, kMaxIters));
        ButtonOf(&p, kEnabled)->click();
        EXPECT_FALSE(Shown(&p, kMethod));
        EXPECT_FALSE(Shown(&p, kMaxIters));
        EXPECT_EQ(ComboOf(&p, kMethod)->currentIndex(), 1);  // still LSQ
        EditOf(&p, kMaxIters)->setText("17");
        EditOf(&p, kWeightCv)->setText("40");
        ButtonOf(&p, kTe)->click();
    });
    const FlavorBestFit& fit = flavor->m_bestFits[3];
    EXPECT_EQ(fit.algorithm, CFlavorFile::ALG_NONE);
    EXPECT_EQ(fit.maxIters, 17);
    EXPECT_EQ(fit.weights[0], 40);
    EXPECT_EQ(fit.zones[CFlavorFile::ZONE_TE], 0);
}

// Checking OFFSETS stores offset1 0 and offset2 100 instead of the typed 10 and 90. Reopened, the
// check is on and the edits offer 5 and 95, which are stored once the check is cleared.
TEST(BestFitPageTest, OffsetsStoreZeroAndHundredAndReopenCheckedWithFiveAndNinetyFive)
{
    auto flavor = NewFlavor();
    FlavorBestFit& fit = flavor->m_bestFits[1];
    fit.algorithm = CFlavorFile::ALG_2POINT;
    fit.offset1 = 10;
    fit.offset2 = 90;
    {
        PageFixture f(flavor.get(), 1);
        f.Run([](CBestFitPage& p) {
            EXPECT_EQ(EditOf(&p, kOffset1)->text(), "10");
            EXPECT_TRUE(Shown(&p, kOffset1));
            ButtonOf(&p, kOffsets)->click();
            EXPECT_FALSE(Shown(&p, kOffset1));
            EXPECT_FALSE(Shown(&p, kOffset2));
        });
    }
    EXPECT_EQ(fit.offset1, 0);
    EXPECT_EQ(fit.offset2, 100);

    PageFixture again(flavor.get(), 1);
    again.Run([](CBestFitPage& p) {
        EXPECT_TRUE(ButtonOf(&p, kOffsets)->isChecked());
        EXPECT_EQ(EditOf(&p, kOffset1)->text(), "5");
        EXPECT_EQ(EditOf(&p, kOffset2)->text(), "95");
        ButtonOf(&p, kOffsets)->click();  // the usual stations are offered back
    });
    EXPECT_EQ(fit.offset1, 5);
    EXPECT_EQ(fit.offset2, 95);
}

// Under PELZAN, CV and CC act as a pair: a click on either flips both, so exactly one stays on.
// The last click leaves CC on, which is stored as ZONE_CV 0 and ZONE_CC 1.
TEST(BestFitPageTest, PelzanKeepsExactlyOneSide)
{
    auto flavor = NewFlavor();
    PageFixture f(flavor.get(), 0);
    f.Run([](CBestFitPage& p) {
        auto* cv = ButtonOf(&p, kCv);
        auto* cc = ButtonOf(&p, kCc);
        ASSERT_TRUE(cv->isChecked() && cc->isChecked());
        cc->click();  // LSQ: the two sides are independent
        EXPECT_TRUE(cv->isChecked());
        EXPECT_FALSE(cc->isChecked());
        cc->click();
        // Switching to PELZAN with both sides on keeps CV and clears CC.
        Select(&p, 8);  // PELZAN
        EXPECT_TRUE(cv->isChecked());
        EXPECT_FALSE(cc->isChecked());
        cv->click();
        EXPECT_FALSE(cv->isChecked());
        EXPECT_TRUE(cc->isChecked());
        cc->click();
        EXPECT_TRUE(cv->isChecked());
        EXPECT_FALSE(cc->isChecked());
        cv->click();
    });
    const FlavorBestFit& fit = flavor->m_bestFits[0];
    EXPECT_EQ(fit.algorithm, CFlavorFile::ALG_PELZAN);
    EXPECT_EQ(fit.zones[CFlavorFile::ZONE_CV], 0);
    EXPECT_EQ(fit.zones[CFlavorFile::ZONE_CC], 1);
}

TEST(BestFitPageTest, LearcStoresLeadingEdgeOnAndTrailingEdgeOff)
{
    auto flavor = NewFlavor();
    FlavorBestFit& fit = flavor->m_bestFits[2];
    fit.algorithm = CFlavorFile::ALG_LSQ;
    // With zones {1, 1, 0, 1} the LE check starts off and TE on. LEARC stores LE on and TE off on
    // OK whatever the hidden checks show.
    fit.zones = {1, 1, 0, 1};
    PageFixture f(flavor.get(), 2);
    f.Run([](CBestFitPage& p) {
        Select(&p, 7);  // LEARC; its edge checks are hidden and stay as they are
        EXPECT_FALSE(Shown(&p, kLe));
        EXPECT_FALSE(ButtonOf(&p, kLe)->isChecked());
        EXPECT_TRUE(ButtonOf(&p, kTe)->isChecked());
    });
    EXPECT_EQ(fit.algorithm, CFlavorFile::ALG_LEARC);
    EXPECT_EQ(fit.zones[CFlavorFile::ZONE_LE], 1);
    EXPECT_EQ(fit.zones[CFlavorFile::ZONE_TE], 0);
}

// Only the customer ID QOR gets a twelfth item, at index 11. For an empty or other ID the combo
// has 11 items, and a stored CUSTOM fit selects no item (-1).
TEST(BestFitPageTest, TheCustomMethodIsOfferedToOneCustomerOnly)
{
    struct Case {
        const char* customer;
        int items;
        int shownItem;  // for a fit stored as CUSTOM
    };
    for (const Case& c : {Case{"QOR", 12, 11}, Case{"", 11, -1}, Case{"ZAV", 11, -1}}) {
        CCustomerScope customer(c.customer);
        auto flavor = NewFlavor();
        flavor->m_bestFits[5].algorithm = CFlavorFile::ALG_CUSTOM;
        PageFixture f(flavor.get(), 5);
        f.Run([&](CBestFitPage& p) {
            QComboBox* method = ComboOf(&p, kMethod);
            EXPECT_EQ(method->count(), c.items) << c.customer;
            if (c.items == 12) {
                EXPECT_EQ(method->itemText(11), "MirnTreat");
            }
            EXPECT_EQ(method->currentIndex(), c.shownItem) << c.customer;
        });
        // Without its item the method is kept, never stored as -2.
        EXPECT_EQ(flavor->m_bestFits[5].algorithm, CFlavorFile::ALG_CUSTOM) << c.customer;
    }
}

// Each case first types a valid maxIters of 20 and then one value out of range. OK must show one
// message, leave the sheet open and keep maxIters at 12, so nothing at all is stored.
TEST(BestFitPageTest, ValuesOutsideTheirRangesAreRefusedAndNothingIsStored)
{
    struct Case {
        int id;
        const char* text;
    };
    // Refused: maxIters 31 and 0, offset1 1 and 31, offset2 69 and 99, weights 101 and -1, and
    // text that is not a finite number in full.
    const Case cases[] = {
        {kMaxIters, "31"}, {kMaxIters, "0"},   {kOffset1, "1"},   {kOffset1, "31"}, {kOffset2, "69"},
        {kOffset2, "99"},  {kWeightCv, "101"}, {kWeightTe, "-1"}, {kMaxIters, "x"}, {kForge, "nan"},
        {kForge, "inf"},   {kForge, "1.5x"},
    };
    for (const Case& c : cases) {
        auto flavor = NewFlavor();
        flavor->m_bestFits[0].maxIters = 12;
        PageFixture f(flavor.get(), 0);
        const int result = f.Run([&](CBestFitPage& p) {
            EditOf(&p, kMaxIters)->setText("20");
            EditOf(&p, c.id)->setText(c.text);
        });
        EXPECT_EQ(result, QDialog::Rejected) << c.id << " " << c.text;
        ASSERT_EQ(f.seam.messages.size(), 1u) << c.id << " " << c.text;
        ASSERT_EQ(f.seam.dialogs.size(), 1u);
        EXPECT_TRUE(f.seam.dialogs[0].leftOpen) << c.id << " " << c.text;
        EXPECT_EQ(flavor->m_bestFits[0].maxIters, 12) << c.id << " " << c.text;
    }
}

// Fit 9 holds a set-up with every field away from its default, so each load and store shows.
// 2POINT_FORGE is combo item 10, and kForge shows 12.5 as typed.
TEST(BestFitPageTest, EveryValueOfTheSetUpIsLoadedAndStored)
{
    auto flavor = NewFlavor();
    FlavorBestFit& fit = flavor->m_bestFits[9];
    fit.algorithm = CFlavorFile::ALG_2POINT_FORGE;
    fit.offset1 = 8;
    fit.offset2 = 92;
    fit.forge = 12.5;
    fit.maxIters = 4;
    fit.useNominals = 1;
    fit.resultMode = 1;
    fit.noRotate = 1;
    fit.weights = {10, 20, 30, 40};
    PageFixture f(flavor.get(), 9);
    EXPECT_EQ(f.page->GetTitle(), "Best fit 10");
    f.Run([](CBestFitPage& p) {
        EXPECT_EQ(ComboOf(&p, kMethod)->currentIndex(), 10);
        EXPECT_EQ(ComboOf(&p, kNominals)->currentIndex(), 1);
        EXPECT_EQ(EditOf(&p, kForge)->text(), "12.5");
        EXPECT_TRUE(Shown(&p, kForge));
        EXPECT_TRUE(ButtonOf(&p, kReport1)->isChecked());
        EXPECT_TRUE(ButtonOf(&p, kNoRotate)->isChecked());
        EXPECT_EQ(EditOf(&p, kWeightLe)->text(), "30");
        EditOf(&p, kForge)->setText("-3.25");
        EditOf(&p, kOffset2)->setText("80");
        // Checking kReport0 turns kReport1 off, so resultMode goes from 1 to 0.
        ButtonOf(&p, kReport0)->click();
        ButtonOf(&p, kNoTranslate)->click();  // hidden for this method, stored all the same
    });
    EXPECT_EQ(fit.algorithm, CFlavorFile::ALG_2POINT_FORGE);
    EXPECT_EQ(fit.offset1, 8);
    EXPECT_EQ(fit.offset2, 80);
    EXPECT_DOUBLE_EQ(fit.forge, -3.25);
    EXPECT_EQ(fit.maxIters, 4);
    EXPECT_EQ(fit.useNominals, 1);
    EXPECT_EQ(fit.resultMode, 0);
    EXPECT_EQ(fit.noTranslate, 1);
    EXPECT_EQ(fit.noRotate, 1);
    EXPECT_EQ(fit.weights, (std::array<int, 4>{10, 20, 30, 40}));
}

// Without a flavor the page shows its defaults (item 0, enable off, maxIters 10) and OK is still
// accepted.
TEST(BestFitPageTest, APageWithoutAFlavorShowsDefaultsAndStoresNothing)
{
    PageFixture f(nullptr, 4);
    const int result = f.Run([](CBestFitPage& p) {
        EXPECT_EQ(ComboOf(&p, kMethod)->currentIndex(), 0);
        EXPECT_FALSE(ButtonOf(&p, kEnabled)->isChecked());
        EXPECT_FALSE(Shown(&p, kMethod));
        EXPECT_EQ(EditOf(&p, kMaxIters)->text(), "10");
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

}  // namespace best_fit_page_test
