#pragma once
// Indices of the section parameters (keyword group 0) that the tolerance file's reader
// and writer and the tolerance editor treat apart. Each names the keyword at that index;
// a numbered family (LE_OFFSET .. LE_OFFSET10, EXCLUDE1 .. EXCLUDE10) starts at its index.
namespace tolparam {

enum : int {
    LE_OFFSET = 0,
    TE_OFFSET = 10,
    LE_CHANGE = 20,
    TE_CHANGE = 21,
    ROOTSECT = 22,
    TIPSECT = 23,
    REFSECT = 24,
    ROOTANGSECT = 25,
    UNITS = 26,
    ROOTANG = 27,
    SETSPEC = 28,
    SETTOL = 29,
    LE_ANGOFFSET = 30,
    GAGE_OFFSETS = 36,
    LE_POINTS = 37,
    TE_POINTS = 47,
    BOWPLANEANG = 57,
    BOWPLANEY = 58,
    BOWPLANEX = 59,
    LEZONE = 60,
    TEZONE = 61,
    EXCLUDE1 = 62,
    EXTREMEANG1 = 72,
    LE_ANGLE = 76,
    TE_ANGLE = 86,
    MINSTOCKDIST = 96,
    WAVEWIDTH = 97,
};

}  // namespace tolparam
