#pragma once
// CViewHeaderComponent: the block at the top of a report page.
//
// Cell form (a report header file is named): the file's nine cells as three lines of
// left, centred and right text, their fields ("<NAME>") replaced by the analysis's values.
// Plain form (no header file, or one that cannot be read or gives no text): a line with the
// part name, the analysis file name, the measurement date and time and the section name,
// then the analysis's TEXT pairs. A page with blank header lines could not be told from
// another part's, so a header file that cannot be read, or that is empty or blank, gives
// the plain form, never empty cells (the document says once why the file was not used).
// Under either form come the title, the note and the colour legend, each when present.
//
// The cells are read from the file by the constructor and substituted once, by
// SetVariables; the current date and time are those of that call. The legend colours are
// read at every drawing.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "report/HeaderFile.h"
#include "report/ViewComponent.h"

class CViewHeaderComponent : public CViewComponent {
public:
    // headerFile empty, a file that cannot be read (missing, UTF-16, no permission, a
    // folder) or one whose cells are all blank (an empty file, blank lines): the plain form. The legend is drawn when asked for and the setting
    // "Legend" (default 1) is not 0.
    CViewHeaderComponent(const std::string& headerFile, const std::string& title, const std::string& note,
                         bool legend);
    ~CViewHeaderComponent() override = default;

    // Stores the analysis's TEXT pairs, part name and measurement time (the lists replace
    // the previous ones) and substitutes the fields of all nine cells.
    void SetVariables(const std::vector<std::string>& names, const std::vector<std::string>& values,
                      const std::string& partName, std::time_t measured);
    void SetAnalysisPath(const std::string& path) { m_analysisPath = path; }
    void SetSectionName(const std::string& name) { m_sectionName = name; }

    bool IsAutoOutputReady() override { return false; }
    bool IsPageHeader() override { return true; }
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;

    // row 0..2, column 0 left, 1 centre, 2 right.
    const std::string& GetCell(int row, int column) const { return m_cells[static_cast<size_t>(row * 3 + column)]; }
    bool IsPlainForm() const { return m_plainForm; }
    bool HasLegend() const { return m_legend; }
    const std::string& GetTitle() const { return m_title; }
    // The first line of the plain form.
    std::string GetPlainLine() const;

    // One cell with its fields replaced (see SetVariables). now: the current time.
    static std::string SubstituteFields(const std::string& cell, const std::vector<std::string>& names,
                                        const std::vector<std::string>& values, const std::string& partName,
                                        std::time_t measured, std::time_t now);

private:
    // Characters a line must hold: sizes the font.
    int CharactersPerLine(bool printing) const;
    // "%s=%s" of variable i.
    std::string VariableText(size_t i) const;
    // Places the variable texts from left + cw, wrapping before the right edge; x and the
    // line offset of each text; returns the number of lines added by wrapping.
    int PlaceVariables(int left, int right, int cw, std::vector<DrawPoint>* at) const;

    std::string m_headerFile;
    std::string m_title;
    std::string m_note;
    HeaderCells m_cells;
    std::string m_analysisPath;
    std::string m_partName;
    std::string m_sectionName;
    std::vector<std::string> m_varNames;
    std::vector<std::string> m_varValues;
    std::time_t m_measured = 0;
    bool m_plainForm = false;
    bool m_legend = false;
};
