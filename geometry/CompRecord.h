#pragma once
// One display record a section keeps in memory for its form plot: a point
// (code 7), a segment (codes 8 and 9) or a numbered point (code 10), in the
// codes of the trace log's drawing records.
#include <cstdint>

struct CompRecord {
    CompRecord(int16_t code, double x1, double y1, double x2, double y2, int32_t number)
        : code(code), x1(x1), y1(y1), x2(x2), y2(y2), number(number)
    {
    }

    int16_t code;
    double x1;
    double y1;
    double x2;  // second end of a segment, else 0
    double y2;
    int32_t number;  // label of a numbered point, else 0
};
