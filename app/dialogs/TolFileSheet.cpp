/*
 * Builds the modal tolerance sheet: working copies of the default section and of one section per
 * model section, then the pages in tab order (calculation, default, one per model section). The
 * section pages reach the working copies through this sheet as ITolSheetLink. The selection marks
 * live here: a change flags every section page for a rebuild. StoreIntoFile writes the copies back
 * into the file.
 */
#include "app/dialogs/TolFileSheet.h"

#include <algorithm>
#include <memory>

#include "airfoil/Sorvi.h"
#include "app/dialogs/TolCalculationPage.h"
#include "app/dialogs/TolSectionPage.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"

namespace {

// An empty name when the model has no section at i.
std::string ModelSectionName(const CSorvi& model, int i)
{
    const CSection* section = model.GetSection(i);
    return section ? section->GetName() : std::string();
}

}  // namespace

CTolFileSheet::CTolFileSheet(const CSorvi& model, CToleranceFile& file, int captionId, QWidget* parent, int firstPage)
    : CSorviPropertySheet(FormatMessage(captionId) + " - " + file.GetPathName(), parent, firstPage),
      m_model(model),
      m_file(file),
      m_fileRead(file.IsOK())
{
    // A negative model count clamps to 0, giving no working sections and no section pages.
    const int count = std::max(0, model.GetSectionCount());
    m_sections.resize(size_t(count));
    // For an unread file the working copies stay default-constructed.
    if (m_fileRead) {
        m_defaultSection.Copy(file.m_defaultSection, false);
        for (int j = 0; j < count; ++j) {
            CToleranceSection& working = m_sections[size_t(j)];
            const std::string name = ModelSectionName(model, j);
            if (j < file.GetSectionCount()) {
                // Matched by position: the file's section takes the model's name.
                working.Copy(file.m_sections[size_t(j)], false);
                file.m_sections[size_t(j)].m_name = name;
                // Only leading positions are counted, so GetWorkingSectionsFromFile's
                // first(m_fromFile) covers sections 0..m_fromFile-1.
                ++m_fromFile;
            } else {
                working.Copy(file.m_defaultSection, false);
            }
            working.m_name = name;
        }
    }

    auto calculation = std::make_unique<CTolCalculationPage>();
    // The link is set before SetSection, because SetSection copies a section only when a link is
    // already present; AddPage order gives the tab order.
    calculation->SetSheet(this);
    m_calculation = static_cast<CTolCalculationPage*>(AddPage(std::move(calculation)));

    auto defaultPage = std::make_unique<CTolSectionPage>();
    defaultPage->SetSheetLink(this);
    defaultPage->SetSection(-1);
    m_defaultPage = static_cast<CTolSectionPage*>(AddPage(std::move(defaultPage)));

    m_titles.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        m_titles[size_t(i)] = ModelSectionName(model, i);
        auto page = std::make_unique<CTolSectionPage>(m_titles[size_t(i)]);
        page->SetSheetLink(this);
        page->SetSection(i);
        m_sectionPages.push_back(static_cast<CTolSectionPage*>(AddPage(std::move(page))));
    }
    // Cleared marks mean every section page's list stays empty until the calculation page sets
    // marks.
    m_marks = Marks{};
}

CToleranceSection* CTolFileSheet::GetWorkingSection(int index)
{
    // Out of range gives nullptr, which SetSection and CopyIntoSheet check.
    return index >= 0 && size_t(index) < m_sections.size() ? &m_sections[size_t(index)] : nullptr;
}

std::span<const CToleranceSection> CTolFileSheet::GetWorkingSectionsFromFile() const
{
    return std::span<const CToleranceSection>(m_sections).first(m_fromFile);
}

bool CTolFileSheet::SetSelectionMarks(const CharacteristicMarks& characteristics, const ParameterMarks& parameters)
{
    // The comparison is made before the assignment; pages are flagged only on a real change, so an
    // unchanged list keeps each page's selection.
    const bool changed = characteristics != m_marks.characteristics || parameters != m_marks.parameters;
    m_marks.characteristics = characteristics;
    m_marks.parameters = parameters;
    if (changed)
        MarkPagesForRefresh();
    return changed;
}

void CTolFileSheet::MarkPagesForRefresh()
{
    m_defaultPage->MarkForRefresh();
    for (CTolSectionPage* page : m_sectionPages)
        page->MarkForRefresh();
}

void CTolFileSheet::StoreIntoFile()
{
    m_file.m_defaultSection.Copy(m_defaultSection, false);
    const int count = int(m_sections.size());
    // The file's array only grows, and every section below the model count is renamed after the
    // model. Example: 3 file sections and 5 model sections give 5 entries, all renamed; with 7
    // file sections, 5 and 6 are left untouched.
    if (m_file.GetSectionCount() < count) {
        m_file.m_sections.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            m_file.m_sections[size_t(i)].m_name = ModelSectionName(m_model, i);
    }
    // Values, inherit marks and the "I" mark; the name stays the file's.
    for (int i = 0; i < count; ++i)
        m_file.m_sections[size_t(i)].Copy(m_sections[size_t(i)], false);
}
