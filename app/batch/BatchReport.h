#pragma once
// The report of an unattended run: the loaded document's pages taken one by one as page
// views take them, each drawn once at the screen page size into an image (its first
// complete drawing), then the automatic output of each ready page: the report PDF with
// AutoPDF on, else the page on the default printer.
class CSorviDoc;

// kBatchOK, or kBatchFailed when a PDF asked for could not be made. A page that could
// not be printed (no printer) is reported and does not change the result.
int ReportOutputStep(CSorviDoc& doc);
