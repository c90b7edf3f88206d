#pragma once
// CPdfJob: the report PDF being written. There is no PDF printer driver on this system;
// page views print their pages into a job of our own instead:
// - Begin(target) opens a new file beside the target (the target itself is untouched);
// - each page of the same chain draws into the open job, one or more sheets each;
// - Commit() ends the PDF and renames the new file over the target, so a PDF left by an
//   earlier run is replaced only by a complete new one, never appended to or emptied;
// - Abandon() (also the destructor) drops the new file; the target stays as it was.
// A job begun to append ("PDF of this page") keeps its pages in memory and, at Commit,
// joins them after the pages of the existing target (a new file when there is none);
// the joined file replaces the target only when complete.
//
// Pages: 1200 dpi, no margins of the writer's own (the pages draw their margin), fonts
// embedded, the default printer's paper when there is one, else Letter, turned by the
// Orientation setting (non-zero landscape).
//
// One job serves the whole process (GetPdfJob): the report views and the math-file view
// hand the same job on from page to page, one output at a time (report/PdfQueue.h).
// User-interface thread only.
#include <QPageLayout>
#include <memory>
#include <string>
#include <string_view>

class QPainter;
class QPdfWriter;
class QIODevice;
class QBuffer;
class CRunInputs;

// The report PDF's pages (paper, orientation, no margins); the print preview shows the
// same pages.
QPageLayout PdfPageLayout();

// The document a PDF is of: its Title is the text of message titleId (one "%1") with the
// document's file in one canonical form (absolute, "." and ".." and links resolved), so
// that every spelling of the same file gives the same Title. titleId 0: no Title.
struct PdfDocument {
    int titleId = 0;
    std::string path;
    // The files of the run the document is of, for the write (platform/TextFile.h);
    // read by Begin only. Null for a document without a run (a math file).
    const CRunInputs* run = nullptr;
};
std::string PdfTitle(const PdfDocument& document);
// Whether held, the Title of the PDF at pdfPath, names document: the same message naming
// the same file (the same device and inode; the same canonical path when either file is
// gone). A relative name, as older Titles hold, is the file of that name beside the PDF,
// where the PDF of that document is written.
bool PdfTitleNames(std::string_view held, const PdfDocument& document, const std::string& pdfPath);

class CPdfJob {
public:
    CPdfJob();
    ~CPdfJob();
    CPdfJob(const CPdfJob&) = delete;
    CPdfJob& operator=(const CPdfJob&) = delete;

    // Drops any open job, then opens a new one for target, whose PDF gets the Title of
    // document (the document it shows). False with the reason when the target cannot be
    // written (not a regular file, read-only, folder missing), or when a new file would
    // replace the PDF of another document: an existing target whose Title is not empty
    // and does not name document (the report and the math file of one blade share their
    // PDF name).
    bool Begin(const std::string& target, std::string& reason, bool append = false, const PdfDocument& document = {});
    bool IsOpen() const { return m_painter != nullptr; }
    bool IsAppending() const { return m_buffer != nullptr; }
    const std::string& GetTarget() const { return m_target; }

    // The writer and its painter for the next sheet: the first call gives the first page,
    // every later call starts a new page. Null while no job is open.
    QPainter* NextSheet();
    int GetSheetCount() const { return m_sheets; }

    // Ends the PDF and puts it in the target's place (after the target's own pages when
    // appending). False with the system's reason when anything failed; the target is then
    // as it was before Begin.
    bool Commit(std::string& reason);
    void Abandon();

private:
    // Commit of an appending job: the joined pages through the file opened at Begin.
    bool WriteAppended(std::string& reason);

    std::string m_target;
    std::unique_ptr<QIODevice> m_file;
    std::unique_ptr<QBuffer> m_buffer;  // the new pages while appending
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_sheets = 0;
};

// The job of the process.
CPdfJob& GetPdfJob();

// The report PDF beside an analysis file: the file-name part up to its last "." and
// ".PDF" ("jobs.v2/part7.dat" gives "jobs.v2/part7.PDF"). False when the file name has
// no "." or only a leading one: there is no PDF name.
bool MakePdfName(const std::string& analysisPath, std::string& pdfName);
// A PDF as messages name it: its whole path (absolute, "." and ".." taken out), so that
// two jobs of different folders writing PDFs of one name are told apart.
std::string PdfShownName(const std::string& pdfName);
