#pragma once
// The names of the page templates (TPL) of the report mode TEMPLATE: hand-written text files
// beside the nominal file, named after it. A row's own template is BASE_SECTION.TPL, the
// common one BASE.TPL, BASE being the nominal path up to the last '.' of its file name
// (CAnalysisFile::GetTemplateNames). The report reads them (report/SorviDocTemplate.cpp);
// the analysis makes them known among the files it reads (FindAllTemplateFiles), which no
// file the run writes may replace.
#include <string>
#include <vector>

// The base of the template names: the path up to the last '.' of its file-name part;
// empty when that part has none.
std::string TemplateBase(const std::string& nominalPath);

// The template file to open for a wanted path: the path itself when it is a file, else a
// file of the same folder whose name differs only in case (the first by name), as templates
// made on Windows often come as ".tpl"; empty when there is neither.
std::string FindTemplateFile(const std::string& path);
// The same for several wanted paths, each folder read once for all the names wanted in it;
// one result per wanted path, in order.
std::vector<std::string> FindTemplateFiles(const std::vector<std::string>& wanted);
// Every file FindTemplateFile may give for a template of base, whatever the section: the
// common template BASE.TPL (as named when it is not there) and every file of the folder
// whose name is BASE_<anything>.TPL but for case; before the sections are known, these
// are the templates the report may read.
std::vector<std::string> FindAllTemplateFiles(const std::string& base);
