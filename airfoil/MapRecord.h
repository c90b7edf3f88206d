#pragma once
// One measured point before and after probe compensation: the raw point as the
// machine reported it and the compensated point on the part's surface. The
// compensation appends one per point it compensates, so that section
// preparation can find the raw point behind every point of the compensated
// profile.
struct MapRecord {
    double rawX = 0.0;
    double rawY = 0.0;
    double rawZ = 0.0;
    double x = 0.0;  // compensated
    double y = 0.0;
    double z = 0.0;
};
