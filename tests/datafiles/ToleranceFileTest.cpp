/*
 * Tests CToleranceFile, which reads keyword lines into file settings, a default section and the
 * sections announced by NUM_SECT, and writes them back. Lines before the first SECTION line fill
 * m_defaultSection. A section keeps the default's values and records, flagged as inherited, for
 * every item it does not set itself. The helpers compare two files field by field, so a write
 * followed by a read can be checked for loss. The error cases compare exact messages, which give
 * file and line and, for bad values, the keyword and value.
 */
#include "datafiles/ToleranceFile.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace tolerance_file_test {

namespace {

// Calculation codes and section-parameter indices used below.
const int BOWX = 0, LETHCK = 7, MAXTHK = 27, CHORD = 28, CHDANG = 29, LERAD = 36, TWIST = 43;
const int LE_CHANGE = 20, TE_CHANGE = 21, LEZONE = 60, EXCLUDE1 = 62;

// Expected text of a bad-value error: the file-and-line message, then the keyword and the value in
// parentheses as the reader kept it, for example "UNITS (CM)" for the line UNITS cm.
std::string ValueError(const std::string& path, int line, const char* keyword, const char* value)
{
    return FormatMessage(10000, {path, std::to_string(line)}) + " " + keyword + " (" + value + ")";
}

// Compares the saved type and the inheritance flags as well, so DISABLE and inheritance must
// survive a write and read.
void ExpectSameRecord(const ToleranceRecord& a, const ToleranceRecord& b)
{
    EXPECT_EQ(a.m_type, b.m_type);
    EXPECT_EQ(a.m_savedType, b.m_savedType);
    EXPECT_EQ(a.m_inherited, b.m_inherited);
    EXPECT_EQ(a.m_savedInherited, b.m_savedInherited);
    EXPECT_EQ(a.m_nominal, b.m_nominal);
    EXPECT_EQ(a.m_plusTol, b.m_plusTol);
    EXPECT_EQ(a.m_minusTol, b.m_minusTol);
    EXPECT_EQ(a.m_upperLimit, b.m_upperLimit);
    EXPECT_EQ(a.m_lowerLimit, b.m_lowerLimit);
    EXPECT_EQ(a.m_method, b.m_method);
}

// Every parameter, flag and record; the flags of the file-level keywords
// (ROOTSECT .. SETTOL, BOWPLANEANG .. BOWPLANEX) mean nothing in a section.
void ExpectSameSection(const CToleranceSection& a, const CToleranceSection& b)
{
    SCOPED_TRACE("section " + a.m_name);
    EXPECT_EQ(a.m_name, b.m_name);
    EXPECT_EQ(a.m_iFlag, b.m_iFlag);
    EXPECT_EQ(a.m_lePoints, b.m_lePoints);
    EXPECT_EQ(a.m_tePoints, b.m_tePoints);
    EXPECT_EQ(a.m_leOffset, b.m_leOffset);
    EXPECT_EQ(a.m_teOffset, b.m_teOffset);
    EXPECT_EQ(a.m_leChange, b.m_leChange);
    EXPECT_EQ(a.m_teChange, b.m_teChange);
    EXPECT_EQ(a.m_leAngle, b.m_leAngle);
    EXPECT_EQ(a.m_teAngle, b.m_teAngle);
    EXPECT_EQ(a.m_gageOffsets, b.m_gageOffsets);
    EXPECT_EQ(a.m_leAngOffset, b.m_leAngOffset);
    EXPECT_EQ(a.m_teAngOffset, b.m_teAngOffset);
    EXPECT_EQ(a.m_leVarTol, b.m_leVarTol);
    EXPECT_EQ(a.m_teVarTol, b.m_teVarTol);
    EXPECT_EQ(a.m_midVarTol, b.m_midVarTol);
    EXPECT_EQ(a.m_chordVarTol, b.m_chordVarTol);
    EXPECT_EQ(a.m_leZone, b.m_leZone);
    EXPECT_EQ(a.m_teZone, b.m_teZone);
    EXPECT_EQ(a.m_extremeAng, b.m_extremeAng);
    EXPECT_EQ(a.m_minStockDist, b.m_minStockDist);
    EXPECT_EQ(a.m_waveWidth, b.m_waveWidth);
    EXPECT_EQ(a.m_exclude, b.m_exclude);
    EXPECT_EQ(a.m_leChangeCode, b.m_leChangeCode);
    EXPECT_EQ(a.m_teChangeCode, b.m_teChangeCode);
    // Failures are labelled by keyword name, with GetKeywordName given 0 for parameter indices and
    // 1 for characteristic codes.
    for (int i = 0; i < kSectionParameterCount; ++i) {
        if (!(i >= 22 && i <= 29) && !(i >= 57 && i <= 59)) {
            EXPECT_EQ(a.m_paramInherited[i], b.m_paramInherited[i]) << GetKeywordName(i, 0);
        }
    }
    for (int code = 0; code < kCharacteristicCount; ++code) {
        SCOPED_TRACE(GetKeywordName(code, 1));
        ExpectSameRecord(a.m_tolerances[code], b.m_tolerances[code]);
    }
}

void ExpectSameFile(const CToleranceFile& a, const CToleranceFile& b)
{
    EXPECT_EQ(a.m_isInch, b.m_isInch);
    EXPECT_EQ(a.m_plotProgram, b.m_plotProgram);
    EXPECT_EQ(a.m_adjustMode, b.m_adjustMode);
    EXPECT_EQ(a.m_rootAngle, b.m_rootAngle);
    EXPECT_EQ(a.m_bowPlaneAngle, b.m_bowPlaneAngle);
    EXPECT_EQ(a.m_bowPlaneY, b.m_bowPlaneY);
    EXPECT_EQ(a.m_bowPlaneX, b.m_bowPlaneX);
    EXPECT_EQ(a.m_rootSectName, b.m_rootSectName);
    EXPECT_EQ(a.m_tipSectName, b.m_tipSectName);
    EXPECT_EQ(a.m_refSectName, b.m_refSectName);
    EXPECT_EQ(a.m_rootAngSectName, b.m_rootAngSectName);
    ExpectSameSection(a.m_defaultSection, b.m_defaultSection);
    // On a count mismatch ASSERT_EQ returns from this helper, so the loop never indexes past the
    // shorter list.
    ASSERT_EQ(a.GetSectionCount(), b.GetSectionCount());
    for (int i = 0; i < a.GetSectionCount(); ++i)
        ExpectSameSection(a.m_sections[i], b.m_sections[i]);
}

TEST(ToleranceFile, SectionsInheritTheDefaultSection)
{
    // The lower-case unit mm makes a metric file, and TE_OFFSET after NUM_SECT still lands in the
    // default section.
    std::string path = WriteTestFile("inherit.tol",
                                      "UNITS mm\n"
                                      "LE_OFFSET 0.03\n"
                                      "SETTOL LETHCK -0.002 0.002\n"
                                      "NUM_SECT 3\n"
                                      "TE_OFFSET 0.04\n"  // still the default section
                                      "SECTION a\n"
                                      "SECTION B\n"
                                      "LE_OFFSET 0.05\n"
                                      "SETTOL LETHCK -0.001 0.003\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    EXPECT_FALSE(f.m_isInch);
    EXPECT_EQ(f.m_adjustMode, 0);
    ASSERT_EQ(f.GetSectionCount(), 3);

    const CToleranceSection& a = f.m_sections[0];
    // Section names are upper-cased, so SECTION a gives A.
    EXPECT_EQ(a.m_name, "A");
    // A has no lines of its own, so both offsets and the LETHCK tolerance come from the default
    // and are flagged as inherited.
    EXPECT_EQ(a.m_leOffset[0], 0.03);
    EXPECT_EQ(a.m_teOffset[0], 0.04);
    EXPECT_TRUE(a.m_paramInherited[0]);
    EXPECT_TRUE(a.m_paramInherited[10]);
    EXPECT_EQ(a.m_tolerances[LETHCK].m_type, 0);
    EXPECT_EQ(a.m_tolerances[LETHCK].m_plusTol, 0.002);
    EXPECT_TRUE(a.m_tolerances[LETHCK].m_inherited);

    const CToleranceSection& b = f.m_sections[1];
    // B's own LE_OFFSET clears the flag at index 0 while the one at index 10 stays set, and B's
    // own SETTOL LETHCK replaces the default's -0.002 with -0.001.
    EXPECT_EQ(b.m_leOffset[0], 0.05);
    EXPECT_FALSE(b.m_paramInherited[0]);
    EXPECT_TRUE(b.m_paramInherited[10]);
    EXPECT_EQ(b.m_tolerances[LETHCK].m_minusTol, -0.001);
    EXPECT_FALSE(b.m_tolerances[LETHCK].m_inherited);

    // Fewer blocks than announced: the third section stays as constructed.
    const CToleranceSection& c = f.m_sections[2];
    EXPECT_TRUE(c.m_name.empty());
    // An unnamed section keeps the unset offset and type -1, which DISABLE also leaves.
    EXPECT_FALSE(ToleranceRecord::IsSet(c.m_leOffset[0]));
    EXPECT_EQ(c.m_tolerances[LETHCK].m_type, -1);

    // The default section's own lines are its own.
    EXPECT_FALSE(f.m_defaultSection.m_paramInherited[0]);
    EXPECT_FALSE(f.m_defaultSection.m_tolerances[LETHCK].m_inherited);
}

TEST(ToleranceFile, SectionLineNameAndIFlag)
{
    std::string path = WriteTestFile("iflag.tol", "NUM_SECT 3\nSECTION abc I\nSECTION abc i\nSECTION x I extra\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    EXPECT_EQ(f.m_sections[0].m_name, "ABC");
    EXPECT_TRUE(f.m_sections[0].m_iFlag);
    EXPECT_FALSE(f.m_sections[1].m_iFlag);
    EXPECT_FALSE(f.m_sections[2].m_iFlag);
}

TEST(ToleranceFile, ModesPrefixesAndDisable)
{
    std::string path = WriteTestFile("modes.tol",
                                     "SETTOL TWIST -1 1\n"
                                     "NUM_SECT 1\n"
                                     "SECTION A\n"
                                     "SETSPEC\n"
                                     "CHORD 1.49 1.51\n"
                                     "SETTOL MAXTHK -0.01 0.01\n"
                                     "LERAD 0.1 0.2\n"  // the default mode is still limits
                                     "DISABLE TWIST\n"
                                     "disable bowx\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    const CToleranceSection& s = f.m_sections[0];
    // SETSPEC on a line of its own makes the following lines limits (type 1), while SETTOL with a
    // keyword on the same line sets only that record as a tolerance (type 0).
    EXPECT_EQ(s.m_tolerances[CHORD].m_type, 1);
    EXPECT_EQ(s.m_tolerances[CHORD].m_lowerLimit, 1.49);
    EXPECT_EQ(s.m_tolerances[CHORD].m_upperLimit, 1.51);
    EXPECT_EQ(s.m_tolerances[MAXTHK].m_type, 0);
    EXPECT_EQ(s.m_tolerances[MAXTHK].m_minusTol, -0.01);
    EXPECT_EQ(s.m_tolerances[LERAD].m_type, 1);
    // DISABLE, in any letter case, leaves both current and saved type at -1 and clears both
    // inheritance flags, even for TWIST, which the default section sets.
    for (int code : {TWIST, BOWX}) {
        const ToleranceRecord& r = s.m_tolerances[code];
        EXPECT_EQ(r.m_type, -1);
        EXPECT_EQ(r.m_savedType, -1);
        EXPECT_FALSE(r.m_inherited);
        EXPECT_FALSE(r.m_savedInherited);
    }
    // DISABLE in a section changes only that section; the default's TWIST stays a tolerance.
    EXPECT_EQ(f.m_defaultSection.m_tolerances[TWIST].m_type, 0);

    // Write rewrites the file it was read from. Disabled records come out as DISABLE lines rather
    // than SETTOL, and numbers get six decimals.
    ASSERT_TRUE(f.Write());
    std::string written = ReadTestFile(path);
    EXPECT_EQ(written.find("SETTOL BOWX"), std::string::npos) << written;
    EXPECT_NE(written.find("DISABLE BOWX\n"), std::string::npos);
    EXPECT_NE(written.find("DISABLE TWIST\n"), std::string::npos);
    EXPECT_NE(written.find("SETSPEC CHORD 1.490000 1.510000\n"), std::string::npos);
}

TEST(ToleranceFile, MethodLines)
{
    std::string path = WriteTestFile("method.tol",
                                     "METHOD CHORD VORST\n"  // default section: read, and inherited
                                     "METHOD LETHCK SQUARE\n"
                                     "NUM_SECT 2\n"
                                     "SECTION A\n"
                                     "METHOD LETHCK STACKX\n"
                                     "METHOD CHDANG MCL\n"
                                     "METHOD TERAD 90\n"       // not an option of TERAD
                                     "METHOD UNITS STACKX\n"   // not a characteristic
                                     "METHOD LETHCK\n"
                                     "SECTION B\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    // A METHOD line in the default section is stored there and inherited by sections that have no
    // line of their own.
    EXPECT_EQ(f.m_defaultSection.m_tolerances[CHORD].m_method, 5);
    const CToleranceSection& a = f.m_sections[0];
    EXPECT_EQ(a.m_tolerances[CHORD].m_method, 5);
    // STACKX gives 11 and MCL 16, and B inherits SQUARE as 3. Lines that name an unknown option, a
    // keyword that is not a characteristic, or no option are ignored without error, so A keeps
    // STACKX and index 37 keeps -1.
    EXPECT_EQ(a.m_tolerances[LETHCK].m_method, 11);
    EXPECT_EQ(a.m_tolerances[CHDANG].m_method, 16);
    EXPECT_EQ(a.m_tolerances[37].m_method, -1);
    EXPECT_EQ(f.m_sections[1].m_tolerances[LETHCK].m_method, 3);

    ASSERT_TRUE(f.Write());
    std::string written = ReadTestFile(path);
    // The default's METHOD line is written before the section's, and reading the result back gives
    // an identical file.
    EXPECT_NE(written.find("METHOD LETHCK SQUARE\nMETHOD LETHCK STACKX\n"), std::string::npos) << written;
    CToleranceFile back(path, "", "");
    ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
    ExpectSameFile(f, back);
}

TEST(ToleranceFile, FileSettings)
{
    // Keywords and the unit are case-insensitive. Names are upper-cased and only their first word
    // is kept, and MIRVANE takes no value.
    std::string path = WriteTestFile("settings.tol",
                                     "units Inch\n"
                                     "ROOTSECT r1 extra\n"
                                     "TIPSECT t9\n"
                                     "REFSECT R1\n"
                                     "ROOTANGSECT m\n"
                                     "ROOTANG 12.5\n"
                                     "BOWPLANEANG 3\n"
                                     "BOWPLANEY -1.5\n"
                                     "BOWPLANEX 2.25\n"
                                     "MIRVANE\n"
                                     "ADJ 2\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    EXPECT_TRUE(f.m_isInch);
    EXPECT_EQ(f.m_rootSectName, "R1");
    EXPECT_EQ(f.m_tipSectName, "T9");
    EXPECT_EQ(f.m_refSectName, "R1");
    EXPECT_EQ(f.m_rootAngSectName, "M");
    EXPECT_EQ(f.m_rootAngle, 12.5);
    EXPECT_EQ(f.m_bowPlaneAngle, 3);
    EXPECT_EQ(f.m_bowPlaneY, -1.5);
    EXPECT_EQ(f.m_bowPlaneX, 2.25);
    EXPECT_TRUE(f.m_plotProgram);
    EXPECT_EQ(f.m_adjustMode, 2);
    // File settings alone create no sections.
    EXPECT_EQ(f.GetSectionCount(), 0);

    // ADJ 3, ADJ -1, a word or a missing value all give mode 0 and no error, whereas a number with
    // a tail is an error, as a case below shows.
    for (const char* adj : {"ADJ 3\n", "ADJ -1\n", "ADJ x\n", "ADJ\n"}) {
        std::string p = WriteTestFile("adj.tol", adj);
        CToleranceFile g(p, "", "");
        EXPECT_TRUE(g.IsOK()) << adj;
        EXPECT_EQ(g.m_adjustMode, 0) << adj;
    }
}

TEST(ToleranceFile, ErrorsNameFileLineAndValue)
{
    struct Case {
        const char* text;
        int line;
        int message;  // 10000: a value error with keyword and value below
        const char* keyword;
        const char* value;
    };
    // Line numbers count every line, blank and comment lines included. Structural errors are a
    // second NUM_SECT, SECTION before NUM_SECT, more sections than announced, and a SECTION
    // without a usable name. Value errors also cover the wrong count of numbers: LE_ANGOFFSET and
    // TE_POINTS4 need two, MINSTOCKDIST three, and CHORD at least two.
    const Case cases[] = {
        {"NUM_SECT 2\n\nNUM_SECT 2\n", 3, 10143, "", ""},
        {"SECTION A\n", 1, 10162, "", ""},
        {"NUM_SECT 1\nSECTION A\nSECTION B\n", 3, 10142, "", ""},
        {"NUM_SECT 1\n! note\nSECTION\n", 3, 10181, "", ""},
        // A control character in a name would not survive writing and reading back.
        {"NUM_SECT 1\nSECTION A\x16\x01\n", 2, 10181, "", ""},
        {"REFSECT \x16\x01\n", 1, 10000, "REFSECT", "\x16"},
        {"LE_OFFSET abc\n", 1, 10000, "LE_OFFSET", "abc"},
        {"LE_ANGOFFSET 1.0\n", 1, 10000, "LE_ANGOFFSET", "1.0"},
        {"MINSTOCKDIST 1 2\n", 1, 10000, "MINSTOCKDIST", "1 2"},
        {"TE_POINTS4 5\n", 1, 10000, "TE_POINTS4", "5"},
        {"LE_CHANGE x 12\n", 1, 10000, "LE_CHANGE", "x 12"},
        {"EXCLUDE3 none\n", 1, 10000, "EXCLUDE3", "none"},
        {"UNITS cm\n", 1, 10000, "UNITS", "CM"},
        {"ROOTSECT\n", 1, 10000, "ROOTSECT", ""},
        {"ROOTANG deg\n", 1, 10000, "ROOTANG", "deg"},
        {"NUM_SECT 1\nSECTION A\nCHORD 1.5\n", 3, 10000, "CHORD", "1.5"},
        {"SETSPEC CHORD 1,49 1,51\n", 1, 10000, "CHORD", "1,49 1,51"},
        // A number with a tail is no number: its leading digits are never taken.
        {"SETTOL CHORD -0.05 0,05\n", 1, 10000, "CHORD", "-0.05 0,05"},
        {"SETTOL CHORD -0.05 0.05 1.5mm\n", 1, 10000, "CHORD", "-0.05 0.05 1.5mm"},
        {"LE_OFFSET 1,5\n", 1, 10000, "LE_OFFSET", "1,5"},
        {"LEZONE 0.5.3\n", 1, 10000, "LEZONE", "0.5.3"},
        {"ROOTANG 0.5deg\n", 1, 10000, "ROOTANG", "0.5deg"},
        {"LE_CHANGE 0.1 2,5\n", 1, 10000, "LE_CHANGE", "0.1 2,5"},
        {"EXCLUDE3 2.5\n", 1, 10000, "EXCLUDE3", "2.5"},
        {"ADJ 1,5\n", 1, 10000, "ADJ", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = WriteTestFile("error.tol", c.text);
        CToleranceFile f(path, "", "");
        EXPECT_FALSE(f.IsOK());
        // Value errors add the keyword and value; structural errors give only the file and line.
        if (c.message == 10000)
            EXPECT_EQ(f.GetErrorText(), ValueError(path, c.line, c.keyword, c.value));
        else
            EXPECT_EQ(f.GetErrorText(), FormatMessage(c.message, {path, std::to_string(c.line)}));
    }

    // Section counts that make no sense, named with their file and line.
    for (const char* text : {"NUM_SECT 0\n", "NUM_SECT -3\n", "NUM_SECT many\n", "NUM_SECT\n", "NUM_SECT 40000\n",
                             "NUM_SECT 2,5\n"}) {
        // Zero, negative, worded, blank, 40000 and 2,5 counts all give the same message and leave
        // no sections.
        std::string path = WriteTestFile("count.tol", text);
        CToleranceFile f(path, "", "");
        EXPECT_EQ(f.GetErrorText(), FormatMessage(10048, {path, "1"})) << text;
        EXPECT_EQ(f.GetSectionCount(), 0) << text;
    }
    // The unknown keyword comes before the file and line in the message; after SETTOL, the word
    // that is not a characteristic is the one named, here NUM_SECT.
    for (const char* text : {"ZONEFORM ON\n", "FLATNESS 1\n", "DISABLE\n", "SETTOL NUM_SECT 2\n"}) {
        std::string path = WriteTestFile("unknown.tol", text);
        CToleranceFile f(path, "", "");
        std::string keyword = text;
        keyword = keyword.substr(0, keyword.find_first_of(" \n"));
        if (keyword == "SETTOL")
            keyword = "NUM_SECT";
        EXPECT_EQ(f.GetErrorText(), FormatMessage(10051, {keyword, path, "1"})) << text;
    }

    // Reading stops at the error; what came before is kept.
    std::string path = WriteTestFile("partial.tol", "LEZONE 2\nBOGUS\nTEZONE 3\n");
    CToleranceFile f(path, "", "");
    EXPECT_FALSE(f.IsOK());
    // LEZONE 2 comes before the bad line and is kept; TEZONE 3 comes after it and is never read,
    // so the fresh value 1 remains.
    EXPECT_EQ(f.m_defaultSection.m_leZone, 2);
    EXPECT_EQ(f.m_defaultSection.m_teZone, 1);
}

TEST(ToleranceFile, MissingFileKeepsDefaults)
{
    // A missing file reports its path and keeps the fresh values: inch units, no sections and
    // LEZONE 1.
    CToleranceFile f(TestPath("nowhere.tol"), "", "");
    EXPECT_EQ(f.GetErrorText(), FormatMessage(10156, {TestPath("nowhere.tol")}));
    EXPECT_TRUE(f.m_isInch);
    EXPECT_EQ(f.GetSectionCount(), 0);
    EXPECT_EQ(f.m_defaultSection.m_leZone, 1.0);
}

TEST(ToleranceFile, WritesTheDocumentedLayout)
{
    std::string path = WriteTestFile("layout.tol",
                                     "!! kept first\n"
                                     "! dropped\n"
                                     "REFSECT A\n"
                                     "LE_OFFSET 0.03\n"
                                     "SETTOL LETHCK -0.002 0.002\n"
                                     "NUM_SECT 1\n"
                                     "SECTION A\n"
                                     "SETSPEC CHORD 1.495 1.505\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    // Only "!!" lines survive, placed first; single "!" lines are dropped. The writer adds fixed
    // headings, writes UNITS and ADJ even when the file lacked them, leaves unset names and
    // parameters out, and gives numbers six decimals.
    ASSERT_TRUE(f.Write());
    EXPECT_EQ(ReadTestFile(path),
              "!! kept first\n"
              "! Generic File Settings\n"
              "\n"
              "UNITS IN\n"
              "REFSECT A\n"
              "ADJ 0\n"
              "\n"
              "! Default Section Parameters and Tolerances\n"
              "\n"
              "LE_OFFSET 0.030000\n"
              "SETTOL LETHCK -0.002000 0.002000\n"
              "\n"
              "! Individual Section Parameters and Tolerances\n"
              "\n"
              "NUM_SECT 1\n"
              "\n"
              "SECTION A\n"
              "\n"
              "SETSPEC CHORD 1.495000 1.505000\n"
              "\n");
}

// A file that sets every kind of parameter and record, in the default section
// and in sections, survives writing and reading back unchanged.
TEST(ToleranceFile, RoundTrip)
{
    // Numbered keywords such as TE_OFFSET10, LE_ANGLE3 or EXCLUDE10 set single elements, and
    // LE_CHANGE 0.3 5 adds a code to the change.
    std::string path = WriteTestFile("round.tol",
                                     "!! header comment\n"
                                     "UNITS MM\n"
                                     "ROOTSECT S1\nTIPSECT S3\nREFSECT S2\nROOTANGSECT S1\n"
                                     "ROOTANG -4.25\nBOWPLANEANG 1.5\nBOWPLANEY 0.5\nBOWPLANEX -0.5\n"
                                     "MIRVANE\nADJ 1\n"
                                     "LE_OFFSET 0.03\nTE_OFFSET10 0.25\nLE_ANGLE3 12\nTE_ANGLE10 -8\n"
                                     "LE_POINTS 3 7\nTE_POINTS10 0 12\n"
                                     "LE_CHANGE 0.1\n"
                                     "LE_ANGOFFSET 1 2\nTE_ANGOFFSET -1 -2\nLE_VARTOL -0.1 0.1\nTE_VARTOL -0.2 0.2\n"
                                     "MID_VARTOL -0.3 0.3\nCHORD_VARTOL -0.4 0.4\nGAGE_OFFSETS 0.5 0.6\n"
                                     "LEZONE 2\nTEZONE 0.5\nEXCLUDE1 5\nEXCLUDE10 8\n"
                                     "EXTREMEANG1 30\nEXTREMEANG4 -60\nMINSTOCKDIST 0.1 0.2 0.3\nWAVEWIDTH 0.7\n"
                                     "METHOD LETHCK STACKX\n"
                                     "SETTOL LETHCK -0.002 0.002\n"
                                     "SETSPEC MAXTHK 0.1 0.2\n"
                                     "SETTOL LERAD -0.001 0.004 0.02\n"
                                     "SETSPEC CHORD 1.49 1.51 1.5\n"
                                     "DISABLE TWIST\n"
                                     "NUM_SECT 3\n"
                                     "SECTION S1 I\n"
                                     "TE_CHANGE 0.2\n"
                                     "LEZONE 1.0\n"     // own, equal to the fresh value, unlike the default
                                     "EXCLUDE1 0\n"     // likewise
                                     "LE_POINTS -1 -1\n"
                                     "WAVEWIDTH 0.9\n"
                                     "METHOD CHORD CALIPER\n"
                                     "METHOD LETHCK SQUARE\n"
                                     "SETTOL TWIST -0.5 0.5\n"
                                     "DISABLE LETHCK\n"
                                     "SECTION S2\n"
                                     "LE_CHANGE 0.3 5\n"
                                     "SETSPEC BOWX -0.01 0.01\n"
                                     "SECTION S3\n");
    CToleranceFile first(path, "", "");
    ASSERT_TRUE(first.IsOK()) << first.GetErrorText();
    // S1's LEZONE 1.0 and EXCLUDE1 0 are its own although they equal the fresh values, and they
    // must be written so they do not fall back to the default's 2 and 5.
    EXPECT_EQ(first.m_sections[0].m_leZone, 1.0);
    EXPECT_EQ(first.m_sections[0].m_exclude[0], 0);

    ASSERT_TRUE(first.Write());
    std::string once = ReadTestFile(path);
    CToleranceFile second(path, "", "");
    ASSERT_TRUE(second.IsOK()) << second.GetErrorText() << "\n" << once;
    ExpectSameFile(first, second);
    // The "!!" line is the only comment line kept.
    EXPECT_EQ(second.GetCommentLines(), (std::vector<std::string>{"!! header comment"}));

    // Writing what was read back gives the same text again.
    ASSERT_TRUE(second.Write());
    EXPECT_EQ(ReadTestFile(path), once);
}

TEST(ToleranceFile, InheritedChangeWithCodeGetsAnExplicitLine)
{
    // The default's LE_CHANGE carries the code 23, and section A inherits both the value and the
    // code.
    std::string path = WriteTestFile("change.tol", "LE_CHANGE 0.1 23\nNUM_SECT 1\nSECTION A\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    EXPECT_TRUE(f.m_sections[0].m_paramInherited[LE_CHANGE]);
    EXPECT_EQ(f.m_sections[0].m_leChangeCode, 23);
    ASSERT_TRUE(f.Write());
    std::string written = ReadTestFile(path);
    // An inherited change with a code is still written as a line in the section.
    EXPECT_NE(written.find("SECTION A\n\nLE_CHANGE 0.100000 23\n"), std::string::npos) << written;

    CToleranceFile back(path, "", "");
    ASSERT_TRUE(back.IsOK());
    // Reading that line back makes the change A's own.
    EXPECT_FALSE(back.m_sections[0].m_paramInherited[LE_CHANGE]);
    EXPECT_EQ(back.m_sections[0].m_leChange, 0.1);
    EXPECT_EQ(back.m_sections[0].m_leChangeCode, 23);
    EXPECT_TRUE(back.m_sections[0].m_paramInherited[TE_CHANGE]);  // no code: no line
}

TEST(ToleranceFile, OwnValuesEqualToTheDefaultsAreNotLost)
{
    // No file exists at this path, so f starts from fresh values and Write creates the file.
    CToleranceFile f(TestPath("made.tol"), "", "");  // a new file: defaults
    f.m_defaultSection.m_leZone = 2;
    f.m_defaultSection.m_exclude[0] = 5;
    f.m_sections.resize(1);
    CToleranceSection& s = f.m_sections[0];
    // The section copies the default, then marks LEZONE and EXCLUDE1 as its own with the fresh
    // values 1.0 and 0, which differ from the default's 2 and 5.
    s.Copy(f.m_defaultSection, true);
    s.m_name = "A";
    s.m_leZone = 1.0;
    s.m_paramInherited[LEZONE] = false;
    s.m_exclude[0] = 0;
    s.m_paramInherited[EXCLUDE1] = false;
    ASSERT_TRUE(f.Write());

    CToleranceFile back(TestPath("made.tol"), "", "");
    ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
    EXPECT_EQ(back.m_defaultSection.m_leZone, 2);
    EXPECT_EQ(back.m_sections[0].m_leZone, 1.0);
    EXPECT_EQ(back.m_sections[0].m_exclude[0], 0);
}

TEST(ToleranceFile, FileWithoutSectionsReadsBack)
{
    CToleranceFile f(TestPath("nosect.tol"), "", "");
    // Parse with type 1 reads the text as lower and upper limits.
    ASSERT_TRUE(f.m_defaultSection.m_tolerances[CHORD].Parse(1, "1.49 1.51"));
    ASSERT_TRUE(f.Write());
    std::string written = ReadTestFile(TestPath("nosect.tol"));
    // With no sections no NUM_SECT line is written, and the file still reads back with the
    // default's limits.
    EXPECT_EQ(written.find("NUM_SECT"), std::string::npos) << written;
    CToleranceFile back(TestPath("nosect.tol"), "", "");
    ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
    EXPECT_EQ(back.GetSectionCount(), 0);
    EXPECT_EQ(back.m_defaultSection.m_tolerances[CHORD].m_upperLimit, 1.51);
}

TEST(ToleranceFile, FailedWriteReportsFalse)
{
    CToleranceFile f(TestPath("no-such-folder/x.tol"), "", "");
    // The folder does not exist, so Write cannot create the file and returns false.
    EXPECT_FALSE(f.Write());
}

}  // namespace

namespace {

// Fewer SECTION blocks than NUM_SECT announces is no error; the sections never
// named must not be written as "SECTION" lines without a name, which the reader
// refuses, and the count written is that of the blocks written.
TEST(ToleranceFile, AnnouncedSectionsWithoutBlocksReadBack)
{
    std::string path = WriteTestFile("fewer.tol", "LEZONE 2\nNUM_SECT 3\nSECTION A\nTEZONE 3\n");
    CToleranceFile f(path, "", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    // The count read is the announced 3, although only A has a block.
    ASSERT_EQ(f.GetSectionCount(), 3);
    ASSERT_TRUE(f.Write());
    std::string written = ReadTestFile(path);
    EXPECT_NE(written.find("NUM_SECT 1\n"), std::string::npos) << written;

    CToleranceFile back(path, "", "");
    ASSERT_TRUE(back.IsOK()) << back.GetErrorText() << "\n" << written;
    ASSERT_EQ(back.GetSectionCount(), 1);
    // The written A and default section match what was read, inheritance flags included.
    ExpectSameSection(f.m_sections[0], back.m_sections[0]);
    ExpectSameSection(f.m_defaultSection, back.m_defaultSection);

    // No named section at all: no NUM_SECT line, and the file still reads.
    path = WriteTestFile("none.tol", "LEZONE 2\nNUM_SECT 2\n");
    CToleranceFile none(path, "", "");
    ASSERT_TRUE(none.IsOK()) << none.GetErrorText();
    ASSERT_TRUE(none.Write());
    written = ReadTestFile(path);
    EXPECT_EQ(written.find("NUM_SECT"), std::string::npos) << written;
    CToleranceFile noneBack(path, "", "");
    EXPECT_TRUE(noneBack.IsOK()) << noneBack.GetErrorText();
    EXPECT_EQ(noneBack.GetSectionCount(), 0);
}

}  // namespace

}  // namespace tolerance_file_test
