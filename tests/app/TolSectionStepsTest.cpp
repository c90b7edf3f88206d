// The steps of the tolerance section page without widgets: what a keyword shows, how
// edited texts are stored, the inherit and disable buttons and the change codes.
#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/TolSectionSteps.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace tol_section_steps_test {

namespace {

// Returns the keyword's index within its group. An unknown name records a failure and returns -1.
int Index(const char* name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return index;
}

// The characteristic record of the keyword, indexed by its keyword index.
ToleranceRecord& Rec(CToleranceSection& s, const char* name)
{
    return s.m_tolerances[size_t(Index(name))];
}

// The parameter's inherit mark, also indexed by keyword index.
bool& Mark(CToleranceSection& s, const char* name)
{
    return s.m_paramInherited[size_t(Index(name))];
}

// Read when used: the message table is loaded after static start-up.
std::string Inherited() { return FormatMessage(kMsgTolInherited); }
std::string Disabled() { return FormatMessage(kMsgTolDisabled); }

// Up to three value texts. Unused ones stay empty.
TolEditTexts Values(std::string v1, std::string v2 = "", std::string v3 = "")
{
    TolEditTexts t;
    t.values = {std::move(v1), std::move(v2), std::move(v3)};
    return t;
}

// Radio, first and second edit, and an optional nominal, matching what the page shows for a
// characteristic.
TolEditTexts Tolerance(int radio, std::string first, std::string second, std::string nominal = "")
{
    TolEditTexts t;
    t.radio = radio;
    t.first = std::move(first);
    t.second = std::move(second);
    t.nominal = std::move(nominal);
    return t;
}

}  // namespace

TEST(TolSectionSteps, MessageTextsAreNoNumbers)
{
    // Storing what the display shows must never turn these into values.
    for (const std::string& text : {Inherited(), Disabled()}) {
        // Starts inheriting with an unset offset, so storing a message text must leave both as
        // they are.
        CToleranceSection s;
        Mark(s, "LE_OFFSET") = true;
        StoreTolKeyword(s, "LE_OFFSET", Values(text));
        EXPECT_TRUE(Mark(s, "LE_OFFSET")) << text;
        EXPECT_FALSE(ToleranceRecord::IsSet(s.m_leOffset[0])) << text;
    }
}

TEST(TolSectionSteps, ParametersShowOneToThreeValues)
{
    struct Case {
        const char* keyword;
        std::function<void(CToleranceSection&)> set;
        int count;
        std::array<std::string, 3> values;
        std::string method;
    } cases[] = {
        {"LE_OFFSET", [](CToleranceSection& s) { s.m_leOffset[0] = 0.125; }, 1, {"0.125000"}, ""},
        {"TE_OFFSET10", [](CToleranceSection& s) { s.m_teOffset[9] = -2; }, 1, {"-2.000000"}, ""},
        {"LE_OFFSET2", [](CToleranceSection&) {}, 1, {""}, ""},  // unset shows empty
        {"LE_OFFSET3", [](CToleranceSection& s) { Mark(s, "LE_OFFSET3") = true; s.m_leOffset[2] = 1; }, 1,
         {Inherited()}, ""},
        {"GAGE_OFFSETS", [](CToleranceSection& s) { s.m_gageOffsets = {1.5, ToleranceRecord::kUnset}; }, 2,
         {"1.500000", ""}, ""},
        {"CHORD_VARTOL", [](CToleranceSection& s) { s.m_chordVarTol = {0.1, 0.2}; }, 2, {"0.100000", "0.200000"},
         ""},
        {"LE_POINTS3", [](CToleranceSection& s) { s.m_lePoints[2] = {4, -1}; }, 2, {"4", "-1"}, ""},
        {"TE_POINTS", [](CToleranceSection& s) { Mark(s, "TE_POINTS") = true; }, 2, {Inherited(), Inherited()}, ""},
        {"MINSTOCKDIST", [](CToleranceSection& s) { s.m_minStockDist = {0.1, 0.2, 0.3}; }, 3,
         {"0.100000", "0.200000", "0.300000"}, ""},
        {"LEZONE", [](CToleranceSection&) {}, 1, {"1.000000"}, ""},
        {"EXTREMEANG4", [](CToleranceSection& s) { s.m_extremeAng[3] = 45; }, 1, {"45.000000"}, ""},
        {"TE_ANGLE2", [](CToleranceSection& s) { s.m_teAngle[1] = 3.25; }, 1, {"3.250000"}, ""},
        {"WAVEWIDTH", [](CToleranceSection& s) { s.m_waveWidth = 0.0000004; }, 1, {"0.000000"}, ""},
        {"EXCLUDE2", [](CToleranceSection& s) { s.m_exclude[1] = 9; }, 1, {"CV TE"}, ""},
        {"EXCLUDE1", [](CToleranceSection& s) { s.m_exclude[0] = 15; }, 1, {"CV CC LE TE"}, ""},
        {"EXCLUDE10", [](CToleranceSection&) {}, 1, {""}, ""},
        {"LE_CHANGE", [](CToleranceSection& s) { s.m_leChange = 0.05; s.m_leChangeCode = 33; }, 1, {"0.050000"},
         "STACKY + SQUARE"},
        {"TE_CHANGE", [](CToleranceSection& s) { s.m_teChange = 0.05; }, 1, {"0.050000"}, ""},  // code -1
        {"ROOTSECT", [](CToleranceSection&) {}, 0, {}, ""},  // file level: nothing here
    };
    // Each case starts from a fresh section shown as a model section. Among the cases: an inherit
    // mark wins over a set value, an unset value shows empty, a fresh LEZONE shows 1.000000,
    // 0.0000004 rounds to six zeros, and ROOTSECT has no value edits at all.
    for (const Case& c : cases) {
        CToleranceSection s;
        c.set(s);
        const TolKeywordDisplay d = DisplayTolKeyword(s, c.keyword, true);
        EXPECT_EQ(d.keyword.kind, TolKeyword::kParameter) << c.keyword;
        EXPECT_EQ(d.valueCount, c.count) << c.keyword;
        EXPECT_EQ(d.texts.values, c.values) << c.keyword;
        EXPECT_EQ(d.methodText, c.method) << c.keyword;
        // Among these parameters, only the _CHANGE keywords offer a method. TE_CHANGE with code -1
        // shows an empty method text.
        const bool change = std::string(c.keyword).ends_with("_CHANGE");
        EXPECT_EQ(d.offersMethod, change) << c.keyword;
    }
}

TEST(TolSectionSteps, CharacteristicsShowByType)
{
    struct Case {
        const char* why;
        std::function<void(ToleranceRecord&)> set;
        bool model;
        int radio;
        std::string first, second, nominal;
    } cases[] = {
        {"tolerances", [](ToleranceRecord& r) { r.m_type = 0; r.m_inherited = false; r.m_minusTol = -0.01;
             r.m_plusTol = 0.02; r.m_nominal = 5; }, true, 0, "-0.010000", "0.020000", ""},
        {"limits", [](ToleranceRecord& r) { r.m_type = 1; r.m_inherited = false; r.m_lowerLimit = 1;
             r.m_upperLimit = 2; }, true, 1, "1.000000", "2.000000", ""},
        {"tolerances and nominal", [](ToleranceRecord& r) { r.m_type = 2; r.m_inherited = false;
             r.m_minusTol = -1; r.m_plusTol = ToleranceRecord::kUnset; r.m_nominal = 3; }, true, 0, "-1.000000", "",
         "3.000000"},
        {"limits and nominal", [](ToleranceRecord& r) { r.m_type = 3; r.m_inherited = false; r.m_lowerLimit = 1;
             r.m_upperLimit = 2; r.m_nominal = 1.5; }, false, 1, "1.000000", "2.000000", "1.500000"},
        {"disabled on a model section", [](ToleranceRecord& r) { r.m_type = -1; r.m_inherited = false; }, true, 0,
         Disabled(), Disabled(), Disabled()},
        {"disabled and inheriting", [](ToleranceRecord& r) { r.m_type = -1; }, true, 0, Disabled(), Disabled(),
         Disabled()},
        {"disabled on the default section", [](ToleranceRecord& r) { r.m_type = -1; }, false, 0, "", "", ""},
        {"inherited tolerances", [](ToleranceRecord& r) { r.m_type = 0; r.m_inherited = true; r.m_minusTol = -1;
             r.m_plusTol = 1; }, true, 0, Inherited(), Inherited(), ""},
        {"inherited limits and nominal", [](ToleranceRecord& r) { r.m_type = 3; r.m_inherited = true; }, true, 1,
         Inherited(), Inherited(), Inherited()},
    };
    // Only CHORD's record is prepared. Radio 0 goes with types 0 and 2 and radio 1 with types 1
    // and 3. A nominal is shown only for types 2 and 3, so type 0 hides its nominal 5. A disabled
    // record shows the disabled text on a model section whatever its inherit mark, and empty
    // fields on the default section.
    for (const Case& c : cases) {
        CToleranceSection s;
        c.set(Rec(s, "CHORD"));
        const TolKeywordDisplay d = DisplayTolKeyword(s, "CHORD", c.model);
        EXPECT_EQ(d.keyword.kind, TolKeyword::kCharacteristic) << c.why;
        // A characteristic has no value edits and, as CHORD shows, offers a method.
        EXPECT_EQ(d.valueCount, 0) << c.why;
        EXPECT_TRUE(d.offersMethod) << c.why;
        EXPECT_EQ(d.texts.radio, c.radio) << c.why;
        EXPECT_EQ(d.texts.first, c.first) << c.why;
        EXPECT_EQ(d.texts.second, c.second) << c.why;
        EXPECT_EQ(d.texts.nominal, c.nominal) << c.why;
    }
}

TEST(TolSectionSteps, MethodWordsOfCharacteristics)
{
    CToleranceSection s;
    // A fresh record's method word is -1, shown as empty.
    EXPECT_EQ(DisplayTolKeyword(s, "LETHCK", true).methodText, "");  // word -1
    Rec(s, "LETHCK").m_method = 23;
    EXPECT_EQ(DisplayTolKeyword(s, "LETHCK", true).methodText, "SQUARE + ENDX");
    EXPECT_EQ(TolMethodText(s, "LETHCK"), "SQUARE + ENDX");

    // The text turns back into a word. An empty text gives -1, and the first option, TANGENT,
    // gives 0.
    ApplyTolMethodText(s, "LETHCK", "XWIDTH + STACKX");
    EXPECT_EQ(Rec(s, "LETHCK").m_method, 9);
    ApplyTolMethodText(s, "LETHCK", "");
    EXPECT_EQ(Rec(s, "LETHCK").m_method, -1);
    ApplyTolMethodText(s, "CHORD", "TANGENT");  // the zero option: word 0, not "none"
    EXPECT_EQ(Rec(s, "CHORD").m_method, 0);

    int code = 0;
    // A characteristic's chooser code is its keyword index, and TE_CHANGE gives -21. A parameter
    // without a chooser, or an empty name, gives false.
    EXPECT_TRUE(TolMethodChooserCode("LETHCK", code));
    EXPECT_EQ(code, Index("LETHCK"));
    EXPECT_TRUE(TolMethodChooserCode("TE_CHANGE", code));
    EXPECT_EQ(code, -21);
    EXPECT_FALSE(TolMethodChooserCode("LE_OFFSET", code));
    EXPECT_FALSE(TolMethodChooserCode("", code));
}

TEST(TolSectionSteps, ChangeCodes)
{
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"STACKY + SQUARE", 33}, {"TIPARC + NORMAL", 0}, {"ENDY + XWIDTH", 51}, {"STACKARC + YWIDTH", 12},
        {"STACKY", -1},          {"", -1},                {"FOO + BAR", 0},      {"ENDX + FOO", 40},
    };
    // A single word or an empty text gives -1. Unknown words count like the zero options: FOO +
    // BAR gives 0, and ENDX + FOO gives 40 where ENDX + XWIDTH gives 41.
    for (const Case& c : cases)
        EXPECT_EQ(ChangeCodeFromText(c.text), c.code) << c.text;
    EXPECT_EQ(ChangeCodeText(33), "STACKY + SQUARE");
    EXPECT_EQ(ChangeCodeText(0), "TIPARC + NORMAL");
    EXPECT_EQ(ChangeCodeText(-1), "");

    CToleranceSection s;
    // The LE and TE codes are stored in separate fields, so clearing one leaves the other.
    ApplyTolMethodText(s, "LE_CHANGE", "STACKY + SQUARE");
    ApplyTolMethodText(s, "TE_CHANGE", "ENDX + XWIDTH");
    EXPECT_EQ(s.m_leChangeCode, 33);
    EXPECT_EQ(s.m_teChangeCode, 41);
    ApplyTolMethodText(s, "LE_CHANGE", "");
    EXPECT_EQ(s.m_leChangeCode, -1);
    EXPECT_EQ(s.m_teChangeCode, 41);
}

TEST(TolSectionSteps, StoringParameters)
{
    struct Case {
        const char* why;
        const char* keyword;
        TolEditTexts texts;
        std::function<void(const CToleranceSection&)> check;
        bool markAfter;  // the keyword's inherit mark, set before the store
        // The edit refused for a number with a tail. The default value means nothing was refused.
        TolRefusedEdit refused = {};
    } cases[] = {
        {"a typed offset", "LE_OFFSET", Values("0.5"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 0.5); }, false},
        {"unreadable", "LE_OFFSET", Values("abc"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 7.0); }, true},
        {"nan counts as unreadable", "LE_OFFSET", Values("nan"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 7.0); }, true},
        {"inf counts as unreadable", "LE_OFFSET", Values("-inf"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 7.0); }, true},
        // A number with a tail is refused, never read as its leading digits.
        {"a unit after the number", "LE_OFFSET", Values(" 1.5mm"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 7.0); }, true, {1110, false}},
        {"a decimal comma", "LE_OFFSET", Values("0,05"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leOffset[0], 7.0); }, true, {1110, false}},
        {"a decimal point in a point number", "LE_POINTS", Values("3", "12.5"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_lePoints[0], (CToleranceSection::PointPair{7, 7})); },
         true, {1112, true}},
        {"one of three with a tail stores none", "MINSTOCKDIST", Values("0.1", "0.2", "0.3 0.4"),
         [](const CToleranceSection& s) {
             EXPECT_EQ(s.m_minStockDist, (std::array<double, 3>{7, 7, 7}));
         },
         true, {1113, false}},
        {"one of a pair", "GAGE_OFFSETS", Values("1.5", ""),
         [](const CToleranceSection& s) {
             EXPECT_EQ(s.m_gageOffsets[0], 1.5);
             EXPECT_EQ(s.m_gageOffsets[1], 7.0);
         },
         true},
        {"both of a pair", "LE_VARTOL", Values("1", "2"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_leVarTol, (CToleranceSection::ValuePair{1, 2})); }, false},
        {"point pair", "TE_POINTS2", Values("12", "40"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_tePoints[1], (CToleranceSection::PointPair{12, 40})); },
         false},
        {"point number beyond an int", "LE_POINTS", Values("3", "3000000000"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_lePoints[0], (CToleranceSection::PointPair{3, 7})); },
         true},
        {"two of three", "MINSTOCKDIST", Values("0.1", "0.2", "x"),
         [](const CToleranceSection& s) {
             EXPECT_EQ(s.m_minStockDist, (std::array<double, 3>{0.1, 0.2, 7}));
         },
         true},
        {"all three", "MINSTOCKDIST", Values("0.1", "0.2", "0.3"),
         [](const CToleranceSection& s) {
             EXPECT_EQ(s.m_minStockDist, (std::array<double, 3>{0.1, 0.2, 0.3}));
         },
         false},
        {"lower case words with a comma", "EXCLUDE3", Values("cv, te"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_exclude[2], 9); }, false},
        {"every word", "EXCLUDE3", Values("TE,LE CC,cv"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_exclude[2], 15); }, false},
        {"only the first four words count", "EXCLUDE3", Values("CV CV CV CV TE"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_exclude[2], 1); }, false},
        {"no word keeps the bits", "EXCLUDE3", Values(" , "),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_exclude[2], 7); }, true},
        {"unknown words clear the bits, the mark stays", "EXCLUDE3", Values("XX"),
         [](const CToleranceSection& s) { EXPECT_EQ(s.m_exclude[2], 0); }, true},
        {"file-level keyword stores nothing", "ROOTANG", Values("5"), [](const CToleranceSection&) {}, true},
    };
    // Every case starts with 7 in the fields under test and the keyword's mark set. A kept 7 shows
    // that nothing was stored there. The mark clears only when every value reads, as the pair and
    // three-value cases with one bad text show. A refusal stores none of the values. An exclusion
    // text with no word keeps the bits, while unknown words clear them but keep the mark.
    for (const Case& c : cases) {
        CToleranceSection s;
        s.m_leOffset[0] = 7;
        s.m_gageOffsets = {7, 7};
        s.m_lePoints[0] = {7, 7};
        s.m_minStockDist = {7, 7, 7};
        s.m_exclude[2] = 7;
        Mark(s, c.keyword) = true;
        const TolRefusedEdit refused = StoreTolKeyword(s, c.keyword, c.texts);
        SCOPED_TRACE(c.why);
        c.check(s);
        EXPECT_EQ(Mark(s, c.keyword), c.markAfter);
        EXPECT_EQ(refused.id, c.refused.id);
        EXPECT_EQ(refused.whole, c.refused.whole);
    }

    // Shown again: "CV TE".
    CToleranceSection s;
    StoreTolKeyword(s, "EXCLUDE3", Values("cv, te"));
    EXPECT_EQ(DisplayTolKeyword(s, "EXCLUDE3", true).texts.values[0], "CV TE");
}

TEST(TolSectionSteps, StoringCharacteristics)
{
    const double unset = ToleranceRecord::kUnset;
    struct Case {
        const char* why;
        bool inherited;  // before the store; the record has type 2 before
        TolEditTexts texts;
        int type;
        bool inheritedAfter;
        double minus, plus, lower, upper, nominal;
        int refused = 0;  // the edit refused for a number with a tail
    } cases[] = {
        {"lower tolerance alone", false, Tolerance(0, "0.002", ""), 0, false, 0.002, unset, 10, 20, unset},
        {"upper tolerance alone", true, Tolerance(0, "", "0.004"), 0, false, unset, 0.004, 10, 20, unset},
        {"limits", false, Tolerance(1, "1", "2"), 1, false, -1, 1, 1, 2, unset},
        {"limits and nominal", false, Tolerance(1, "1", "2", "1.5"), 3, false, -1, 1, 1, 2, 1.5},
        {"tolerances and nominal", false, Tolerance(0, "-0.1", "0.1", "3"), 2, false, -0.1, 0.1, 10, 20, 3},
        {"no radio counts as tolerances", false, Tolerance(-1, "-0.1", "0.1"), 0, false, -0.1, 0.1, 10, 20, unset},
        {"a nominal alone sets nothing", false, Tolerance(0, "", "", "3"), -1, false, -1, 1, 10, 20, 5},
        {"both cleared: disabled", false, Tolerance(0, "", ""), -1, false, -1, 1, 10, 20, 5},
        {"nan is no value", false, Tolerance(0, "nan", "inf"), -1, false, -1, 1, 10, 20, 5},
        {"inheriting and empty: unchanged", true, Tolerance(0, "", ""), 2, true, -1, 1, 10, 20, 5},
        {"inherited texts shown: unchanged", true, Tolerance(0, Inherited(), Inherited(), Inherited()), 2, true, -1, 1,
         10, 20, 5},
        // A tolerance typed 0,05 was stored as 0: now nothing of the record changes.
        {"a decimal comma", false, Tolerance(0, "-0.05", "0,05"), 2, false, -1, 1, 10, 20, 5, 1107},
        {"a nominal with a unit", false, Tolerance(1, "1", "2", "1.5mm"), 2, false, -1, 1, 10, 20, 5, 1020},
    };
    // The record starts with type 2 and distinct values in every field, and saved type -1, so each
    // field shows whether the store wrote it. Tolerances leave the limits alone and limits leave
    // the tolerances. An empty side becomes unset, and a type without a nominal unsets it. A typed
    // value ends inheriting. A nominal alone, two empty edits, or nan and inf give type -1 with
    // the values kept. A refusal changes nothing.
    for (const Case& c : cases) {
        CToleranceSection s;
        ToleranceRecord& r = Rec(s, "CHORD");
        r.m_type = 2;
        r.m_savedType = -1;
        r.m_inherited = c.inherited;
        r.m_minusTol = -1;
        r.m_plusTol = 1;
        r.m_lowerLimit = 10;
        r.m_upperLimit = 20;
        r.m_nominal = 5;
        const TolRefusedEdit refused = StoreTolKeyword(s, "CHORD", c.texts);
        SCOPED_TRACE(c.why);
        EXPECT_EQ(refused.id, c.refused);
        // Characteristics never report a whole refusal in these cases.
        EXPECT_FALSE(refused.whole);
        EXPECT_EQ(r.m_type, c.type);
        EXPECT_EQ(r.m_savedType, c.refused ? -1 : c.type);  // the saved type follows a stored type
        EXPECT_EQ(r.m_inherited, c.inheritedAfter);
        EXPECT_EQ(r.m_minusTol, c.minus);
        EXPECT_EQ(r.m_plusTol, c.plus);
        EXPECT_EQ(r.m_lowerLimit, c.lower);
        EXPECT_EQ(r.m_upperLimit, c.upper);
        EXPECT_EQ(r.m_nominal, c.nominal);
    }
}

TEST(TolSectionSteps, ShowingAndStoringBackChangesNothing)
{
    // Every store step reads what the previous display wrote: a keyword shown and left
    // untouched must keep its values, its type and its marks.
    CToleranceSection s;
    s.m_leOffset[0] = 0.25;
    Mark(s, "LE_OFFSET2") = true;
    s.m_leOffset[1] = 0.5;
    s.m_lePoints[0] = {3, 9};
    s.m_exclude[0] = 6;
    s.m_minStockDist = {0.5, 0.25, 0.125};
    Rec(s, "CHORD") = ToleranceRecord();
    Rec(s, "CHORD").m_type = 3;
    Rec(s, "CHORD").m_inherited = false;
    Rec(s, "CHORD").m_lowerLimit = 1;
    Rec(s, "CHORD").m_upperLimit = 2;
    Rec(s, "CHORD").m_nominal = 1.5;
    Rec(s, "BOWX").m_type = 0;  // inheriting
    Rec(s, "BOWX").m_savedType = 0;
    Rec(s, "LETHCK").m_type = -1;
    Rec(s, "LETHCK").m_inherited = false;
    for (bool model : {true, false}) {
        for (const char* k : {"LE_OFFSET", "LE_OFFSET2", "LE_POINTS", "EXCLUDE1", "MINSTOCKDIST", "CHORD", "BOWX",
                              "LETHCK", "MAXTHK"}) {
            // Each keyword is shown and stored back on its own copy, once as a model section and
            // once as the default. MAXTHK is left fresh.
            CToleranceSection copy = s;
            StoreTolKeyword(copy, k, DisplayTolKeyword(copy, k, model).texts);
            EXPECT_EQ(copy.m_leOffset, s.m_leOffset) << k;
            EXPECT_EQ(copy.m_paramInherited, s.m_paramInherited) << k;
            EXPECT_EQ(copy.m_lePoints, s.m_lePoints) << k;
            EXPECT_EQ(copy.m_exclude, s.m_exclude) << k;
            EXPECT_EQ(copy.m_minStockDist, s.m_minStockDist) << k;
            for (int code = 0; code < kCharacteristicCount; ++code) {
                const ToleranceRecord& a = copy.m_tolerances[size_t(code)];
                const ToleranceRecord& b = s.m_tolerances[size_t(code)];
                EXPECT_EQ(a.m_type, b.m_type) << k << " " << code;
                EXPECT_EQ(a.m_inherited, b.m_inherited) << k << " " << code;
                EXPECT_EQ(a.m_lowerLimit, b.m_lowerLimit) << k << " " << code;
                EXPECT_EQ(a.m_nominal, b.m_nominal) << k << " " << code;
            }
        }
    }
}

TEST(TolSectionSteps, InheritButton)
{
    CToleranceSection def;
    Rec(def, "CHORD").m_type = 1;
    Rec(def, "LETHCK").m_type = 2;

    CToleranceSection s;
    // A parameter's mark toggles.
    InheritTolKeyword(s, "LE_OFFSET", def);
    EXPECT_TRUE(Mark(s, "LE_OFFSET"));
    InheritTolKeyword(s, "LE_OFFSET", def);
    EXPECT_FALSE(Mark(s, "LE_OFFSET"));

    // Disabled (own, not inheriting): takes the default's type and inherits.
    ToleranceRecord& chord = Rec(s, "CHORD");
    chord.m_type = -1;
    chord.m_inherited = false;
    chord.m_savedInherited = false;
    // A disabled record of its own takes the default's type 1 and inherits. Both saved fields
    // follow, so a later 1117 restores this state.
    InheritTolKeyword(s, "CHORD", def);
    EXPECT_EQ(chord.m_type, 1);
    EXPECT_EQ(chord.m_savedType, 1);
    EXPECT_TRUE(chord.m_inherited);
    EXPECT_TRUE(chord.m_savedInherited);
    EXPECT_EQ(DisplayTolKeyword(s, "CHORD", true).texts.first, Inherited());

    // Its own tolerance stays its own.
    ToleranceRecord& lethck = Rec(s, "LETHCK");
    lethck.m_type = 0;
    lethck.m_savedType = 0;
    lethck.m_inherited = false;
    lethck.m_savedInherited = true;
    // A record with its own type 0 keeps its type and stays its own. The saved inherit flag is set
    // to false to match.
    InheritTolKeyword(s, "LETHCK", def);
    EXPECT_EQ(lethck.m_type, 0);
    EXPECT_FALSE(lethck.m_inherited);
    EXPECT_FALSE(lethck.m_savedInherited);
}

TEST(TolSectionSteps, DisableButtonSavesAndRestores)
{
    CToleranceSection s;
    ToleranceRecord& r = Rec(s, "CHORD");
    r.m_type = 2;
    r.m_savedType = 2;
    r.m_inherited = true;
    // Disabling keeps the saved type 2, clears inheriting and saves the inherit flag, so the
    // second call restores both.
    ToggleTolCharacteristic(s, "CHORD");
    EXPECT_EQ(r.m_type, -1);
    EXPECT_EQ(r.m_savedType, 2);
    EXPECT_FALSE(r.m_inherited);
    EXPECT_TRUE(r.m_savedInherited);
    ToggleTolCharacteristic(s, "CHORD");
    EXPECT_EQ(r.m_type, 2);
    EXPECT_TRUE(r.m_inherited);

    // After a store step the saved type is -1 as well: it stays disabled.
    ToggleTolCharacteristic(s, "CHORD");
    StoreTolKeyword(s, "CHORD", DisplayTolKeyword(s, "CHORD", true).texts);
    ToggleTolCharacteristic(s, "CHORD");
    EXPECT_EQ(r.m_type, -1);

    // Parameters are not touched.
    CToleranceSection p;
    // A parameter's mark stays false and nothing of it changes.
    ToggleTolCharacteristic(p, "LE_OFFSET");
    EXPECT_FALSE(Mark(p, "LE_OFFSET"));
}

}  // namespace tol_section_steps_test
