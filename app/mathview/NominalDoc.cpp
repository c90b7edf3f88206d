#include "app/mathview/NominalDoc.h"

#include <filesystem>

#include "airfoil/Sorvi.h"
#include "platform/BinaryArchive.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "report/PdfQueue.h"

CNominalDoc::CNominalDoc() = default;

CNominalDoc::~CNominalDoc()
{
    // Its windows have gone: a PDF of the document asked for goes with it, and one it
    // still held lets the next one start.
    CPdfQueue& pdfs = GetPdfQueue();
    pdfs.Forget(this);
    pdfs.Ended(this);
}

bool CNominalDoc::Load(const std::string& path)
{
    m_model.reset();
    m_path = path;
    std::error_code ec;
    std::string bytes;
    if (!std::filesystem::is_regular_file(path, ec) || !ReadFileBytes(path, bytes))
        return false;
    CBinaryReader archive(bytes);
    m_model = std::make_unique<CSorvi>(archive, path);
    return true;
}

std::string CNominalDoc::GetTitle() const { return GetFileNamePart(m_path); }
