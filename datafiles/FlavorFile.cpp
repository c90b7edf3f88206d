/*
 * Reads and writes a flavor file, a list of keyword lines that configure up to kBestFitCount
 * best-fit set-ups, output options, per-characteristic settings and a calculation list. The
 * constructor takes defaults from the settings and calls Read when the base parser reports the
 * file open. Read sends each line to ReadCalcList, ReadBestFit, ReadCharacteristic, ReadOption or
 * an inline branch, all sharing one ReadState that tracks the current set-up and which set-ups
 * were defined and used. FinishRead then warns and fills legacy defaults. Errors live in
 * m_errorText and m_errorId: Fail overwrites them, FailOnce keeps the first, and a Stop result
 * ends the read. Write emits the same keywords in an order Read accepts.
 */
#include "datafiles/FlavorFile.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// One accepted word and the value it selects; LookUpWord scans a list of these in order.
struct WordValue {
    const char* word;
    int value;
};

// Splits off the first word of a value, upper-cased; rest keeps its case.
bool FirstWord(const std::string& value, std::string& word, std::string& rest)
{
    // Works on a copy, so value is handed on unchanged whatever SplitKeyword does with its
    // argument.
    std::string copy = value;
    return CParserFile::SplitKeyword(copy, word, rest);
}

// "%u": white space, an optional sign, digits; a negative number wraps and an
// overflowing one saturates, as the run-time library's scan does. A number
// written with a tail ("3,5", "3mm") is refused whole.
NumberScan ScanUnsigned(std::string_view text, unsigned int& value)
{
    size_t p = 0;
    while (p < text.size() && IsSpaceChar(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    // Without a digit after the optional sign the result is kNone: an empty or blank value, a lone
    // "-", or a word. The output is then left untouched.
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return NumberScan::kNone;
    uint64_t v = 0;
    bool overflow = false;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(text[p] - '0');
        // Tests before multiplying so v * 10 + digit never passes UINT64_MAX. After an overflow
        // the remaining digits are still consumed, so the tail test below looks at what follows
        // the number.
        if (v > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            v = v * 10 + digit;
    }
    // "3mm" stops on 'm' and is refused. "3 mm" stops on the space and yields 3, with the rest
    // ignored.
    if (p < text.size() && !IsSpaceChar(text[p]))
        return NumberScan::kTail;
    // The 64-bit result is cut to unsigned int. A saturated value becomes all ones, and "-1" gives
    // 2^64 - 1, so it also reads as the largest unsigned int.
    if (overflow)
        v = UINT64_MAX;
    else if (negative)
        v = 0 - v;
    value = static_cast<unsigned int>(v);
    return NumberScan::kWhole;
}

// The first word of a text: the number a value error names.
std::string FirstToken(std::string_view text)
{
    // Only the first word of the bad text goes into the message, so it quotes "3,5" and not the
    // rest of the line.
    CTextScanner scanner(text);
    std::string word;
    scanner.NextWord(word);
    return word;
}

// Zone words of a BESTFIT line are searched as written, anywhere in its text.
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Both stations lie strictly inside 0..100 and rise. 5 95 passes; 50 50 and 0 100 fail, and 0 100
// is written as OFFSETS instead.
bool IsValidOffsetPair(int a, int b) { return 0 < a && a < b && b < 100; }

// The set-up index of "BESTFIT1" ... "BESTFIT10" (whole words only), else -1.
int NumberedBestFit(const std::string& keyword, int count)
{
    // A cheap reject comes first, then an exact match against each formatted name. "BESTFIT3"
    // gives 2, while "BESTFIT03" and numbers above count give -1 and fall through to the
    // unknown-keyword path.
    if (!keyword.starts_with("BESTFIT"))
        return -1;
    for (int k = 1; k <= count; ++k)
        if (keyword == FormatText("BESTFIT%d", k))
            return k - 1;
    return -1;
}

// Where the option's first word selects its value.
bool LookUpWord(std::initializer_list<WordValue> words, const std::string& word, int& value)
{
    // The first matching entry wins. When nothing matches, value is left alone, so every caller
    // sets the default before the call.
    for (const WordValue& w : words) {
        if (word == w.word) {
            value = w.value;
            return true;
        }
    }
    return false;
}

}  // namespace

// Bookkeeping for one read, shared by Read, ReadCalcList, ReadCharacteristic and FinishRead.
// defined and used are indexed by set-up 0..kBestFitCount-1.
struct CFlavorFile::ReadState {
    int setup = 0;               // the set-up the set-up lines apply to
    bool numberedSetups = false;  // a BESTFIT1 ... BESTFIT10 line occurred
    std::array<bool, kBestFitCount> defined{};
    std::array<bool, kBestFitCount> used{};
    int errorCount = 0;           // names in calculation lists that are no characteristics
};

CFlavorFile::CFlavorFile(const std::string& path, const std::string& defaultDir)
    : CParserFile(path, defaultDir, "FLV")
{
    // Only set-up 0 gets LSQ before reading; a BESTFIT or BESTFIT1 line replaces it.
    m_bestFits[0].algorithm = ALG_LSQ;
    // -1 marks an empty slot of the calculation list.
    m_calcList.fill(-1);
    m_options.fill(0);
    // Auto-print and plot-edges start on; every other option starts at 0 until a line sets it.
    // WriteOption leaves out values that equal these starts.
    m_options[OPT_AUTOPRINT] = 1;
    m_options[OPT_PLOTEDGES] = 1;
    // The settings give the defaults; a value in the file overrides them.
    m_compensationMethod = GetSettingInt("Sorvi", "CompensationMethod", 0);
    m_filterSpacing = GetSettingInt("Sorvi", "FilterSpacing", 3);
    m_resortEnds = GetSettingInt("Sorvi", "ResortEnds", 1);
    m_removeSquare = GetSettingInt("Sorvi", "RemoveSquare", 0);

    // When the base class did not open the file, no read takes place and ok stays true, so
    // m_readStopped stays false and nothing is shown here.
    bool ok = true;
    if (IsOK())
        ok = Read();
    // A read also counts as stopped when it ran to the end but the calculation list named unknown
    // characteristics.
    m_readStopped = !ok;
    if (!ok && !m_errorText.empty())
        GetMessageSink().ShowMessage(m_errorId, m_errorText, MessageKind::Error);
    // The file is closed whether the read succeeded or not.
    if (m_file.IsOpen())
        m_file.Close();
}

CFlavorFile::~CFlavorFile() = default;

// The message carries the path, the current line count and the argument. It replaces any earlier
// message, and Stop makes Read return false.
CFlavorFile::LineResult CFlavorFile::Fail(int id, std::string_view argument)
{
    m_errorText = FormatMessage(id, {m_path, FormatText("%d", m_lineCount), argument});
    m_errorId = id;
    return LineResult::Stop;
}

// Quotes the keyword and the first word of the bad value. ReadInt drops the returned Stop and
// returns false instead, which Read turns into a stopped read.
CFlavorFile::LineResult CFlavorFile::FailValue(const std::string& keyword, std::string_view value, bool wholeNumber)
{
    // A count or switch asks for a whole number; advising a decimal point there would mislead.
    const int id = wholeNumber ? 11113 : 11000;
    m_errorText = FormatMessage(id, {m_path, FormatText("%d", m_lineCount), keyword, FirstToken(value)});
    m_errorId = id;
    return LineResult::Stop;
}

// kTail is an error and returns false. kWhole stores the number. A word (kNone on a non-empty
// value) stores notANumber, and an empty value leaves the field as it was. For example,
// "RESORTENDS ON" gives 1 and a bare "REPORTFIT" keeps its previous value.
bool CFlavorFile::ReadInt(const std::string& keyword, const std::string& value, int notANumber, int& field)
{
    int n = 0;
    const NumberScan scan = ScanWholeInt(value, n);
    if (scan == NumberScan::kTail) {
        FailValue(keyword, value, true);
        return false;
    }
    if (scan == NumberScan::kWhole)
        field = n;
    else if (!value.empty())
        field = notANumber;
    return true;
}

// Once a message is pending, later errors are dropped and the read goes on, so the first problem
// is the one reported.
CFlavorFile::LineResult CFlavorFile::FailOnce(int id, std::string_view argument)
{
    if (!m_errorText.empty())
        return LineResult::Continue;
    return Fail(id, argument);
}

bool CFlavorFile::Read()
{
    ReadState state;
    std::string keyword, value;
    // A number written with a tail stops the read, as every other error does; the
    // keywords read here take whole numbers.
    const auto stopAt = [&](std::string_view text) {
        FailValue(keyword, text, true);
        return false;
    };
    // Each pass handles one keyword line. CALCS additionally consumes its own following lines
    // inside ReadCalcList.
    while (ReadKeywordLine(keyword, value)) {
        LineResult result = LineResult::Continue;
        if (keyword == "CALCS") {
            result = ReadCalcList(value, state);
        } else if (keyword == "FORGED" || keyword == "SWINGARC" || keyword == "MCLPOINT" ||
                   keyword == "PICKUPSIDE") {
            // Words of older flavors, no longer used.
        } else if (keyword == "BESTFIT") {
            // A plain BESTFIT always means set-up 0, and the set-up lines after it (MAXITERS,
            // WEIGHTS, NOROTATE, ...) apply to it.
            state.setup = 0;
            state.defined[0] = true;
            result = ReadBestFit(0, value);
        } else if (const int setup = NumberedBestFit(keyword, kBestFitCount); setup >= 0) {
            state.setup = setup;
            state.numberedSetups = true;
            state.defined[setup] = true;
            result = ReadBestFit(setup, value);
        } else if (keyword == "MAXITERS") {
            int n = 0;
            const NumberScan scan = ScanWholeInt(value, n);
            if (scan == NumberScan::kTail)
                return stopAt(value);
            // A missing or non-numeric value, or one below 1, becomes 3, and anything above 30 is
            // cut to 30. For example, "MAXITERS 0" gives 3 and "MAXITERS 50" gives 30.
            if (scan == NumberScan::kNone || n < 1)
                n = 3;
            m_bestFits[state.setup].maxIters = n > 30 ? 30 : n;
        } else if (keyword == "WEIGHTS") {
            // Fills the set-up's weights in order from the line. A missing or non-numeric entry
            // ends the scan and keeps the remaining weights, so "WEIGHTS 2 3" changes only the
            // first two.
            CTextScanner scanner(value);
            auto weights = m_bestFits[state.setup].weights;
            for (int& weight : weights) {
                const NumberScan scan = scanner.NextWholeInt(weight);
                if (scan == NumberScan::kTail)
                    return stopAt(scanner.Rest());
                if (scan == NumberScan::kNone)
                    break;
            }
            // Stored only after the whole scan, so a tail error leaves the set-up's weights as
            // they were.
            m_bestFits[state.setup].weights = weights;
        } else if (keyword == "NOTRANSLATE") {
            // Set on the current set-up. ReadBestFit clears both flags, so these lines must follow
            // their BESTFIT line, as Write places them.
            m_bestFits[state.setup].noTranslate = 1;
        } else if (keyword == "NOROTATE") {
            m_bestFits[state.setup].noRotate = 1;
        } else if (keyword == "SUMMARY") {
            // A value with no number leaves m_summary as it was. A negative one wraps, for example
            // "-1" to the largest unsigned int.
            if (ScanUnsigned(value, m_summary) == NumberScan::kTail)
                return stopAt(value);
        } else if (keyword == "USENOMINALS") {
            // A word such as "ON" switches nominals on (1); for REPORTFIT a word means 0.
            if (!ReadInt(keyword, value, 1, m_bestFits[state.setup].useNominals))
                return false;
        } else if (keyword == "REPORTFIT") {
            if (!ReadInt(keyword, value, 0, m_bestFits[state.setup].resultMode))
                return false;
        } else if (keyword == "FROMSTACK") {
            m_fromStack = 1;
        } else if (keyword == "XYZBESTFIT") {
            m_xyzBestFit = 1;
        } else if (keyword == "STOCKMINMAX") {
            m_stockMinMax = 1;
        } else if (keyword == "BESTFITAVGFIND") {
            // On unless the value turns it off: the writer's "BESTFITAVGFIND 0".
            int on = 1;
            const NumberScan scan = ScanWholeInt(value, on);
            if (scan == NumberScan::kTail)
                return stopAt(value);
            // The value is upper-cased before comparing. "0", "OFF" and "off" turn it off; a bare
            // keyword, "1", "2" or "ON" leaves it on.
            m_bestFitAvgFind = (scan == NumberScan::kWhole && on == 0) || ToUpper(Trim(value)) == "OFF" ? 0 : 1;
        } else if (keyword == "BESTFITAVGOUT") {
            m_bestFitAvgOut = 1;
        } else if (keyword == "CALCCMM") {
            m_calcCmm = 1;
        } else if (keyword == "XYZFORMAT" || keyword == "STOCKPLOT" || keyword == "COMPENSATIONMETHOD" ||
                   keyword == "RESORTENDS" || keyword == "REMOVESQUARE") {
            // Binds a reference to the one member the keyword names, so a single ReadInt call
            // serves all five keywords.
            int& field = keyword == "XYZFORMAT"            ? m_xyzFormat
                         : keyword == "STOCKPLOT"          ? m_stockPlot
                         : keyword == "COMPENSATIONMETHOD" ? m_compensationMethod
                         : keyword == "RESORTENDS"         ? m_resortEnds
                                                           : m_removeSquare;
            // Only RESORTENDS takes a word as "on" (1); for the other four a word means 0.
            const int notANumber = keyword == "RESORTENDS" ? 1 : 0;
            if (!ReadInt(keyword, value, notANumber, field))
                return false;
        } else if (keyword == "FILTERSPACING") {
            // An unsigned scan, so "-1" wraps before the cast to int. A word gives 3, and an empty
            // value keeps the settings default taken in the constructor.
            unsigned int n = 0;
            const NumberScan scan = ScanUnsigned(value, n);
            if (scan == NumberScan::kTail)
                return stopAt(value);
            if (scan == NumberScan::kWhole)
                m_filterSpacing = static_cast<int>(n);
            else if (!value.empty())
                m_filterSpacing = 3;
        } else {
            // Other keywords are looked up in the keyword tables, as characteristics or output
            // options. An unknown keyword stops the read with 10138 unless a message is already
            // pending.
            int index = 0, group = 0;
            const bool known = FindKeyword(keyword, index, group);
            if (known && group == KEYWORD_CHARACTERISTIC)
                result = ReadCharacteristic(index, value, state);
            else if (known && group == KEYWORD_OUTPUT_OPTION)
                result = ReadOption(index, value);
            else
                result = FailOnce(10138, keyword);
        }
        // A Stop from any reader ends the read at once, and FinishRead is then skipped.
        if (result == LineResult::Stop)
            return false;
    }
    // FinishRead runs only after the whole file. The read then fails if any calculation-list names
    // were unknown, even though every line was read.
    FinishRead(state);
    return state.errorCount == 0;
}

CFlavorFile::LineResult CFlavorFile::ReadCalcList(const std::string& value, ReadState& state)
{
    // The count must be a whole number. The next n lines are then consumed here as list entries,
    // so the main loop never sees them.
    int n = 0;
    if (ScanWholeInt(value, n) != NumberScan::kWhole)
        return Fail(10052);
    // The writer counts the PTREPORT line, so a full list with it is 93 lines long.
    if (n > kCodeCount + 1)
        return Fail(10144);
    // Cleared first, so a second CALCS line replaces the list instead of adding to it.
    m_calcList.fill(-1);
    m_calcCount = 0;
    for (int line = 0; line < n; ++line) {
        std::string keyword, rest;
        // The file ends before n entries were read.
        if (!ReadKeywordLine(keyword, rest)) {
            return Fail(10157);
        }
        int index = 0, group = 0;
        if (FindKeyword(keyword, index, group) && group == KEYWORD_CHARACTERISTIC) {
            // n may be kCodeCount + 1, so a list of that many characteristics without PTREPORT
            // would pass m_calcList's end here.
            if (m_calcCount == kCodeCount)
                return Fail(10144);
            m_calcList[m_calcCount++] = index;
        } else if (keyword == "PTREPORT") {
            // PTREPORT sets a flag and takes no slot. A characteristic named twice takes two
            // slots.
            m_pointReport = true;
        } else {
            // Unknown names do not stop the list. The first builds the message and later ones are
            // appended, as in "…A, (B), (C)". errorCount makes Read return false, and the message
            // replaces any pending one.
            if (state.errorCount == 0) {
                m_errorText = FormatMessage(10053, {m_path, FormatText("%d", m_lineCount), keyword});
                m_errorId = 10053;
            } else {
                m_errorText += ", (" + keyword + ")";
            }
            ++state.errorCount;
        }
    }
    return LineResult::Continue;
}

CFlavorFile::LineResult CFlavorFile::ReadBestFit(int setup, const std::string& value)
{
    std::string algorithm, args;
    // An empty BESTFIT value has no algorithm word.
    if (!FirstWord(value, algorithm, args))
        return Fail(10049);
    FlavorBestFit& fit = m_bestFits[setup];
    // Each BESTFIT line restarts its set-up from these values. Fields not set here keep their
    // earlier values unless the chosen algorithm sets them below.
    fit.offset1 = 5;
    fit.offset2 = 95;
    fit.zones = {0, 0, 0, 0};
    fit.weights = {1, 1, 1, 1};
    fit.noTranslate = 0;
    fit.noRotate = 0;

    // Marks each zone whose word appears anywhere in args, matched as written. With allWhenNone,
    // no word means all four. For example, "LSQ LE TE" gives CV, CC, LE, TE = 0, 0, 1, 1 and "LSQ"
    // gives all ones, while MINMAX with no word keeps none.
    const auto zonesFromText = [&](bool allWhenNone) {
        static const char* const words[] = {"CV", "CC", "LE", "TE"};
        bool any = false;
        for (int z = 0; z < 4; ++z) {
            if (Contains(args, words[z])) {
                fit.zones[z] = 1;
                any = true;
            }
        }
        if (!any && allWhenNone)
            fit.zones = {1, 1, 1, 1};
    };
    // Sets the algorithm and its default iteration count, and clears useNominals and resultMode.
    // Their lines must therefore come after the BESTFIT line.
    const auto iterative = [&](int code, int maxIters) {
        fit.algorithm = code;
        fit.maxIters = maxIters;
        fit.useNominals = 0;
        fit.resultMode = 0;
    };
    // The stations of the two-point fits: "a b" (0 < a < b < 100) or "OFFSETS" (0 and
    // 100); the forge fit's angle follows either.
    const auto offsets = [&](bool withForge) {
        // First tries the numeric form, "a b", followed by a forge value when withForge is set.
        CTextScanner scanner(args);
        int a = 0, b = 0;
        double r = 0.0;
        // A number with a tail ("95,5") is no number: the line is then no offset pair.
        if (scanner.NextWholeInt(a) == NumberScan::kWhole && scanner.NextWholeInt(b) == NumberScan::kWhole &&
            (!withForge || scanner.NextWholeDouble(r) == NumberScan::kWhole)) {
            if (withForge)
                fit.forge = r;
            // Only a fully numeric form reaches this test. "2POINT 5 95" passes; "2POINT 0 100"
            // fails with 10043.
            if (!IsValidOffsetPair(a, b))
                return Fail(10043);
            fit.offset1 = a;
            fit.offset2 = b;
            return LineResult::Continue;
        }
        // Otherwise the first word, upper-cased by FirstWord, must be OFFSETS. The forge form also
        // needs a whole number after it, as in "2POINT_FORGE OFFSETS 1.5".
        std::string word, rest;
        if (!FirstWord(args, word, rest) || word != "OFFSETS" ||
            (withForge && ScanWholeDouble(rest, r) != NumberScan::kWhole))
            return Fail(10045);
        if (withForge)
            fit.forge = r;
        fit.offset1 = 0;
        fit.offset2 = 100;
        return LineResult::Continue;
    };
    // With no arguments the stations stay at the 5 and 95 set above.
    const auto twoPoint = [&](int code) {
        fit.algorithm = code;
        if (args.empty())
            return LineResult::Continue;
        return offsets(false);
    };

    if (algorithm == "NONE") {
        fit.algorithm = ALG_NONE;
    } else if (algorithm == "LSQ" || algorithm == "CLSQ") {
        zonesFromText(true);
        iterative(algorithm == "LSQ" ? ALG_LSQ : ALG_CLSQ, 10);
    } else if (algorithm == "2POINT") {
        return twoPoint(ALG_2POINT);
    } else if (algorithm == "2POINT_TAIL") {
        return twoPoint(ALG_2POINT_TAIL);
    } else if (algorithm == "VECTOR") {
        zonesFromText(true);
        iterative(ALG_VECTOR, 2);
    } else if (algorithm == "DAVUREZOZ") {
        // Looks at no more than the first two words, upper-cased. The flags are only ever set
        // here, never cleared.
        iterative(ALG_DAVUREZOZ, 3);
        std::string word;
        CTextScanner scanner(args);
        for (int i = 0; i < 2 && scanner.NextWord(word); ++i) {
            word = ToUpper(word);
            if (word == "VECTORFIT")
                fit.vectorFit = 1;
            else if (word == "ROOTTIP")
                fit.rootTip = 1;
        }
    } else if (algorithm == "LEARC") {
        // Takes CV and CC from the text, or both when neither is named. LE is always on and TE
        // always off, so "LEARC CC" gives 0, 1, 1, 0.
        fit.zones[ZONE_CV] = Contains(args, "CV") ? 1 : 0;
        fit.zones[ZONE_CC] = Contains(args, "CC") ? 1 : 0;
        if (!fit.zones[ZONE_CV] && !fit.zones[ZONE_CC])
            fit.zones[ZONE_CV] = fit.zones[ZONE_CC] = 1;
        fit.zones[ZONE_LE] = 1;
        fit.zones[ZONE_TE] = 0;
        iterative(ALG_LEARC, 5);
    } else if (algorithm == "PELZAN") {
        // Exactly one side is chosen: CV when named, else CC. A bare "PELZAN" fits CC.
        if (Contains(args, "CV"))
            fit.zones[ZONE_CV] = 1;
        else
            fit.zones[ZONE_CC] = 1;
        iterative(ALG_PELZAN, 3);
    } else if (algorithm == "MINMAX") {
        zonesFromText(false);
        iterative(ALG_MINMAX, 3);
    } else if (algorithm == "2POINT_FORGE") {
        // Without arguments the forge angle is 0 and the stations stay at 5 and 95.
        fit.algorithm = ALG_2POINT_FORGE;
        if (args.empty()) {
            fit.forge = 0.0;
            return LineResult::Continue;
        }
        return offsets(true);
    } else if (algorithm == "CUSTOM") {
        // Only CV and CC are read, and neither may be set. CUSTOM sets no iteration defaults.
        if (Contains(args, "CV"))
            fit.zones[ZONE_CV] = 1;
        if (Contains(args, "CC"))
            fit.zones[ZONE_CC] = 1;
        fit.algorithm = ALG_CUSTOM;
    } else {
        // The message names the unrecognised algorithm word.
        return Fail(10139, algorithm);
    }
    return LineResult::Continue;
}

CFlavorFile::LineResult CFlavorFile::ReadCharacteristic(int code, const std::string& value, ReadState& state)
{
    // The first word of the value picks the field. Errors go through FailOnce, so only the first
    // is reported and a later one lets the read continue.
    const std::string& name = GetKeywordName(code, KEYWORD_CHARACTERISTIC);
    FlavorCharacteristic& calc = m_characteristics[code];
    std::string word, rest;
    if (!FirstWord(value, word, rest))
        return FailOnce(10064, name);
    // The next word goes to ApplyMethodName, which updates calc.method. Write emits one METHOD
    // line per name, so several such lines are expected.
    if (word == "METHOD") {
        std::string option, ignored;
        if (!FirstWord(rest, option, ignored))
            return FailOnce(10059, name);
        if (!ApplyMethodName(code, option, calc.method))
            return FailOnce(10130, option);
    } else if (word == "MULTIPLIER") {
        // The number must stand alone; "1,5" or "2x" is refused with 10054.
        if (ScanWholeDouble(rest, calc.multiplier) != NumberScan::kWhole)
            return FailOnce(10054, rest);
    } else if (word == "OFFSET") {
        if (ScanWholeDouble(rest, calc.offset) != NumberScan::kWhole)
            return FailOnce(10055, rest);
    } else if (word == "LABEL1") {
        // The label is kept as written after the word, case included.
        calc.label1 = rest;
    } else if (word == "LABEL2") {
        calc.label2 = rest;
    } else if (word == "USEBESTFIT") {
        int k = 0;
        if (ScanWholeInt(rest, k) != NumberScan::kWhole)
            return FailOnce(10300, rest);
        // Compared before subtracting: k - 1 of the smallest int would overflow.
        calc.bestFit = k >= 1 && k <= kBestFitCount ? k - 1 : 0;
        // Recorded for FinishRead's warning about set-ups that were used but never defined.
        state.used[calc.bestFit] = true;
    } else {
        // The result is not returned, so this line never stops the read. The message is still
        // recorded if none was pending.
        FailOnce(10050, word);
    }
    return LineResult::Continue;
}

// The first word of the value, upper-cased, picks the option's value. Each case sets its default
// before LookUpWord, so a missing or unknown word yields that default.
CFlavorFile::LineResult CFlavorFile::ReadOption(int option, const std::string& value)
{
    std::string word, rest;
    FirstWord(value, word, rest);
    int& v = m_options[option];
    switch (option) {
    // For example, "ZONEFORM MCL" gives 3 and any unlisted word gives 1.
    case OPT_ZONEFORM:
        v = 1;
        LookUpWord({{"OFF", 0}, {"NOMINAL", 2}, {"MCL", 3}}, word, v);
        break;
    case OPT_SAVEDP:
    case OPT_SAVEDPPLUS: {
        // ON and OFF are switches, as everywhere else, never a folder's name; a
        // folder may follow them. "SAVEDP OFF" keeps its folder for a later run.
        std::string& folder = option == OPT_SAVEDP ? m_databaseFolder : m_secondFolder;
        // "SAVEDP OFF data" gives 0 and keeps folder "data". "SAVEDP data" gives 1 and takes the
        // whole value as the folder. Text shorter than two characters leaves the folder unchanged.
        const bool sw = word == "ON" || word == "OFF";
        v = word == "OFF" ? 0 : 1;
        const std::string& text = sw ? rest : value;
        if (text.size() >= 2)
            folder = text;
        break;
    }
    case OPT_SAVECMM:
        v = 1;
        LookUpWord({{"OFF", 0}, {"PRINT", 2}}, word, v);
        break;
    case OPT_AUTOPRINT:
        v = 1;
        LookUpWord({{"OFF", 0}, {"OUT", 2}, {"TEMPLATE", 4}}, word, v);
        break;
    case OPT_REPORT:
        // OUT and OUTDEV both map to 3, and an unlisted word gives 0.
        v = 0;
        LookUpWord({{"NOM", 1}, {"ACT", 2}, {"OUT", 3}, {"OUTDEV", 3}, {"OUTOUT", 4}}, word, v);
        break;
    case OPT_AUTOPLOT:
        v = 1;
        LookUpWord({{"OFF", 0}, {"OUT", 2}, {"EMBEDDED", 3}, {"IMBEDDED", 3}, {"TEMPLATE", 4}}, word, v);
        break;
    case OPT_WHISKER:
        v = 1;
        LookUpWord({{"OFF", 0}, {"NOMINAL", 2}}, word, v);
        break;
    case OPT_HEADER:
    case OPT_NOTE:
        v = 1;
        // The option is switched on either way. The text is replaced only when the value has at
        // least two characters.
        if (value.size() >= 2)
            (option == OPT_HEADER ? m_headerText : m_noteText) = value;
        break;
    case OPT_COLUMNS:
        v = 0;
        LookUpWord({{"SECTIONS", 1}, {"CALCS", 2}}, word, v);
        break;
    case OPT_EXPLODE:
        v = 0;
        LookUpWord({{"ENDS", 1}, {"ALL", 2}, {"ON", 2}, {"ENDSSEP", 3}, {"ALLSEP", 4}}, word, v);
        break;
    // Reads up to two factors, and missing ones stay 1.0, so "MAGNIFY 2" gives 2 and 1. A factor
    // with a tail stops the read.
    case OPT_MAGNIFY: {
        v = 1;
        CTextScanner scanner(value);
        double factors[2] = {1.0, 1.0};
        for (double& factor : factors) {
            const NumberScan scan = scanner.NextWholeDouble(factor);
            if (scan == NumberScan::kTail)
                return FailValue(GetKeywordName(option, KEYWORD_OUTPUT_OPTION), scanner.Rest(), false);
            if (scan == NumberScan::kNone)
                break;
        }
        m_magnify1 = factors[0];
        m_magnify2 = factors[1];
        break;
    }
    case OPT_SAVEAVG:
        v = 0;
        // Cleared first, so only a DIST line leaves a file name behind.
        m_distributionFile.clear();
        LookUpWord({{"OFF", 0}, {"NOM", 1}, {"DIST", 2}}, word, v);
        if (word == "DIST")
            m_distributionFile = Trim(rest);
        break;
    case OPT_SCALE:
        v = 1;
        m_scale = -1.0;
        // Only a number with a tail is an error; an empty or word value is accepted.
        if (ScanWholeDouble(value, m_scale) == NumberScan::kTail)
            return FailValue(GetKeywordName(option, KEYWORD_OUTPUT_OPTION), value, false);
        break;
    case OPT_MCLPOINTLE:
    case OPT_MCLPOINTTE:
        v = 0;
        LookUpWord({{"TIPARC", 0}, {"STACKARC", 1}, {"STACK_X", 2}, {"STACK_Y", 3}, {"END_X", 4}, {"END_Y", 5}},
                   word, v);
        break;
    case OPT_PICKUPSIDELE:
    case OPT_PICKUPSIDETE:
        v = 0;
        LookUpWord({{"NORMAL", 0}, {"X", 1}, {"Y", 2}, {"SQUARE", 3}}, word, v);
        break;
    // Anything but OFF turns the option on, a bare keyword included.
    default:  // on/off options
        v = 1;
        LookUpWord({{"OFF", 0}}, word, v);
        break;
    }
    return LineResult::Continue;
}

void CFlavorFile::FinishRead(const ReadState& state)
{
    // A characteristic that chooses a set-up the file does not define gets the
    // set-up's defaults; the user is warned, but an earlier error is not hidden.
    int undefined = 0;
    // Starts at 1 because set-up 0 always exists. Only the last offending set-up is named, as a
    // number from 1; if index 4 was used and never defined, the warning names 5.
    for (int k = 1; k < kBestFitCount; ++k)
        if (state.used[k] && !state.defined[k])
            undefined = k + 1;
    if (undefined != 0)
        ShowMessage(10301, {m_path, FormatText("%d", undefined)}, MessageKind::Warning);

    // Flavors from before numbered set-ups fit the edges by set-ups 2 and 3.
    if (!state.numberedSetups) {
        // In a file without numbered set-ups, set-up indexes 1 and 2 become LSQ fits of LE alone
        // and TE alone. The zone order is CV, CC, LE, TE.
        for (int k = 1; k <= 2; ++k) {
            FlavorBestFit& fit = m_bestFits[k];
            fit.algorithm = ALG_LSQ;
            fit.offset1 = 5;
            fit.offset2 = 95;
            fit.zones = {0, 0, k == 1 ? 1 : 0, k == 2 ? 1 : 0};
            fit.maxIters = 10;
            fit.useNominals = 0;
            fit.resultMode = 0;
        }
        // These characteristic codes are bound to index 1 (written USEBESTFIT 2) and index 2
        // (written USEBESTFIT 3).
        for (int code : {3, 57, 58, 49})
            m_characteristics[code].bestFit = 1;
        for (int code : {4, 59, 60, 50})
            m_characteristics[code].bestFit = 2;
    }
}

// Always writes the numbered form "BESTFITk" with k = setup + 1, so a re-read file counts as
// numbered and skips FinishRead's legacy set-ups. The set-up lines follow the BESTFIT line,
// because the reader resets them on that line.
void CFlavorFile::WriteBestFit(CTextFile& file, int setup) const
{
    const FlavorBestFit& fit = m_bestFits[setup];
    const std::string label = FormatText("%d", setup + 1);
    const char* const num = label.c_str();
    // Each word carries its leading space, in the zone order the reader's word table uses.
    const auto zoneWords = [&] {
        static const char* const words[] = {" CV", " CC", " LE", " TE"};
        std::string text;
        for (int z = 0; z < 4; ++z)
            if (fit.zones[z])
                text += words[z];
        return text;
    };
    // The pair 0 and 100 must be written as OFFSETS, because the reader rejects it as numbers.
    const bool offsets = fit.offset1 == 0 && fit.offset2 == 100;
    switch (fit.algorithm) {
    case ALG_LSQ:
        FilePrintf(file, "BESTFIT%s LSQ%s\n\n", num, zoneWords().c_str());
        break;
    case ALG_CLSQ:
        FilePrintf(file, "BESTFIT%s CLSQ%s\n\n", num, zoneWords().c_str());
        break;
    case ALG_2POINT:
    case ALG_2POINT_TAIL: {
        const char* name = fit.algorithm == ALG_2POINT ? "2POINT" : "2POINT_TAIL";
        if (offsets)
            FilePrintf(file, "BESTFIT%s %s OFFSETS\n\n", num, name);
        else
            FilePrintf(file, "BESTFIT%s %s %d %d\n\n", num, name, fit.offset1, fit.offset2);
        break;
    }
    case ALG_VECTOR:
        FilePrintf(file, "BESTFIT%s VECTOR%s\n\n", num, zoneWords().c_str());
        break;
    case ALG_DAVUREZOZ: {
        std::string words;
        if (fit.vectorFit)
            words += " VECTORFIT";
        if (fit.rootTip)
            words += " ROOTTIP";
        FilePrintf(file, "BESTFIT%s DAVUREZOZ %s\n\n", num, words.c_str());
        break;
    }
    // The trailing TE has no effect on reading: LEARC's reader turns LE on and TE off whatever
    // follows.
    case ALG_LEARC:
        FilePrintf(file, "BESTFIT%s LEARC%s%s TE\n\n", num, fit.zones[ZONE_CV] ? " CV" : "",
                   fit.zones[ZONE_CC] ? " CC" : "");
        break;
    case ALG_PELZAN:
        // Writes CC unless the CV zone is set, matching the reader's choice of exactly one side.
        FilePrintf(file, "BESTFIT%s PELZAN%s\n\n", num, fit.zones[ZONE_CV] ? " CV" : " CC");
        break;
    case ALG_MINMAX:
        FilePrintf(file, "BESTFIT%s MINMAX%s\n\n", num, zoneWords().c_str());
        break;
    case ALG_2POINT_FORGE:
        if (offsets)
            FilePrintf(file, "BESTFIT%s 2POINT_FORGE OFFSETS %.4f\n\n", num, fit.forge);
        else
            FilePrintf(file, "BESTFIT%s 2POINT_FORGE %d %d %.4f\n\n", num, fit.offset1, fit.offset2,
                       fit.forge);
        break;
    case ALG_CUSTOM:
        FilePrintf(file, "BESTFIT%s CUSTOM%s%s\n\n", num, fit.zones[ZONE_CV] ? " CV" : "",
                   fit.zones[ZONE_CC] ? " CC" : "");
        break;
    default:  // NONE (and no other code is a set-up)
        FilePrintf(file, "BESTFIT%s NONE\n\n", num);
        break;
    }
    // Written for every algorithm: the reader takes them for any set-up.
    if (fit.noTranslate)
        FilePrintf(file, "NOTRANSLATE\n");
    if (fit.noRotate)
        FilePrintf(file, "NOROTATE\n");
    // Written for every set-up, so a re-read restores them after ReadBestFit's resets.
    FilePrintf(file, "MAXITERS %d\n", fit.maxIters);
    FilePrintf(file, "USENOMINALS %d\n", fit.useNominals);
    FilePrintf(file, "REPORTFIT %d\n", fit.resultMode);
    FilePrintf(file, "WEIGHTS %d %d %d %d\n", fit.weights[0], fit.weights[1], fit.weights[2], fit.weights[3]);
}

// Maps each value back to a word the reader accepts. Some values are written with words ReadOption
// does not list, such as CHORD, ON, BEST or DEV, and these read back as that option's default.
void CFlavorFile::WriteOption(CTextFile& file, int option) const
{
    const char* name = GetKeywordName(option, KEYWORD_OUTPUT_OPTION).c_str();
    const int v = m_options[option];
    const auto word = [&](const char* w) { FilePrintf(file, "%s %s\n", name, w); };
    switch (option) {
    case OPT_ZONEFORM:
        word(v == 0 ? "OFF" : v == 2 ? "NOMINAL" : v == 3 ? "MCL" : "CHORD");
        break;
    case OPT_SAVEDP:
        // When on, only the folder is written, and the reader takes the whole value as the folder
        // and turns the option on. When off with a folder, "OFF folder" keeps the folder. When off
        // without a folder, nothing is written and the option starts at 0 on reading.
        if (v != 0)
            FilePrintf(file, "%s %s\n", name, m_databaseFolder.c_str());
        else if (!m_databaseFolder.empty())
            FilePrintf(file, "%s OFF %s\n", name, m_databaseFolder.c_str());
        break;
    case OPT_SAVECMM:
        word(v == 0 ? "OFF" : v == 2 ? "PRINT" : "ON");
        break;
    case OPT_AUTOPRINT:
        word(v == 0 ? "OFF" : v == 2 ? "OUT" : v == 4 ? "TEMPLATE" : "ON");
        break;
    case OPT_REPORT:
        word(v == 1 ? "NOM" : v == 2 ? "ACT" : v == 3 ? "OUTDEV" : v == 4 ? "OUTOUT" : "DEV");
        break;
    case OPT_AUTOPLOT:
        word(v == 0 ? "OFF" : v == 2 ? "OUT" : v == 3 ? "EMBEDDED" : v == 4 ? "TEMPLATE" : "ON");
        break;
    case OPT_WHISKER:
        // Zero is left out, because options start at 0 on reading. 1 is written as OUTTOL, which
        // the reader maps to its default of 1.
        if (v == 1 || v == 2)
            word(v == 1 ? "OUTTOL" : "NOMINAL");
        break;
    case OPT_PLOTEDGES:
        // Plot-edges starts at 1 in the constructor, so only off has to be written.
        if (v == 0)
            word("OFF");
        break;
    case OPT_HEADER:
    case OPT_NOTE: {
        const std::string& text = option == OPT_HEADER ? m_headerText : m_noteText;
        if (v != 0 && !text.empty())
            FilePrintf(file, "%s %s\n", name, text.c_str());
        break;
    }
    case OPT_COLUMNS:
        word(v == 0 ? "BEST" : v == 1 ? "SECTIONS" : "CALCS");
        break;
    case OPT_EXPLODE:
        word(v == 0 ? "OFF" : v == 1 ? "ENDS" : v == 3 ? "ENDSSEP" : v == 4 ? "ALLSEP" : "ALL");
        break;
    case OPT_MAGNIFY:
        FilePrintf(file, "%s %f %f\n", name, m_magnify1, m_magnify2);
        break;
    case OPT_SAVEAVG:
        // 0 and 1 become words; any other value becomes a DIST line with the file name.
        if (v == 0 || v == 1)
            word(v == 0 ? "OFF" : "NOM");
        else
            FilePrintf(file, "%s DIST %s\n", name, m_distributionFile.c_str());
        break;
    case OPT_SCALE:
        FilePrintf(file, "%s %f\n", name, m_scale);
        break;
    case OPT_MCLPOINTLE:
    case OPT_MCLPOINTTE:
        word(v == 1   ? "STACKARC"
             : v == 2 ? "STACK_X"
             : v == 3 ? "STACK_Y"
             : v == 4 ? "END_X"
             : v == 5 ? "END_Y"
                      : "TIPARC");
        break;
    case OPT_PICKUPSIDELE:
    case OPT_PICKUPSIDETE:
        word(v == 1 ? "X" : v == 2 ? "Y" : v == 3 ? "SQUARE" : "NORMAL");
        break;
    case OPT_SAVEDPPLUS:
        if (v != 0)
            FilePrintf(file, "%s %s\n", name, m_secondFolder.c_str());
        break;
    default:
        // The remaining options start at 0 on reading, so only an on value is written.
        if (v != 0)
            word("ON");
        break;
    }
}

// Writes comments, set-ups, the summary, options, the calculation list, per-characteristic lines
// and the global flags, in that order. On an open or close failure it returns false with
// m_writeReason set.
bool CFlavorFile::Write()
{
    CTextFile file;
    m_writeReason.clear();
    if (!file.Open(m_path, CTextFile::Mode::Write)) {
        m_writeReason = file.GetErrorReason();
        return false;
    }
    WriteComments(file);

    std::array<bool, kBestFitCount> written{};
    for (int k = 0; k < kBestFitCount; ++k) {
        // Set-up 0 is always written. The others are written only when they have an algorithm
        // other than NONE.
        if (k == 0 || m_bestFits[k].algorithm != ALG_NONE) {
            WriteBestFit(file, k);
            written[k] = true;
        }
    }

    FilePrintf(file, "Summary %u\n", m_summary);
    for (int option = 0; option < kOptionCount; ++option)
        WriteOption(file, option);

    const int listed = m_calcCount > 0 ? m_calcCount : 0;
    // The count includes the PTREPORT line, matching ReadCalcList's limit of kCodeCount + 1.
    const int count = listed + (m_pointReport ? 1 : 0);
    if (count > 0) {
        FilePrintf(file, "\nCALCS %d\n", count);
        // Written entries are capped at kCodeCount, the list's size.
        for (int i = 0; i < listed && i < kCodeCount; ++i)
            FilePrintf(file, "%s\n", GetKeywordName(m_calcList[i], KEYWORD_CHARACTERISTIC).c_str());
        if (m_pointReport)
            FilePrintf(file, "PTREPORT\n");
    }
    FilePrintf(file, "\n");

    std::array<bool, kBestFitCount> used{};
    std::vector<std::string> names;
    for (int code = 0; code < kCodeCount; ++code) {
        const FlavorCharacteristic& calc = m_characteristics[code];
        const char* name = GetKeywordName(code, KEYWORD_CHARACTERISTIC).c_str();
        // A method of 0 writes nothing; otherwise one METHOD line goes out for each name
        // GetMethodNames returns.
        if (calc.method != 0) {
            GetMethodNames(code, calc.method, names);
            for (const std::string& option : names)
                FilePrintf(file, "%s METHOD %s\n", name, option.c_str());
        }
        // Multipliers within 0.0001 of 1 and offsets within 0.0001 of 0 count as defaults and are
        // not written. Others are written with four decimals.
        if (std::fabs(calc.multiplier - 1.0) > 0.0001)
            FilePrintf(file, "%s MULTIPLIER %.4lf\n", name, calc.multiplier);
        if (std::fabs(calc.offset) > 0.0001)
            FilePrintf(file, "%s OFFSET %.4lf\n", name, calc.offset);
        if (!calc.label1.empty())
            FilePrintf(file, "%s LABEL1 %s\n", name, calc.label1.c_str());
        if (!calc.label2.empty())
            FilePrintf(file, "%s LABEL2 %s\n", name, calc.label2.c_str());
        // Set-up 0 is the default and is not written. Other set-ups are recorded for the warning
        // below.
        if (calc.bestFit > 0 && calc.bestFit < kBestFitCount) {
            FilePrintf(file, "%s USEBESTFIT %d\n", name, calc.bestFit + 1);
            used[calc.bestFit] = true;
        }
    }

    if (m_fromStack)
        FilePrintf(file, "FROMSTACK\n");
    if (m_xyzBestFit)
        FilePrintf(file, "XYZBESTFIT\n");
    FilePrintf(file, "XYZFORMAT %d\n", m_xyzFormat);
    if (m_stockMinMax)
        FilePrintf(file, "STOCKMINMAX\n");
    FilePrintf(file, "STOCKPLOT %d\n", m_stockPlot);
    // It is on unless the file turns it off, so off is what must be written.
    FilePrintf(file, m_bestFitAvgFind ? "BESTFITAVGFIND\n" : "BESTFITAVGFIND 0\n");
    if (m_bestFitAvgOut)
        FilePrintf(file, "BESTFITAVGOUT\n");
    if (m_calcCmm)
        FilePrintf(file, "CALCCMM\n");
    FilePrintf(file, "COMPENSATIONMETHOD %d\n", m_compensationMethod);
    FilePrintf(file, "FILTERSPACING %d\n", m_filterSpacing);
    FilePrintf(file, "RESORTENDS %d\n", m_resortEnds);
    FilePrintf(file, "REMOVESQUARE %d\n", m_removeSquare);
    if (!file.Close()) {
        m_writeReason = file.GetErrorReason();
        return false;
    }

    // An earlier message (the file was missing when read) is not shown again.
    m_errorText.clear();
    m_errorId = 0;
    // Warns when a characteristic uses a set-up that was skipped because its algorithm is NONE.
    // Only the last such set-up is named, counted from 1.
    for (int k = 1; k < kBestFitCount; ++k) {
        if (used[k] && !written[k]) {
            m_errorText = FormatMessage(10301, {m_path, FormatText("%d", k + 1)});
            m_errorId = 10301;
        }
    }
    if (!m_errorText.empty())
        GetMessageSink().ShowMessage(m_errorId, m_errorText, MessageKind::Warning);
    return true;
}
