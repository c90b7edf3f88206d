#pragma once
// CASSection: one section of the nominal (NOM) file as the airfoil section data
// file (MA or AS) sees it: its name, height and point count, and the matrix that
// receives the coordinates written for it. Only the NOM file's structure shapes
// the data file; its point values are not kept.
//
// Ownership: the section owns its matrix (null until the reader sizes it).
#include <memory>
#include <string>

#include "geometry/Matrix.h"

class CASSection {
public:
    int m_pointCount = 0;  // point lines of the section (at least 1 once read)
    double m_z = 0.0;      // height from its SECTION line
    std::string m_name;    // upper case
    // m_pointCount rows x 6 columns; the writer fills the first three (x, y, z).
    std::unique_ptr<CMatrix> m_coordinates;
};
