#pragma once

// The PDF output needs no printer driver here: reports are written through a PDF
// job of our own (CPdfJob, report/PdfJob.h). Start-up and shut-down still prepare
// and free "the driver", so both succeed and do nothing.
bool PdfLoadDriver();
bool PdfFreeDriver();
