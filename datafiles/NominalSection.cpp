/*
 * Stores a section's counts and unit before a build. For a skewed section it keeps the plane's
 * normal and origin as raw fields and as a transform built from them.
 */
#include "datafiles/NominalSection.h"

CNominalSection::CNominalSection() = default;
CNominalSection::~CNominalSection() = default;
CNominalSection::CNominalSection(CNominalSection&&) noexcept = default;
CNominalSection& CNominalSection::operator=(CNominalSection&&) noexcept = default;

void CNominalSection::Init(int pointCount, int vectorFlag, int pairFlag, uint8_t unit)
{
    m_pointCount = pointCount;
    m_vectorFlag = vectorFlag;
    m_pairFlag = pairFlag;
    m_unit = unit;
}

int CNominalSection::SetFrame(const double* normal, const double* origin)
{
    m_skewed = 1;
    double n[3];
    for (int c = 0; c < 3; ++c) {
        m_frameNormal[c] = normal[c];
        m_frameOrigin[c] = origin[c];
        n[c] = normal[c];
    }
    // Each call replaces any frame this section held before.
    m_frame = std::make_unique<CTransform>(3);
    m_frame->SetFromNormal(n);
    for (int c = 0; c < 3; ++c) {
        m_frame->m_origin[c] = origin[c];
        m_frame->m_offset[c] = origin[c];
    }
    return 1;
}
