/*
 * Two libqpdf tasks: copying the pages of an in-memory PDF after those of a file, and reading a
 * file's Title. Each turns a libqpdf exception into a reason or an empty result.
 */
#include "report/PdfJoin.h"

// libqpdf's smart pointers as std::shared_ptr, without its old PointerHolder.
#define POINTERHOLDER_TRANSITION 4

#include <exception>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

bool JoinPdf(const std::string& existingPath, const std::string& newPdf, std::string& joined, std::string& reason)
{
    // libqpdf reports a damaged or unreadable file by throwing; it ends here as a reason.
    try {
        QPDF existing;
        existing.setSuppressWarnings(true);
        existing.processFile(existingPath.c_str());
        QPDF added;
        added.setSuppressWarnings(true);
        // The description stands for the in-memory PDF in libqpdf's error texts.
        added.processMemoryFile("new pages", newPdf.data(), newPdf.size());

        QPDFPageDocumentHelper target(existing);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(added).getAllPages())
            target.addPage(page, false);  // a page of another file is copied in

        // The existing document, which now also holds the copied pages, is written to memory and
        // copied into joined; the file at existingPath is not changed.
        QPDFWriter writer(existing);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        joined.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

std::string ReadPdfTitle(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary())
            return {};
        QPDFObjectHandle title = info.getKey("/Title");
        // A Title that is not a string gives empty text, as a missing one does; getUTF8Value
        // converts the PDF's text encoding.
        return title.isString() ? title.getUTF8Value() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}
