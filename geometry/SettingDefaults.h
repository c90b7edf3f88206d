#pragma once
// The defaults of the settings that several parts read, each held once: the readers
// and the settings sheet take them from here, so a sheet closed with OK and nothing
// changed stores exactly what every calculation already used.

// Points of the nominal and the measured mean camber line.
inline constexpr int kNominalMclPointsDefault = 75;
inline constexpr int kMeasuredMclPointsDefault = 75;
// Back-off of the camber line's ends, a fraction of its parameter range:
// NomMclLEBackoff and NomMclTEBackoff, MeaMclLEBackoff and MeaMclTEBackoff.
inline constexpr double kNomMclBackoffDefault = 0.001;
inline constexpr double kMeaMclBackoffDefault = 0.004;
