// The calculation driver: reference sections, per-row tables, the fits of every
// row with the reference rows first and their bow points, then every cell, row by
// row, and the titles.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/ParallelRun.h"

namespace {

// Calculation codes this driver tests. 0 to 2 are the bow columns, 30 is the relative chord angle,
// and 51 and 52 are the form minimum and maximum.
enum Code : int { kBowX = 0, kBowY = 1, kBowT = 2, kRelChdAng = 30, kMinForm = 51, kMaxForm = 52 };

// Values of the ZONEFORM option. Chord (1) and MCL (3) get the five per-row zone-form matrices.
// Nominal (2) gets the per-point nominal tables instead.
enum ZoneFormValue : int { kZoneFormChord = 1, kZoneFormNominal = 2, kZoneFormMcl = 3 };

// Method words of MINFORM and MAXFORM whose bands come from the nominal file.
constexpr int kNomFileMethod = 2;
// Either method word on a MINFORM or MAXFORM column makes the per-point nominal tables necessary.
constexpr int kVarFileMethod = 3;

// Message numbers passed to FormatMessage, ShowMessage and Fail.
constexpr int kMsgFitting = 10115;
constexpr int kMsgLotWithoutMirvane = 10182;
constexpr int kMsgCalculating = 10233;
constexpr int kMsgSectionNotInModel = 10131;

constexpr int kZoneFormStations = 15;
// Each zone-form matrix row holds two values per station, so 15 stations give 30 columns.
constexpr int kZoneFormColumns = 2 * kZoneFormStations;

// Tolerance values at -1e20 count as unset. Any real offset, such as -0.05, passes.
bool IsSet(double v) { return v > -1e19; }

}  // namespace

// The S columns are the limits, nominal plus each tolerance. P is where zero deviation falls
// inside the band, as a percent from the lower limit. For example, lo = -0.1 and hi = 0.3 give 100
// * 0.1 / 0.4 = 25 %.
std::string FormatCellTrace(const std::string& section, const std::string& keyword, const CAnalysisCell& cell)
{
    const double n = cell.m_nominal, lo = cell.m_minusTol, hi = cell.m_plusTol;
    // snprintf truncates a line longer than the buffer rather than overrunning it.
    char line[200];
    // An empty or inverted band is reported as Bad Zone, which also keeps hi - lo out of the
    // divisor when it is zero or negative.
    if (hi <= lo)
        std::snprintf(line, sizeof line, "%-5s %-7s A %7.4f N %7.4f T %7.4f %7.4f S %7.4f %7.4f Bad Zone",
                      section.c_str(), keyword.c_str(), cell.m_actual, n, lo, hi, n + lo, n + hi);
    else
        std::snprintf(line, sizeof line, "%-5s %-7s A %7.4f N %7.4f T %7.4f %7.4f S %7.4f %7.4f P %2.0f %%",
                      section.c_str(), keyword.c_str(), cell.m_actual, n, lo, hi, n + lo, n + hi,
                      100.0 * -lo / (hi - lo));
    return line;
}

// The bow point defaults to the fit shift at the section height. Side 1 or 2 intersects a line,
// given by the tolerance file's bow-plane point and angle, with side A or side B. Measured and
// nominal curves are intersected separately.
void CAnalysisFile::GetBowPoints(const CSection& section, const double* shift, int bowSide, bool centroidBow,
                                 std::array<double, 3>& bow, std::array<double, 3>& meaCross,
                                 std::array<double, 3>& nomCross) const
{
    const double z = section.GetZ();
    bow = {shift[0], shift[1], z};
    meaCross = {kUnset, kUnset, kUnset};
    nomCross = {kUnset, kUnset, kUnset};
    if (bowSide == 1 || bowSide == 2) {
        // Degrees to radians, since acos(-1) is pi. An angle of 90 gives the direction (0, 1).
        const double a = m_tolerances->m_bowPlaneAngle * std::acos(-1.0) / 180.0;
        const double p[2] = {m_tolerances->m_bowPlaneY, m_tolerances->m_bowPlaneX};
        const double d[2] = {std::cos(a), std::sin(a)};
        const int curve = bowSide == 1 ? CSection::kSideA : CSection::kSideB;
        // A plane that misses a side curve leaves that point unset.
        double q[3] = {}, t = 0.0, distance = 0.0;
        // The same q buffer serves both intersections. Each result is copied out before the next
        // call overwrites it.
        if (const CCurve* m = section.GetMeasuredCurve(curve);
            m && m->IntersectLine(p, d, q, 0.0, 0.0, &t, &distance, false, false))
            meaCross = {q[0], q[1], z};
        if (const CCurve* n = section.GetCurve(curve); n && n->IntersectLine(p, d, q, 0.0, 0.0, &t, &distance, false, false))
            nomCross = {q[0], q[1], z};
    }
    // The centroid bow runs after the plane part, so with both set it replaces nomCross with the
    // origin at z. The bow becomes the measured centroid minus the nominal one, left unset when
    // either profile is missing.
    if (centroidBow) {
        const CCurve* m = section.GetMeasuredProfile();
        const CCurve* n = section.GetProfile();
        if (m && n) {
            double cm[2] = {}, cn[2] = {};
            m->GetCentroid(cm, 0.0, 0.0);
            n->GetCentroid(cn, 0.0, 0.0);
            bow = {cm[0] - cn[0], cm[1] - cn[1], z};
        } else {
            bow = {kUnset, kUnset, z};
        }
        nomCross = {0.0, 0.0, z};
    }
}

// Returns false without model, flavor or tolerances, with fewer measured records than sections, or
// when a measured row names no model section.
bool CAnalysisFile::Calculate()
{
    m_refNomCentroid = {kUnset, kUnset};
    m_refMeaCentroid = {kUnset, kUnset};
    m_profileIntegrals.clear();
    m_sideFileUtf16Said = false;
    // Starts at 1 so the row lookup below can clear it when a section is missing.
    m_calculated = 1;
    m_cells.clear();
    if (!m_model || !m_flavor || !m_tolerances || m_sectionCount < 0 ||
        static_cast<int>(m_measRecords.size()) < m_sectionCount) {
        m_calculated = 0;
        return false;
    }
    const size_t rows = static_cast<size_t>(m_sectionCount);
    const int zoneForm = m_flavor->m_options[CFlavorFile::OPT_ZONEFORM];
    // Zone-form matrices and per-point nominal tables exclude each other: the per-point test runs
    // only when the matrices are not used.
    const bool zoneFormTables = zoneForm == kZoneFormChord || zoneForm == kZoneFormMcl;
    bool nomPointTables = false;
    // Limited by both counts so every column index below stays inside m_calcCodes.
    const int columns = std::min(m_calcCount, static_cast<int>(m_calcCodes.size()));

    for (auto& m : m_zoneForm)
        m.reset();
    m_nomPointDev.clear();
    m_nomPointActX.clear();
    m_nomPointActY.clear();
    // Cleared on every run, so indices and bow points from an earlier calculation never survive.
    m_refSection = m_rootSection = m_tipSection = -1;
    m_refRow = m_rootRow = m_tipRow = -1;
    m_hasRefRow = m_hasRootRow = m_hasTipRow = 0;
    m_refAnglesValid = 0;
    m_rootBowPoint = m_tipBowPoint = m_refBowPoint = {kUnset, kUnset, kUnset};
    m_rootNomBowPoint = m_tipNomBowPoint = {kUnset, kUnset, kUnset};

    if (rows > 0) {
        m_rowModelIndex.assign(rows, -1);
        if (zoneFormTables) {
            for (auto& m : m_zoneForm)
                m = std::make_unique<CMatrix>(m_sectionCount, kZoneFormColumns);
        } else {
            // Per-point tables are needed for the nominal zone form, for SAVEXYZ with XYZ format
            // 1, or, by the loop, for any MINFORM or MAXFORM column whose tolerance-section-0
            // method is 2 or 3.
            nomPointTables = zoneForm == kZoneFormNominal ||
                             (m_flavor->m_options[CFlavorFile::OPT_SAVEXYZ] != 0 && m_flavor->m_xyzFormat == 1);
            // Stops at the first column that needs the tables.
            for (int c = 0; c < columns && !nomPointTables; ++c) {
                const int code = m_calcCodes[static_cast<size_t>(c)];
                const int method = GetFitType(c, 0);
                nomPointTables = (code == kMinForm || code == kMaxForm) &&
                                 (method == kNomFileMethod || method == kVarFileMethod);
            }
            if (nomPointTables) {
                m_nomPointDev.assign(rows, {});
                m_nomPointActX.assign(rows, {});
                m_nomPointActY.assign(rows, {});
            }
        }
        // Every fit group of every row starts at -1 until the fits fill it in.
        m_rowFitIndex.assign(rows, {});
        for (auto& r : m_rowFitIndex)
            r.fill(-1);
        // When several sections share a reference, root or tip name, the last of them is kept.
        for (int i = 0; i < m_model->GetSectionCount(); ++i) {
            const CSection* s = m_model->GetSection(i);
            if (!s)
                continue;
            if (s->GetName() == m_tolerances->m_refSectName)
                m_refSection = i;
            if (s->GetName() == m_tolerances->m_rootSectName)
                m_rootSection = i;
            if (s->GetName() == m_tolerances->m_tipSectName)
                m_tipSection = i;
        }
        for (size_t row = 0; row < rows; ++row) {
            int found = -1;
            // Here the first section with the row's name is taken.
            for (int i = 0; i < m_model->GetSectionCount() && found < 0; ++i)
                if (const CSection* s = m_model->GetSection(i); s && s->GetName() == m_measRecords[row].m_name)
                    found = i;
            // A missing section stops the lookup. Later rows keep model index -1, and the check
            // after the loop clears the reference flags and returns false.
            if (found < 0) {
                m_calculated = 0;
                Fail(kMsgSectionNotInModel, {m_measRecords[row].m_name, GetPathName()});
                break;
            }
            m_rowModelIndex[row] = found;
            const int r = static_cast<int>(row);
            if (found == m_refSection) {
                m_hasRefRow = 1;
                m_refRow = r;
            }
            if (found == m_rootSection) {
                m_hasRootRow = 1;
                m_rootRow = r;
            }
            if (found == m_tipSection) {
                m_hasTipRow = 1;
                m_tipRow = r;
            }
            if (zoneFormTables)
                for (auto& m : m_zoneForm)
                    std::fill((*m)[r], (*m)[r] + kZoneFormColumns, 0.0);
            if (nomPointTables) {
                // A negative nominal point count gives empty tables.
                const size_t n = static_cast<size_t>(std::max(0, m_model->GetSection(found)->GetNominalPointCount()));
                m_nomPointDev[row].assign(n, 0.0);
                m_nomPointActX[row].assign(n, 0.0);
                m_nomPointActY[row].assign(n, 0.0);
            }
        }
    }
    if (!m_calculated) {
        m_hasRefRow = m_hasRootRow = m_hasTipRow = 0;
        return false;
    }

    // The bow options of the list; the last bow column decides the fit mode and the side.
    int bowFitMode = 0, bowSide = 0, relChdAngColumn = -1;
    bool centroidBow = false;
    for (int c = 0; c < columns; ++c) {
        const int code = m_calcCodes[static_cast<size_t>(c)];
        const int method = GetFitType(c, 0);
        if (code == kRelChdAng)
            relChdAngColumn = c;
        if (code != kBowX && code != kBowY && code != kBowT)
            continue;
        // A negative method counts as 0. Bit 0 picks fit mode 2 over 1, and bits 1 and 2 pick the
        // side. For example, method 5 gives mode 2 and side 2 (side B). A later column with side 0
        // leaves an earlier side or centroid choice in place.
        const int m = std::max(method, 0);
        bowFitMode = (m & 1) ? 2 : 1;
        const int side = (m >> 1) & 3;
        if (side == 1)
            bowSide = 1;
        else if (side == 2)
            bowSide = 2;
        else if (side == 3)
            centroidBow = true;
    }

    // Lot statistics need the MIRVANE line of the tolerance file.
    int* const lotIndex[4] = {&m_lotIdIndex, &m_lotSeqIndex, &m_lotTotalIndex, &m_lotSizeIndex};
    static const char* const lotKeys[4] = {"LOTID", "LOTSEQ", "LOTTOTAL", "LOTSIZE"};
    // For each key, the last entry with a non-empty value wins.
    for (size_t i = 0; i < m_textKeys.size() && i < m_textValues.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (m_textKeys[i] == lotKeys[k] && !m_textValues[i].empty())
                *lotIndex[k] = static_cast<int>(i);
    // All four lot keys found without the plot-program setting: the lot indices are dropped and
    // the user is told which tolerance file lacks it.
    if (m_lotIdIndex >= 0 && m_lotSeqIndex >= 0 && m_lotTotalIndex >= 0 && m_lotSizeIndex >= 0 &&
        !m_tolerances->m_plotProgram) {
        for (int* index : lotIndex)
            *index = -1;
        ShowMessage(kMsgLotWithoutMirvane, {m_toleranceFile});
    }

    // Every row gets its cells before any fit, so no later reader meets a row without them.
    m_cells.assign(rows, std::vector<CAnalysisCell>(static_cast<size_t>(std::max(m_calcCount, 0))));
    for (auto& row : m_cells)
        for (auto& cell : row)
            cell.m_decimals = m_decimals;

    if (rows > 0) {
        m_progress = std::make_unique<CProgressBar>(m_sectionCount);
        const std::string fitting = FormatMessage(kMsgFitting);
        m_progress->SetText(fitting);
        m_progress->SetPos(0);
        // Root, then tip, then the reference row unless it is already root or tip, then the
        // remaining rows in row order. For example, with five rows, root 3, tip 1 and reference 3,
        // the order is 3, 1, 0, 2, 4.
        std::vector<int> order;
        if (m_hasRootRow)
            order.push_back(m_rootRow);
        if (m_hasTipRow)
            order.push_back(m_tipRow);
        if (m_hasRefRow && m_refRow != m_rootRow && m_refRow != m_tipRow)
            order.push_back(m_refRow);
        for (int r = 0; r < m_sectionCount; ++r)
            if (r != m_rootRow && r != m_tipRow && r != m_refRow)
                order.push_back(r);
        // The reference rows (root, tip, reference) come first: a constrained fit
        // (CLSQ) of the other rows reads their bow points and fits, and the
        // reference row's chord angles read the root angle section, so with
        // either they are fitted in turn before the rest; otherwise no fit reads
        // another row and they fit on the workers with the rest, still finished
        // first. Every other row fits on the workers, each on its own section; a
        // fit of the whole stack reads every section, so with one it stays serial.
        bool stackFit = false, constrained = false;
        // Any fit setup using the stack algorithm or CLSQ switches on the serial stack mode or the
        // constrained lead, respectively.
        for (const FlavorBestFit& setup : m_flavor->m_bestFits) {
            stackFit = stackFit || setup.algorithm == CFlavorFile::ALG_DAVUREZOZ;
            constrained = constrained || setup.algorithm == CFlavorFile::ALG_CLSQ;
        }
        // lead is the number of reference rows at the front of order, or 0 when there is neither a
        // constrained fit nor a RELCHDANG column.
        const size_t lead = !constrained && relChdAngColumn < 0 ? 0
                                         : static_cast<size_t>(m_hasRootRow + m_hasTipRow) +
                                               (m_hasRefRow && m_refRow != m_rootRow && m_refRow != m_tipRow ? 1 : 0);
        int done = 0;
        // FitGroups fills the shift. On success the root and tip rows store the measured crossing
        // (plus the nominal one) when a bow side is set, else the bow point. On failure the
        // matching has-row flag is cleared.
        auto fitRow = [&](int row) {
            CSection* section = m_model->GetSection(m_rowModelIndex[static_cast<size_t>(row)]);
            SetStatusText(fitting + " - " + section->GetName());
            double shift[2] = {0.0, 0.0};
            if (FitGroups(row, shift, bowFitMode)) {
                std::array<double, 3> bow, mea, nom;
                GetBowPoints(*section, shift, bowSide, centroidBow, bow, mea, nom);
                if (row == m_rootRow) {
                    m_rootBowPoint = bowSide ? mea : bow;
                    if (bowSide)
                        m_rootNomBowPoint = nom;
                }
                if (row == m_tipRow) {
                    m_tipBowPoint = bowSide ? mea : bow;
                    if (bowSide)
                        m_tipNomBowPoint = nom;
                }
                if (row == m_refRow)
                    m_refBowPoint = bow;
            } else {
                if (row == m_rootRow)
                    m_hasRootRow = 0;
                if (row == m_tipRow)
                    m_hasTipRow = 0;
                if (row == m_refRow)
                    m_hasRefRow = 0;
            }
            // The reference chord angles are taken whether or not the row's fit succeeded. The
            // valid flag records whether GetChordAngles succeeded.
            if (relChdAngColumn >= 0 && row == m_refRow)
                m_refAnglesValid = GetChordAngles(m_rowModelIndex[static_cast<size_t>(row)], relChdAngColumn,
                                                  m_refNomChordAngle, m_refMeaChordAngle)
                                       ? 1
                                       : 0;
        };
        // Lead rows fit here one at a time, so their results exist before any worker starts.
        for (size_t k = 0; k < lead; ++k) {
            fitRow(order[k]);
            m_progress->SetPos(++done);
        }
        const int rest = static_cast<int>(order.size() - lead);
        // One log per remaining row. Each worker captures its messages into its own log, and the
        // second callback replays log k through WriteTraceLine and advances the progress bar.
        std::vector<CMessageLog> logs(static_cast<size_t>(rest));
        RunInOrder(
            rest, stackFit ? 1 : GetThreadCount(),
            [&](int k) {
                CMessageCapture capture(logs[static_cast<size_t>(k)]);
                fitRow(order[lead + static_cast<size_t>(k)]);
            },
            [&](int k) {
                logs[static_cast<size_t>(k)].Replay(WriteTraceLine);
                m_progress->SetPos(++done);
                return true;
            });
    }

    // Cell pass.
    IntegrateProfiles();
    const std::string calculating = FormatMessage(kMsgCalculating);
    if (m_progress) {
        m_progress->SetText(calculating);
        m_progress->SetPos(0);
    }
    // Running previous-row values start at zero for the first row.
    m_prevNomChordAngle = m_prevMeaChordAngle = 0.0;
    m_prevStackX = m_prevStackY = 0.0;
    m_prevStackT = {0.0, 0.0};
    m_prevTwist = 0.0;
    m_prevNomCentroid = {0.0, 0.0};
    m_prevMeaCentroid = {0.0, 0.0};
    for (int row = 0; row < m_sectionCount; ++row) {
        const size_t r = static_cast<size_t>(row);
        const int modelIndex = m_rowModelIndex[r];
        CSection* section = m_model->GetSection(modelIndex);
        // Rows without a model section or tolerance section get no cells computed but still
        // advance the progress bar.
        const int ts = FindToleranceSection(modelIndex);
        if (!section || ts < 0) {
            if (m_progress)
                m_progress->SetPos(row + 1);
            continue;
        }
        const CToleranceSection& tol = m_tolerances->m_sections[static_cast<size_t>(ts)];
        SetStatusText(calculating + " - " + section->GetName());

        // The group-0 fit alone decides m_rowHasFit, the row's bow point and its zone-form data.
        const int fitIndex = m_rowFitIndex[r][0];
        CBestFit* fit = section->GetBestFit(fitIndex);
        const CTransform* transform = fit ? section->GetBestFitTransform(fitIndex) : nullptr;
        m_rowHasFit = fit ? 1 : 0;
        // Without a fit the row has no bow point: nothing of the previous row carries over.
        m_rowBowPoint = m_rowNomBowPoint = {kUnset, kUnset, kUnset};
        if (fit) {
            double shift[2] = {0.0, 0.0}, angle = 0.0;
            // A fit without a result leaves the row's bow points unset.
            if (fit->GetResult(shift[0], shift[1], angle, -1)) {
                std::array<double, 3> bow, mea, nom;
                GetBowPoints(*section, shift, bowSide, centroidBow, bow, mea, nom);
                m_rowBowPoint = bow;
                // With a bow side, the row's bow is the measured crossing and its nominal bow is
                // the nominal crossing. With the centroid alone, the nominal bow is the origin at
                // the section height.
                if (bowSide) {
                    m_rowBowPoint = mea;
                    m_rowNomBowPoint = nom;
                } else if (centroidBow) {
                    m_rowNomBowPoint = nom;
                }
            }
        }
        // The zone form of the row is taken under its group-0 fit only.
        if (zoneFormTables && fit) {
            // A set LE or TE change overrides the first LE or TE offset.
            const double le = IsSet(tol.m_leChange) ? tol.m_leChange : tol.m_leOffset[0];
            const double te = IsSet(tol.m_teChange) ? tol.m_teChange : tol.m_teOffset[0];
            section->GetEdgeThicknessAlongMcl(kZoneFormStations, zoneForm, (*m_zoneForm[0])[row],
                                              (*m_zoneForm[1])[row], (*m_zoneForm[2])[row],
                                              (*m_zoneForm[3])[row], (*m_zoneForm[4])[row], le, te, transform);
        }
        // The per-point tables are filled only when the row has a fit and its section has nominal
        // points.
        if (nomPointTables && fit && !m_nomPointDev[r].empty())
            section->GetEdgeThicknessAtNominal(m_nomPointDev[r].data(), transform, m_nomPointActX[r].data(),
                                               m_nomPointActY[r].data());

        for (int c = 0; c < columns; ++c) {
            // A cell that fails to compute stays invalid and gets no trace line. Computed cells
            // are traced only when their nominal is non-zero.
            if (!CalculateCell(row, c, modelIndex, ts))
                continue;
            const CAnalysisCell& cell = m_cells[r][static_cast<size_t>(c)];
            if (cell.m_nominal != 0.0)
                DebugPrint(0, "%s",
                           FormatCellTrace(section->GetName(),
                                           GetKeywordName(m_calcCodes[static_cast<size_t>(c)], KEYWORD_CHARACTERISTIC),
                                           cell)
                               .c_str());
        }
        if (m_progress)
            m_progress->SetPos(row + 1);
    }

    m_profileIntegrals.clear();
    // Titles are built after every cell exists. The progress bar is destroyed and the status line
    // cleared before returning.
    BuildTitles();
    SetStatusText("");
    m_progress.reset();
    return true;
}
