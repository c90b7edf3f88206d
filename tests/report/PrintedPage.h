#pragma once
// A page of components printed as a run prints it: the page header the multi-sheet
// tests put above what they lay out, and the whole page into a new PDF, sheet after sheet.
#include <filesystem>
#include <memory>
#include <string>

#include "report/PageOutput.h"
#include "report/PageRender.h"
#include "report/PdfJob.h"
#include "report/ViewHeaderComponent.h"

// The header of part BLADE-7 with one TEXT pair, laid out at the top of the printed page.
inline std::unique_ptr<CViewHeaderComponent> MakePrintedHeader(const std::string& title)
{
    auto header = std::make_unique<CViewHeaderComponent>("", title, "", false);
    header->SetVariables({"OPERATOR"}, {"17"}, "BLADE-7", 1709800000);
    header->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    return header;
}

// Prints page into a new PDF at pdf (its folder made when missing); the sheets printed,
// or -1 with reason set when the PDF could not be made.
inline int PrintPageToPdf(PageComponents& page, const std::string& pdf, std::string& reason)
{
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    CPdfJob& job = GetPdfJob();
    if (!job.Begin(pdf, reason))
        return -1;
    PageOutputState state;
    const int sheets = PrintPageSheets(state, page, [&job] { return job.NextSheet(); });
    return job.Commit(reason) ? sheets : -1;
}
