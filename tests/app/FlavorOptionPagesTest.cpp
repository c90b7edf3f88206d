// The four option pages of the flavor editor: combos by item, checks (and the
// values a check cannot show), reals, the SUMMARY bits, the STOCKPLOT digits, the
// EMBED check, the browse buttons, and a whole flavor through every page.
#include <gtest/gtest.h>

#include "FlavorPagesFixture.h"
#include "app/dialogs/BestFitPage.h"
#include "app/dialogs/FlavorOptionPages.h"
#include "platform/Messages.h"

namespace flavor_option_pages_test {

namespace {

// The four pages on one sheet, as the flavor editor orders them.
struct OptionSheet {
    // Pages are added in the editor's order, so the index given to Run is the same number for
    // SetActivePage and for pages[]. flavor may be null, and the pages then show their initial
    // values.
    explicit OptionSheet(CFlavorFile* flavor)
    {
        pages[0] = sheet.AddPage(std::make_unique<CSpecialPage>(flavor));
        pages[1] = sheet.AddPage(std::make_unique<CSpecialPage2>(flavor));
        pages[2] = sheet.AddPage(std::make_unique<CSpecialPage3>(flavor));
        pages[3] = sheet.AddPage(std::make_unique<CSpecialPage4>(flavor));
    }
    // Shows page index (0-3) and runs the script on it, then OK.
    int Run(int index, const std::function<void(QWidget&)>& script, bool ok = true)
    {
        // RunSheet queues the lambda on the seam and starts the sheet's modal run. The lambda runs
        // once the sheet is shown, and the return value is QDialog::Accepted or Rejected.
        return RunSheet(
            seam, sheet,
            [&](CSorviPropertySheet& s) {
                // Activation has to come first, because a page's controls exist only once it has
                // been shown. If activation fails, ASSERT_TRUE leaves the lambda before the script
                // would look up missing controls.
                ASSERT_TRUE(s.SetActivePage(index));
                // The script gets the page widget itself, so its id lookups search that page only.
                // Two pages can use the same id, as 1081 and 1082 show on pages 0 and 3.
                script(*pages[size_t(index)]);
            },
            ok);
    }
    // The seam is declared before the sheet, so it is built first and destroyed last. Tests read
    // its messages and file requests after Run returns.
    CScriptedModalSeam seam;
    CSorviPropertySheet sheet{"Flavor"};
    // Non-owning pointers into the sheet's pages. They stay null until the constructor fills them.
    std::array<CSorviPropertyPage*, 4> pages{};
};

}  // namespace

// Each case stores a SAVECMM value and clicks the check an even or odd number of times. Stored 2
// with two clicks ends ticked and must give back 2, not 1, so the page keeps the stored value
// while the check still shows ticked.
TEST(SpecialPageTest, ChecksKeepWhatTheyCannotShowUnlessTheUserChangesThem)
{
    // SAVECMM 2 is PRINT: a check box shows it ticked and must not turn it into ON.
    struct Case {
        const char* why;
        int stored;
        int clicks;
        int expected;
    };
    const Case cases[] = {
        {"PRINT left ticked stays PRINT", 2, 0, 2},
        {"PRINT unticked is OFF", 2, 1, 0},
        {"PRINT unticked and ticked again stays PRINT", 2, 2, 2},
        {"OFF ticked is ON", 0, 1, 1},
        {"ON left ticked stays ON", 1, 0, 1},
    };
    // A fresh flavor and sheet per case, so no stored value carries over between cases.
    for (const Case& c : cases) {
        auto flavor = NewFlavor();
        flavor->m_options[CFlavorFile::OPT_SAVECMM] = c.stored;
        OptionSheet s(flavor.get());
        s.Run(0, [&](QWidget& p) {
            // Any nonzero value shows as ticked, so 1 and 2 look alike on screen.
            EXPECT_EQ(ButtonOf(&p, 1073)->isChecked(), c.stored != 0) << c.why;
            for (int i = 0; i < c.clicks; ++i)
                ButtonOf(&p, 1073)->click();
        });
        // Read after OK, when the page has stored its controls into the flavor.
        EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_SAVECMM], c.expected) << c.why;
    }
}

// Combos store their item index. AUTOPRINT 4 has no item, so its combo shows -1 and, because it is
// never touched, the stored 4 survives OK.
TEST(SpecialPageTest, CombosStoreTheirItemAndKeepAValueWithoutOne)
{
    auto flavor = NewFlavor();
    flavor->m_options[CFlavorFile::OPT_AUTOPRINT] = 4;  // TEMPLATE: no item on the page
    flavor->m_options[CFlavorFile::OPT_REPORT] = 3;
    flavor->m_options[CFlavorFile::OPT_WHISKER] = 2;
    flavor->m_xyzFormat = 1;
    flavor->m_xyzBestFit = 1;
    flavor->m_magnify1 = 2.5;
    OptionSheet s(flavor.get());
    // Combo 1269 at item 2 stores m_xyzFormat 2, and combo 1188 at item 3 stores OPT_EXPLODE 3:
    // the item index is stored as it stands.
    s.Run(0, [](QWidget& p) {
        EXPECT_EQ(ComboOf(&p, 1071)->currentIndex(), -1);
        EXPECT_EQ(ComboOf(&p, 1069)->currentIndex(), 3);
        EXPECT_EQ(ComboOf(&p, 1084)->currentIndex(), 2);
        EXPECT_TRUE(ButtonOf(&p, 1095)->isChecked());
        // m_magnify1 2.5 is shown as "2.5", with no trailing zeros.
        EXPECT_EQ(EditOf(&p, 1204)->text(), "2.5");
        ComboOf(&p, 1069)->setCurrentIndex(4);
        ComboOf(&p, 1269)->setCurrentIndex(2);
        ComboOf(&p, 1188)->setCurrentIndex(3);
        ButtonOf(&p, 1096)->click();
        EditOf(&p, 1206)->setText("0.75");
    });
    // AUTOPRINT keeps 4, and WHISKER keeps 2 because its combo showed item 2 and was left alone.
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_AUTOPRINT], 4);
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_REPORT], 4);
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_EXPLODE], 3);
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_WHISKER], 2);
    EXPECT_EQ(flavor->m_xyzFormat, 2);
    EXPECT_EQ(flavor->m_calcCmm, 1);
    EXPECT_DOUBLE_EQ(flavor->m_scale, 0.75);
}

// With no flavor the pages show their built-in start values, and OK still closes the sheet with
// nothing to store into.
TEST(SpecialPageTest, WithoutAFlavorThePageShowsItsInitialValues)
{
    OptionSheet s(nullptr);
    EXPECT_EQ(s.Run(0,
                    [](QWidget& p) {
                        EXPECT_EQ(ComboOf(&p, 1081)->currentIndex(), 0);
                        EXPECT_EQ(ComboOf(&p, 1071)->currentIndex(), 1);
                        EXPECT_EQ(ComboOf(&p, 1082)->currentIndex(), 1);
                        EXPECT_EQ(ComboOf(&p, 1084)->currentIndex(), -1);
                        EXPECT_TRUE(ButtonOf(&p, 1083)->isChecked());
                        EXPECT_FALSE(ButtonOf(&p, 1073)->isChecked());
                        // Edit 1206, which stores m_scale, starts at "-1" when there is no flavor.
                        EXPECT_EQ(EditOf(&p, 1206)->text(), "-1");
                    }),
              QDialog::Accepted);
}

TEST(SpecialPageTest, RealsThatAreNoNumbersAreRefused)
{
    // Five texts that are not finite numbers, tried in each of the three real edits: fifteen runs,
    // each with its own flavor and sheet.
    for (const char* text : {"nan", "inf", "-inf", "abc", ""}) {
        for (int id : {1204, 1205, 1206}) {
            auto flavor = NewFlavor();
            OptionSheet s(flavor.get());
            const int result = s.Run(0, [&](QWidget& p) {
                // The check is clicked first, so if the page stored anything before refusing the
                // real, OPT_SAVEAS would show it.
                ButtonOf(&p, 1076)->click();
                EditOf(&p, id)->setText(text);
            });
            // OK does not close the sheet over a refused real. The run ends Rejected with exactly
            // one message through the seam.
            EXPECT_EQ(result, QDialog::Rejected) << id << " '" << text << "'";
            EXPECT_EQ(s.seam.messages.size(), 1u) << id << " '" << text << "'";
            EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_SAVEAS], 0) << "nothing stored";
            // A new flavor's m_magnify1 is 1.0, and it must stay so.
            EXPECT_DOUBLE_EQ(flavor->m_magnify1, 1.0);
        }
    }
}

// ZONEFORM 1 hides check 1094 but still shows EMBED ticked. Of items 0 to 3, only item 2 shows the
// check.
TEST(SpecialPage2Test, EmbedIsShownOnlyForTheNominalZoneFormAndAlwaysStored)
{
    auto flavor = NewFlavor();
    flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    flavor->m_options[CFlavorFile::OPT_EMBED] = 1;
    OptionSheet s(flavor.get());
    s.Run(1, [](QWidget& p) {
        EXPECT_FALSE(Shown(&p, 1094));
        EXPECT_TRUE(ButtonOf(&p, 1094)->isChecked());
        for (int item : {0, 1, 2, 3})
        {
            ComboOf(&p, 1087)->setCurrentIndex(item);
            // Shown processes queued events first, because visibility follows the combo through a
            // queued event.
            EXPECT_EQ(Shown(&p, 1094), item == 2) << item;
        }
        // Two clicks leave the check ticked. Going back to item 0 hides it, and EMBED is still
        // stored as 1 while OPT_ZONEFORM becomes 0.
        ComboOf(&p, 1087)->setCurrentIndex(2);
        ButtonOf(&p, 1094)->click();
        ButtonOf(&p, 1094)->click();
        ComboOf(&p, 1087)->setCurrentIndex(0);
    });
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_ZONEFORM], 0);
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_EMBED], 1);
}

TEST(SpecialPage2Test, AHeaderOrNoteTextSwitchesItsOptionOnAndIsWritten)
{
    // Its own file name, so the Write below does not meet another test's file.
    auto flavor = NewFlavor("header.FLV");
    flavor->m_options[CFlavorFile::OPT_NOTE] = 1;
    flavor->m_noteText = "old note";
    OptionSheet s(flavor.get());
    s.Run(1, [](QWidget& p) {
        EXPECT_EQ(EditOf(&p, 1092)->text(), "old note");
        // A non-empty header path switches OPT_HEADER on. Clearing the note switches OPT_NOTE off
        // even though it was 1.
        EditOf(&p, 1089)->setText("/data/headers/blade.hdr");
        EditOf(&p, 1092)->clear();
    });
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_HEADER], 1);
    EXPECT_EQ(flavor->m_headerText, "/data/headers/blade.hdr");
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_NOTE], 0);
    ASSERT_TRUE(flavor->Write());
    const std::string text = ReadTestFile(flavor->GetPathName());
    EXPECT_NE(text.find("HEADER /data/headers/blade.hdr\n"), std::string::npos) << text;
    // With OPT_NOTE off, no NOTE line is written at all, although m_noteText may still hold the
    // old text.
    EXPECT_EQ(text.find("NOTE"), std::string::npos) << text;
}

TEST(SpecialPage2Test, TheBrowseButtonsPickExistingFiles)
{
    // Real files, so the answers name files that exist.
    const std::string header = WriteTestFile("blade.HDR", "header\n");
    const std::string dist = WriteTestFile("lot.DST", "dist\n");
    struct Case {
        int edit;
        int button;
        const char* extension;
        int filter;
        std::string answer;
    };
    // Each case pairs an edit with its browse button, the default suffix, the filter's message id
    // and the file that answers.
    for (const Case& c : {Case{1089, 1090, "HDR", 10096, header}, Case{1081, 1093, "DST", 10306, dist}}) {
        auto flavor = NewFlavor();
        OptionSheet s(flavor.get());
        // The seam holds one answer, so the second browse finds none and counts as cancelled.
        s.seam.fileAnswers.push_back({c.answer});
        s.Run(1, [&](QWidget& p) {
            EditOf(&p, c.edit)->setText("typed.name");
            ButtonOf(&p, c.button)->click();
            // The edit takes the whole chosen path in place of what was typed.
            EXPECT_EQ(EditOf(&p, c.edit)->text().toStdString(), c.answer);
            ButtonOf(&p, c.button)->click();  // cancelled: nothing changes
            EXPECT_EQ(EditOf(&p, c.edit)->text().toStdString(), c.answer);
        });
        // Both requests are recorded, the cancelled one included.
        ASSERT_EQ(s.seam.fileRequests.size(), 2u);
        const FileDialogRequest& r = s.seam.fileRequests[0];
        EXPECT_FALSE(r.save);
        EXPECT_TRUE(r.mustExist);
        EXPECT_EQ(r.defaultSuffix, c.extension);
        EXPECT_EQ(r.filter, FormatMessage(c.filter));
        // The first dialog starts at what was typed, and the second at the answer now in the edit.
        EXPECT_EQ(r.initialPath, "typed.name");
        EXPECT_EQ(s.seam.fileRequests[1].initialPath, c.answer);
    }
}

TEST(SpecialPage3Test, SummaryBitsAndStockPlotDigits)
{
    auto flavor = NewFlavor();
    // Checks 1265 to 1269 stand for bits 0 to 4. 2 + 4 ticks the second and third, and 32 is lost
    // on OK.
    flavor->m_summary = 2 + 4 + 32;  // bit 32 has no check and is dropped
    // 23: units digit 3 selects 1277 + 3 = 1280, and tens digit 2 selects 1281 + 2 = 1283.
    flavor->m_stockPlot = 23;
    flavor->m_options[CFlavorFile::OPT_PICKUPSIDETE] = 3;
    OptionSheet s(flavor.get());
    s.Run(2, [](QWidget& p) {
        const bool expected[] = {false, true, true, false, false};
        for (int bit = 0; bit < 5; ++bit)
            EXPECT_EQ(ButtonOf(&p, 1265 + bit)->isChecked(), expected[bit]) << bit;
        // Units 1277-1280, tens 1281-1283: 23 is the fourth and the third button.
        for (int id = 1277; id <= 1283; ++id)
            EXPECT_EQ(ButtonOf(&p, id)->isChecked(), id == 1280 || id == 1283) << id;
        // PICKUPSIDETE 3 is shown as item 3 of combo 1274.
        EXPECT_EQ(ComboOf(&p, 1274)->currentIndex(), 3);
        // Toggling bits 0 to 3 from 6 gives 7, then 5, then 1, then 9.
        ButtonOf(&p, 1265)->click();
        ButtonOf(&p, 1266)->click();
        ButtonOf(&p, 1267)->click();
        ButtonOf(&p, 1268)->click();
    });
    EXPECT_EQ(flavor->m_summary, 9u);
    // Stock-plot buttons left alone keep 23.
    EXPECT_EQ(flavor->m_stockPlot, 23);

    // A second sheet on the same flavor starts from the stored 9 and 23.
    OptionSheet again(flavor.get());
    again.Run(2, [](QWidget& p) {
        ButtonOf(&p, 1278)->click();
        ButtonOf(&p, 1282)->click();
        // 1278 selects units 1 and 1282 selects tens 1, which gives 11. 1276 stores m_stockMinMax.
        ButtonOf(&p, 1276)->click();
    });
    EXPECT_EQ(flavor->m_stockPlot, 11);
    EXPECT_EQ(flavor->m_stockMinMax, 1);
}

TEST(SpecialPage3Test, AStockPlotDigitWithoutAButtonIsKept)
{
    auto flavor = NewFlavor();
    // The page keeps a tens digit it cannot show: clicking units 1 changes 52 into 51.
    flavor->m_stockPlot = 52;  // tens digit 5 has no button
    OptionSheet s(flavor.get());
    s.Run(2, [](QWidget& p) { ButtonOf(&p, 1278)->click(); });
    EXPECT_EQ(flavor->m_stockPlot, 51);
}

TEST(SpecialPage4Test, TheDatabaseBrowseGivesTheChosenFilesFolder)
{
    struct Case {
        const char* folder;
        const char* proposed;
    };
    // A folder ending in "/" gets the file name added directly, and one without gets a "/" first.
    // Empty, "/" and "x" come back as they are.
    const Case names[] = {
        {"/data/db", "/data/db/kelvos6.db"}, {"/data/db/", "/data/db/kelvos6.db"}, {"", ""}, {"/", "/"}, {"x", "x"}};
    for (const Case& c : names)
        EXPECT_EQ(ProposedDatabaseFile(c.folder), c.proposed) << c.folder;
    // The chosen file's folder is everything up to and including the last "/", the root included.
    EXPECT_EQ(FolderOfChosenFile("/srv/results/kelvos6.db"), "/srv/results/");
    EXPECT_EQ(FolderOfChosenFile("/kelvos6.db"), "/");

    const std::string chosen = WriteTestFile("kelvos6.db", "");
    auto flavor = NewFlavor();
    flavor->m_databaseFolder = "/data/db";
    OptionSheet s(flavor.get());
    s.seam.fileAnswers.push_back({chosen});
    // Edit 1080 shows the folder. 1091 opens the one file dialog. 1079 and 1081 switch the save
    // options on, and edit 1082 takes the second folder.
    s.Run(3, [](QWidget& p) {
        EXPECT_EQ(EditOf(&p, 1080)->text(), "/data/db");
        ButtonOf(&p, 1091)->click();
        ButtonOf(&p, 1079)->click();
        EditOf(&p, 1082)->setText("/data/plus");
        ButtonOf(&p, 1081)->click();
    });
    ASSERT_EQ(s.seam.fileRequests.size(), 1u);
    const FileDialogRequest& r = s.seam.fileRequests[0];
    // The dialog starts from the stored folder with the file name proposed for it.
    EXPECT_EQ(r.initialPath, "/data/db/kelvos6.db");
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.defaultSuffix, "db");
    EXPECT_EQ(r.filter, FormatMessage(10132));
    // Computed as FolderOfChosenFile does, so the stored folder ends with "/".
    const std::string folder = chosen.substr(0, chosen.rfind('/') + 1);
    EXPECT_EQ(flavor->m_databaseFolder, folder);
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_SAVEDP], 1);
    EXPECT_EQ(flavor->m_secondFolder, "/data/plus");
    EXPECT_EQ(flavor->m_options[CFlavorFile::OPT_SAVEDPPLUS], 1);
}

// A flavor read from its file, OK with all fourteen pages shown, writes the same file.
TEST(FlavorPagesRoundTripTest, AFlavorThroughEveryPageIsWrittenUnchanged)
{
    // The source is written first, and its bytes are what the edited copy must reproduce.
    auto source = NewFlavor("round.FLV");
    auto& fits = source->m_bestFits;
    // Set-up 1 is filled in full, in FlavorBestFit's field order. The others below each use
    // another algorithm with the fields it takes.
    fits[0] = {CFlavorFile::ALG_LSQ, 5, 95, 12, 1, 0.0, 0, 0, {1, 1, 1, 0}, 1, 0, {50, 60, 70, 80}, 1};
    fits[1].algorithm = CFlavorFile::ALG_2POINT;
    fits[1].offset1 = 10;
    fits[1].offset2 = 90;
    fits[2].algorithm = CFlavorFile::ALG_2POINT_TAIL;
    fits[2].offset1 = 0;
    fits[2].offset2 = 100;
    fits[3].algorithm = CFlavorFile::ALG_VECTOR;
    fits[3].zones = {0, 1, 1, 0};
    fits[4].algorithm = CFlavorFile::ALG_DAVUREZOZ;
    fits[4].vectorFit = 1;
    fits[5].algorithm = CFlavorFile::ALG_LEARC;
    fits[5].zones = {1, 0, 1, 0};
    fits[6].algorithm = CFlavorFile::ALG_PELZAN;
    fits[6].zones = {0, 1, 0, 0};
    fits[7].algorithm = CFlavorFile::ALG_MINMAX;
    fits[7].zones = {1, 0, 0, 1};
    fits[8].algorithm = CFlavorFile::ALG_2POINT_FORGE;
    fits[8].offset1 = 8;
    fits[8].offset2 = 92;
    fits[8].forge = 12.5;
    auto& o = source->m_options;
    // These options are switched on with the value 1. The values set after them are ones a check
    // or combo cannot show, or items beyond the first.
    for (int option : {CFlavorFile::OPT_MIRVANE, CFlavorFile::OPT_DRILL, CFlavorFile::OPT_SHOWTOLS,
                       CFlavorFile::OPT_DMS, CFlavorFile::OPT_SAVEAS, CFlavorFile::OPT_SAVEXYZ,
                       CFlavorFile::OPT_SAVEIGES, CFlavorFile::OPT_SAVECSV, CFlavorFile::OPT_SAVEBCD,
                       CFlavorFile::OPT_SAVEMCL, CFlavorFile::OPT_POINTEXCEPT, CFlavorFile::OPT_SAVEBESTFIT,
                       CFlavorFile::OPT_EMBED, CFlavorFile::OPT_HEADER, CFlavorFile::OPT_NOTE,
                       CFlavorFile::OPT_SAVEDPPLUS})
        o[size_t(option)] = 1;
    // PRINT, which a check shows only as ticked, and AUTOPRINT 4, which has no combo item. Both
    // must come back unchanged.
    o[CFlavorFile::OPT_SAVECMM] = 2;
    o[CFlavorFile::OPT_AUTOPRINT] = 4;
    o[CFlavorFile::OPT_ZONEFORM] = 2;
    o[CFlavorFile::OPT_REPORT] = 2;
    o[CFlavorFile::OPT_AUTOPLOT] = 3;
    o[CFlavorFile::OPT_WHISKER] = 1;
    o[CFlavorFile::OPT_PLOTEDGES] = 0;
    o[CFlavorFile::OPT_COLUMNS] = 2;
    o[CFlavorFile::OPT_EXPLODE] = 4;
    o[CFlavorFile::OPT_SAVEAVG] = 2;
    o[CFlavorFile::OPT_MCLPOINTLE] = 5;
    o[CFlavorFile::OPT_MCLPOINTTE] = 2;
    o[CFlavorFile::OPT_PICKUPSIDELE] = 1;
    o[CFlavorFile::OPT_PICKUPSIDETE] = 3;
    source->m_magnify1 = 2.5;
    source->m_magnify2 = 3.0;
    source->m_scale = 0.5;
    source->m_headerText = "/data/blade.hdr";
    source->m_noteText = "first article";
    source->m_distributionFile = "/data/lot.dst";
    // Page 4 is shown with a folder while SAVEDP stays off, and it must not switch the option on.
    source->m_databaseFolder = "/data/db/";  // SAVEDP OFF with a folder
    source->m_secondFolder = "/data/plus/";
    // 21 is 16 + 4 + 1, all within the five checks. Stock plot 13 has a button for both digits.
    source->m_summary = 21;
    source->m_stockPlot = 13;
    source->m_xyzBestFit = 1;
    source->m_bestFitAvgFind = 1;  // 0 cannot be written: the reader's default is 1
    source->m_bestFitAvgOut = 1;
    source->m_calcCmm = 1;
    source->m_xyzFormat = 2;
    source->m_stockMinMax = 1;
    ASSERT_TRUE(source->Write());
    const std::string written = ReadTestFile(source->GetPathName());

    // A fresh read of what was written. Empty error text means the whole file was read.
    CFlavorFile flavor(source->GetPathName(), "");
    ASSERT_EQ(flavor.GetErrorText(), "");
    CScriptedModalSeam seam;
    CSorviPropertySheet sheet("Flavor");
    sheet.AddPage(std::make_unique<CSpecialPage>(&flavor));
    sheet.AddPage(std::make_unique<CSpecialPage2>(&flavor));
    sheet.AddPage(std::make_unique<CSpecialPage3>(&flavor));
    sheet.AddPage(std::make_unique<CSpecialPage4>(&flavor));
    // The four option pages are followed by one best-fit page per set-up.
    for (int k = 0; k < CFlavorFile::kBestFitCount; ++k)
        sheet.AddPage(std::make_unique<CBestFitPage>(&flavor, k));
    // Every page is shown, so each one loads its controls and on OK stores them back. Equal bytes
    // then prove that no page alters a value it cannot show.
    const int result = RunSheet(seam, sheet, [](CSorviPropertySheet& s) {
        for (int i = 0; i < s.GetPageCount(); ++i)
            ASSERT_TRUE(s.SetActivePage(i)) << i;
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(seam.messages.empty()) << seam.messages.front();
    // Each page was created by its activation, so all of them took part in OK.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        EXPECT_TRUE(sheet.GetPage(i)->IsCreated()) << i;
    ASSERT_TRUE(flavor.Write());
    EXPECT_EQ(ReadTestFile(flavor.GetPathName()), written);
}

}  // namespace flavor_option_pages_test
