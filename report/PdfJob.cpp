/*
 * Turns report pages into PDF through QPdfWriter, whose bytes CAtomicFileDevice passes on into a
 * CTextFile opened for writing. Begin checks that an existing target's Title names the same
 * document, opens that file, and points the writer at it, or at an in-memory QBuffer when
 * appending. NextSheet hands out the one painter page by page. Commit ends the painter, then
 * closes the file, first joining buffered pages after the target's own. Commit and Abandon leave
 * every member reset.
 */
#include "report/PdfJob.h"

#include <QBuffer>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <filesystem>
#include <sys/stat.h>

#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "report/PdfJoin.h"
#include "report/PrinterDefaults.h"

namespace {

// The PDF bytes go through a text file in write mode, which makes the file beside the
// target and renames it over the target only when closed without a failure.
class CAtomicFileDevice : public QIODevice {
public:
    // The Qt side opens only after the text file has opened; on failure the reason is the text
    // file's own and the device stays closed.
    bool OpenFile(const std::string& path, std::string& reason, const CRunInputs* run)
    {
        if (!m_file.Open(path, CTextFile::Mode::Write, run)) {
            reason = m_file.GetErrorReason();
            return false;
        }
        return open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // The Qt side closes first, then the text file, which finishes the write; an empty error
    // reason from the file becomes "write failed", so the caller always gets text.
    bool CloseFile(std::string& reason)
    {
        QIODevice::close();
        if (!m_file.Close()) {
            reason = m_file.GetErrorReason().empty() ? std::string("write failed") : m_file.GetErrorReason();
            return false;
        }
        return true;
    }
    void Drop()
    {
        QIODevice::close();
        m_file.Abandon();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A refused write returns -1, which Qt takes as an error; otherwise the whole block counts as
    // written, never a part of it.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_file.WriteString(std::string_view(data, static_cast<size_t>(size))))
            return -1;
        return size;
    }

private:
    CTextFile m_file;
};

// Makes the path absolute, then lets weakly_canonical resolve links, "." and ".." (it accepts a
// tail that does not exist). If that fails, the path is only normalised as text; if absolute
// fails, the path comes back as given. From /home, "a/./b/../c.dat" gives "/home/a/c.dat".
std::string CanonicalPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : canonical).string();
}

// Two existing files match by device and inode, which also catches hard links and different
// spellings; when either stat fails, canonical paths decide.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return CanonicalPath(a) == CanonicalPath(b);
}

}  // namespace

std::string PdfTitle(const PdfDocument& document)
{
    if (document.titleId == 0)
        return {};
    return FormatMessage(document.titleId, {CanonicalPath(document.path)});
}

bool PdfTitleNames(std::string_view held, const PdfDocument& document, const std::string& pdfPath)
{
    if (document.titleId == 0)
        return false;
    // The message's text around its "%1": what every Title of this kind of document holds.
    constexpr std::string_view kMark = "\x1f";
    // Formatting the message with a one-byte marker as its argument shows the fixed text before
    // and after the argument.
    const std::string pattern = FormatMessage(document.titleId, {kMark});
    const size_t mark = pattern.find(kMark);
    if (mark == std::string::npos)
        return held == PdfTitle(document);
    const std::string_view before = std::string_view(pattern).substr(0, mark);
    const std::string_view after = std::string_view(pattern).substr(mark + kMark.size());
    // At least one character must lie between the fixed parts: with "Report " before and nothing
    // after, "Report /data/p.dat" leaves "/data/p.dat".
    if (held.size() <= before.size() + after.size() || !held.starts_with(before) || !held.ends_with(after))
        return false;
    std::filesystem::path named(held.substr(before.size(), held.size() - before.size() - after.size()));
    // Of a relative name only the file name is kept, placed in the PDF's folder: "sub/p.dat" with
    // the PDF "/jobs/p.PDF" gives "/jobs/p.dat".
    if (named.is_relative())
        named = std::filesystem::path(pdfPath).parent_path() / named.filename();
    return SameFile(named.string(), document.path);
}

QPageLayout PdfPageLayout()
{
    QPageSize paper(QPageSize::Letter);
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (GetPrinterPaper().isValid())
        paper = GetPrinterPaper();
    else if (!printer.isNull() && printer.defaultPageSize().isValid())
        paper = printer.defaultPageSize();
    return QPageLayout(paper, PrintOrientation(), QMarginsF(0, 0, 0, 0));
}

CPdfJob::CPdfJob() = default;

CPdfJob::~CPdfJob() { Abandon(); }

bool CPdfJob::Begin(const std::string& target, std::string& reason, bool append, const PdfDocument& document)
{
    Abandon();
    const std::string title = PdfTitle(document);
    std::error_code exists;
    // Only a fresh write of a titled document over an existing regular file is checked; an
    // appending job keeps the target's pages. A target whose Title cannot be read gives empty text
    // and passes.
    if (!append && !title.empty() && std::filesystem::is_regular_file(target, exists)) {
        const std::string held = ReadPdfTitle(target);
        if (!held.empty() && held != title && !PdfTitleNames(held, document, target)) {
            reason = "it holds \"" + held + "\", the PDF of another document, which is not replaced";
            return false;
        }
    }
    // The target's writability is tested at once, also when the pages wait in memory.
    auto file = std::make_unique<CAtomicFileDevice>();
    if (!file->OpenFile(target, reason, document.run))
        return false;
    std::unique_ptr<QBuffer> buffer;
    if (append) {
        buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
    }
    auto writer = buffer ? std::make_unique<QPdfWriter>(buffer.get()) : std::make_unique<QPdfWriter>(file.get());
    // Painter coordinates are in 1200ths of an inch, so a Letter page is 8.5 × 1200 = 10200 units
    // wide.
    writer->setResolution(1200);
    writer->setPageLayout(PdfPageLayout());
    writer->setCreator("Sorvi");
    writer->setTitle(QString::fromStdString(title));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(writer.get())) {
        file->Drop();
        reason = "the PDF writer cannot start";
        return false;
    }
    m_target = target;
    m_file = std::move(file);
    m_buffer = std::move(buffer);
    m_writer = std::move(writer);
    m_painter = std::move(painter);
    m_sheets = 0;
    return true;
}

QPainter* CPdfJob::NextSheet()
{
    if (!m_painter)
        return nullptr;
    // The writer starts with one page, which the first sheet uses; when newPage fails the result
    // is null and the count stays.
    if (m_sheets > 0 && !m_writer->newPage())
        return nullptr;
    ++m_sheets;
    return m_painter.get();
}

bool CPdfJob::Commit(std::string& reason)
{
    if (!m_painter) {
        reason = "no PDF is open";
        return false;
    }
    // Ending the painter finishes the last page; painter and writer go before the file is touched,
    // so every byte has by then reached the file or the buffer.
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    auto* file = static_cast<CAtomicFileDevice*>(m_file.get());
    bool ok = false;
    if (!ended) {
        file->Drop();
        reason = "the PDF writer failed";
    } else if (m_buffer) {
        ok = WriteAppended(reason);
    } else {
        ok = file->CloseFile(reason);
    }
    m_file.reset();
    m_buffer.reset();
    m_sheets = 0;
    return ok;
}

bool CPdfJob::WriteAppended(std::string& reason)
{
    auto* file = static_cast<CAtomicFileDevice*>(m_file.get());
    const QByteArray& pages = m_buffer->data();
    std::string bytes(pages.constData(), static_cast<size_t>(pages.size()));
    std::error_code ec;
    // With no existing target, the buffered pages alone become the new file. A failed join drops
    // the file, so the target keeps its pages.
    if (std::filesystem::is_regular_file(m_target, ec)) {
        std::string joined, why;
        if (!JoinPdf(m_target, bytes, joined, why)) {
            file->Drop();
            reason = "its pages cannot be added to the existing file (" + why + ")";
            return false;
        }
        bytes = std::move(joined);
    }
    // A failed write leaves the file marked failed: closing it then keeps the target.
    file->write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file->CloseFile(reason);
}

void CPdfJob::Abandon()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file)
        static_cast<CAtomicFileDevice*>(m_file.get())->Drop();
    m_file.reset();
    m_buffer.reset();
    m_sheets = 0;
}

CPdfJob& GetPdfJob()
{
    static CPdfJob job;
    return job;
}

bool MakePdfName(const std::string& analysisPath, std::string& pdfName)
{
    // The dot must lie inside the file-name part: "/a.b/c", whose only dot is in a folder name,
    // gives false. Whatever the extension was, it becomes ".PDF" in capitals.
    const size_t slash = analysisPath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = analysisPath.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        return false;
    pdfName = analysisPath.substr(0, dot) + ".PDF";
    return true;
}

std::string PdfShownName(const std::string& pdfName)
{
    // Unlike CanonicalPath, this keeps links as written and works on the text alone; if absolute
    // fails, the name comes back unchanged.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(pdfName, ec);
    return ec ? pdfName : whole.lexically_normal().string();
}
