#pragma once
// CRunInputs: every file one run reads or will read, in one place. A run is an analysis
// with its outputs and report (owned by the analysis object), a conversion run on its own
// (sorvi-batch FILE, the desktop's conversion commands) or an averaging. Each file is made
// known as soon as the run can name it, at the path its reader's own lookup found (or will
// open), and is then known by its identity: the device and inode of a file that is there,
// or, for one that is not there yet, its path with every link resolved.
//
// Every write of the run asks here first (FindReplaced) and is refused when it would
// replace one of these files, whatever leads to it: the same name, a symbolic link, a
// hard link, another spelling or another working folder. A file the run writes and then
// reads itself (the math file a conversion makes, the lot statistics file, the settings
// file) is its writer's own: that writer may write it where it was made known, nothing
// else may.
#include <string>
#include <vector>

class CRunInputs {
public:
    // What a file is to the run, as messages name it.
    enum class Kind {
        kAnalysisFile,
        kRecipe,
        kToleranceFile,
        kTeCard,
        kNominalFile,
        kConvertedNominal,  // the nominal file a UA or REV conversion writes and the run reads
        kMathFile,
        kRevFile,
        kUaFile,
        kHeaderFile,
        kPageTemplate,
        kDistributionFile,
        kSideFile,
        kSettingsFile,
        kLotStatFile,
        kAveragingFile,
        // The results database and the program's own files.
        kResultDatabase,  // the database file of the folder the run saves into: the database writer's own
        kProgram,         // the program's executable
        kMessageTable,    // the message table the program loaded at start
        kReportModule,    // sorvi-batch's report module beside the program
        kNone,  // a writer that writes none of the run's files
    };

    // The refusals of an analysis's writes and of a conversion run on its own.
    static constexpr int kAnalysisRefusal = 10981;
    static constexpr int kConversionRefusal = 11190;

    // refusalMessage: the message of a refused write, with the file refused and the input
    // it would replace ("the header file /jobs/HDR1.HDR") as its two arguments.
    explicit CRunInputs(int refusalMessage) : m_refusalMessage(refusalMessage) {}

    // Makes path known as a file of that kind (once; an empty path is none). A relative
    // path is taken from the working folder of this moment.
    void Add(Kind kind, const std::string& path);
    // Makes the settings file known (CSettingsStore's): every step of every run reads it.
    void AddSettingsFile();
    // Makes the files the run reads from the program's own folder known: the program, the
    // message table it loaded, and the report module beside it.
    void AddProgramFiles();
    // The file a write at path would replace, as messages name it ("the recipe
    // /jobs/BLADE.FLV"); empty when it replaces none. own: the kind of file the writer
    // writes itself; such a file made known at the very place the write lands is no
    // refusal (any other file there still is).
    std::string FindReplaced(const std::string& path, Kind own = Kind::kNone) const;
    // That as the run's refusal: the refusal message with path and the input; empty when
    // path replaces none.
    std::string Refuse(const std::string& path, Kind own = Kind::kNone) const;
    int GetRefusalMessage() const { return m_refusalMessage; }

    struct Input {
        Kind kind;
        std::string path;      // as found, as messages name it
        std::string resolved;  // absolute, links and "." / ".." resolved
    };
    // The files made known, in the order they were.
    const std::vector<Input>& GetInputs() const { return m_inputs; }
    // "the header file" and so on.
    static const char* KindName(Kind kind);
    // Where a write at path lands: its symbolic links followed (the last may dangle), made
    // absolute and resolved as far as its folders exist.
    static std::string ResolvePath(const std::string& path);

private:
    int m_refusalMessage;
    std::vector<Input> m_inputs;
};
