#pragma once
// Row look-ups of the point, stock and camber-line writers: a row's record name,
// its model section and its fit of a fit group, each null or empty when the row
// or what it refers to is not there, so a writer checks before it reads.
#include <string>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"

inline const std::string& RowRecordName(const CAnalysisFile& a, int row)
{
    static const std::string none;
    return row >= 0 && row < static_cast<int>(a.m_measRecords.size()) ? a.m_measRecords[static_cast<size_t>(row)].m_name
                                                                        : none;
}

inline CSection* RowModelSection(const CAnalysisFile& a, int row)
{
    if (!a.m_model || row < 0 || row >= static_cast<int>(a.m_rowModelIndex.size()))
        return nullptr;
    return a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
}

// The index of the row's fit in fit group `group`; -1 when it has none.
inline int RowFitIndex(const CAnalysisFile& a, int row, int group)
{
    if (row < 0 || row >= static_cast<int>(a.m_rowFitIndex.size()) || group < 0 ||
        group >= CAnalysisFile::kFitGroupCount)
        return -1;
    return a.m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(group)];
}
