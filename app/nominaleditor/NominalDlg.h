#pragma once
// CNominalDlg: the nominal data editor. A list of named sections (rows "%c%10.5f\t%s",
// kept in ascending order of their text and mapped to their sections by name, never by
// position), the points of the shown section as editable text (end points blue, the
// pane's selected points red, both underlined) and as a plot in the drawing pane, and
// the buttons that edit them. OK writes the nominal file (for the customer "ZAV" also
// its "UT" companion) and offers to convert it into the math file.
//
// Ownership: the caller owns the CNominalFile the editor was built on and must keep it
// while the editor lives (its "!!" comment lines are written back on OK). The editor
// owns its section records (in file order, a new one where the list placed its row)
// and the drawing pane. Nothing is written before OK; Cancel drops every change.
//
// Writing: each file goes to a temporary file renamed over the old one, every write
// checked; a failure shows message 10039 with the path and the system's reason, keeps
// the dialog open and leaves the old file as it was. What the user did not change is
// written as the file had it (NominalFileLines.h): OK without an edit leaves the file
// as it was, and the point lines of a section stay as written until its points are
// replaced, so that a line the reading refused can still be seen and mended there.
//
// The conversion after OK is the caller's: when the user agrees (message 10266) the
// editor calls the convert request with the nominal path (the main frame's commands
// set its pending nominal path and post the nominal-to-math command).
#include <QTextCharFormat>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/SorviDialog.h"
#include "app/nominaleditor/DrawNominal.h"
#include "app/nominaleditor/NomDlgSect.h"
#include "app/nominaleditor/NominalFileLines.h"

class CNominalFile;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;

class CNominalDlg : public CSorviDialog, public IDrawNominalOwner {
public:
    static constexpr int kListId = 1127;
    static constexpr int kPointsId = 1141;
    static constexpr int kHeaderId = 1152;
    static constexpr int kInchId = 1139;  // the units radio group: inch, millimetre
    static constexpr int kMillimetreId = 1140;
    static constexpr int kPlaceholderId = 1134;
    static constexpr int kNewSectionId = 1130;
    static constexpr int kDeleteSectionId = 1062;
    static constexpr int kNoseId = 1136;
    static constexpr int kTailId = 1137;
    static constexpr int kReadPointsId = 1143;
    static constexpr int kPasteId = 1154;
    static constexpr int kClearPointsId = 1153;
    static constexpr int kSelectCaretId = 1142;
    static constexpr int kPointTolId = 1155;
    static constexpr int kSquareOffId = 1156;

    // Loads the sections of a file read without error; otherwise shows its error text
    // and starts empty, in inches.
    CNominalDlg(const CNominalFile& nominal, QWidget* parent = nullptr);
    ~CNominalDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawNominalCommand(int id) override;

    // Called on OK with the nominal path when the user wants it converted now.
    void SetConvertRequest(std::function<void(const std::string& path)> request)
    {
        m_convertRequest = std::move(request);
    }

    // The shown section and the list's selection: shows it (header, point text, units,
    // pane) and recolours the lines. No section found: empty texts, nothing shown.
    void ShowSection();
    // Blue for the pane's end marks, else red for its selected points, else black; with
    // scroll the last double-clicked point's line stands eight lines from the top.
    void ColourPointLines(bool scroll);

    // The buttons.
    void OnNewSection();
    void OnEditSection();
    void OnDeleteSection();
    void OnEnd(bool nose);
    void OnReadPoints();
    void OnPaste();
    void OnClearPoints();
    void OnSelectAtCaret();
    void OnPointTolerances();
    void OnSquareOff();

    // State, for tests.
    const std::vector<std::unique_ptr<CNomDlgSect>>& GetSections() const { return m_sections; }
    int GetShownIndex() const { return m_shown; }
    int GetUnits() const { return m_units; }
    const std::string& GetPath() const { return m_path; }
    CDrawNominal* GetPane() const { return m_pane; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The section of the selected row; -1 when none.
    int SelectedSection() const;
    int FindSection(const std::string& name) const;
    std::vector<std::string> RowTexts() const;
    // Adds a section's row where the order puts it, selects it; returns its index.
    int AddRow(const CNomDlgSect& section);
    CNomDlgSect* Shown();
    // The file's lines as written, for the sections just loaded.
    void KeepWrittenLines();
    // One nominal file; false after message 10039.
    bool WriteNominalFile(const std::string& path, bool companion);
    std::vector<const CNomDlgSect*> SectionPointers() const;

    const CNominalFile& m_nominal;
    std::string m_path;
    std::vector<std::unique_ptr<CNomDlgSect>> m_sections;
    // The file as written; null for a new file (or one that changed while it was read).
    std::unique_ptr<WrittenNominal> m_written;
    int m_shown = -1;
    int m_units = 0;  // 0 inch, 1 millimetre
    std::string m_header;
    QListWidget* m_list = nullptr;
    QTextEdit* m_points = nullptr;
    QLabel* m_headerLabel = nullptr;
    QWidget* m_placeholder = nullptr;
    CDrawNominal* m_pane = nullptr;  // a child: Qt deletes it with the dialog
    QTextCharFormat m_defaultFormat;
    std::function<void(const std::string&)> m_convertRequest;
};
