#pragma once
// One input point that entered a NURBS fit (x, y). The fit appends one per point
// used, in point order, to a list its caller owns; generated square-end points
// get none.
struct DumpRecord {
    double x = 0.0;
    double y = 0.0;
};
