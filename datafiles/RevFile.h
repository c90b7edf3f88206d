#pragma once
// The REV conversion: a REV file holds, per section, the probe-centre points
// of an airfoil section measured as two runs (one per side) and the probe
// radius. The conversion joins the two runs of every section into one closed
// list, fits a closed curve through it and moves every point one probe radius
// inward along the curve's normal, writing the surface points as a nominal file.
//
// The conversion dialog calls ConvertRevFile; errors come back as the error
// text for the caller to show. A section whose runs cannot be joined is
// reported through the message sink (information only) and left out; one whose
// joined points lie off its height (the nominal reader's window) is refused.
// Numbers are read whole: commas separate them, any other tail is refused.
#include <string>

class CRunInputs;

// The nominal file named after a REV file: the path up to the last '.' of its
// file-name part (all of it when there is none), followed by ".NOM".
std::string MakeRevNomPath(const std::string& revPath);

// Converts revPath into nomPath (empty: MakeRevNomPath; on return it holds the
// path written). The nominal file is written whole or not at all: a failed
// conversion leaves an existing file unchanged; a nominal path naming the REV
// file itself is refused. inputs: the files of the run the conversion belongs to (not
// owned; none: a conversion of its own), where the REV file, the settings file and the
// nominal file are made known and which the nominal file's write asks first: it never
// replaces another of them (message 11190). False with errorText set.
bool ConvertRevFile(const std::string& revPath, std::string& nomPath, std::string& errorText,
                    CRunInputs* inputs = nullptr);

// Orders the two runs of a section (points 0 .. n1-1 and n1 .. n1+n2-1 of x, y,
// z) so that they continue each other and joins them where they cross at the
// edges; the joined list is written back from index 0. Returns the joined
// count, or 0 when the runs cannot be joined (a run under 10 points, runs too
// short or shaped so that the middle of the first run and the matching point
// of the second have no neighbours to look at, fewer than 10 joined points).
int JoinRuns(int n1, int n2, double x[], double y[], double z[]);
