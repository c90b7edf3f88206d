#pragma once
// The tolerance judgement of one result cell, one rule for every page that colours or
// picks cells by it (deviation matrix, CMM report, the choice of out-of-tolerance pages).
//
// A cell's excess value says how its calculation judged it: 0 the calculation left the
// judgement to the deviation (actual - nominal) against the band lower .. upper tolerance;
// 1e20 nothing was found outside its zone (in tolerance); any other value is the signed
// amount outside (out of tolerance). A band whose upper tolerance is not above its lower
// one is no band: such a cell never fails by its deviation. The valid flag is not read.

class CAnalysisCell;

// The excess value of a cell whose calculation found nothing outside its zone.
inline constexpr double kCellNothingOutside = 1e20;

// True when the cell is out of tolerance. widening: half a unit of the last shown decimal
// when the ExpandTols setting is on, else 0; the band is widened by it on both sides.
// zeroDeviation: judge the cell as if its deviation were 0 (a page that shows nominals).
bool IsCellOutOfTolerance(const CAnalysisCell& cell, double widening, bool zeroDeviation = false);
