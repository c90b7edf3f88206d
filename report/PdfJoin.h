#pragma once
// Joining PDF files: the pages of a new PDF added after those of an existing one, as
// "PDF of this page" adds a page to the report PDF of an earlier output.
#include <string>

// Reads the PDF at existingPath and the PDF held in newPdf (bytes) and gives in joined
// the bytes of one PDF with the existing pages first, then the new ones. False with the
// reason when either cannot be read or the result cannot be made; nothing is written.
bool JoinPdf(const std::string& existingPath, const std::string& newPdf, std::string& joined, std::string& reason);

// The Title of the PDF document at path (its information dictionary); empty when the
// file has none or cannot be read.
std::string ReadPdfTitle(const std::string& path);
