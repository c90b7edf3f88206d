// The stored record of a NURBS curve: the writer and the constructor that reads it.
#include "geometry/NurbCurve.h"

#include "platform/BinaryArchive.h"

namespace {

// Bytes of the record after the order field, for the counts read before it.
size_t RecordTail(int ncp, int order, bool withWeights)
{
    const size_t n = static_cast<size_t>(ncp);
    return 6 + 16 + 32 + 8 * (n + static_cast<size_t>(order)) + 24 * n + (withWeights ? 8 * n : 0);
}

}  // namespace

CNurbCurve::CNurbCurve(CBinaryReader& archive, uint8_t units)
{
    m_units = units;
    ReadRecord(archive);
}

void CNurbCurve::ReadRecord(CBinaryReader& archive)
{
    int16_t version = 0;
    if (!archive.GetInt16(version))
        return;
    const bool withWeights = version >= 1000;
    if (withWeights)
        version = static_cast<int16_t>(version - 1000);
    if (version != 1)
        return;

    int16_t ncp = 0, order = 0;
    if (!archive.GetDouble(m_refParam) || !archive.GetInt16(ncp) || !archive.GetInt16(order))
        return;
    // Counts are checked against what the curve can hold and what the bytes left
    // can hold before anything is sized by them.
    if (order < 1 || order > kMaxOrder || ncp < order ||
        RecordTail(ncp, order, withWeights) > archive.Remaining())
        return;
    m_ncp = ncp;
    m_order = order;
    if (!Allocate(withWeights))
        return;
    m_valid = 0;

    int16_t knotCount = 0, periodic = 0, polynomial = 0;
    if (!archive.GetInt16(knotCount) || knotCount != m_ncp + m_order)
        return;
    if (!archive.GetInt16(periodic) || !archive.GetInt16(polynomial) || !archive.GetDouble(m_t0) ||
        !archive.GetDouble(m_t1) || !archive.GetDouble(m_min[0]) || !archive.GetDouble(m_min[1]) ||
        !archive.GetDouble(m_max[0]) || !archive.GetDouble(m_max[1]))
        return;
    m_periodic = periodic;
    m_polynomial = polynomial;
    for (int i = 0; i < m_knotCount; ++i) {
        if (!archive.GetDouble(m_knots[i]))
            return;
        // Span searches rely on a non-decreasing knot vector (a NaN fails too).
        if (i > 0 && !(m_knots[i] >= m_knots[i - 1]))
            return;
    }
    for (double& v : m_control)
        if (!archive.GetDouble(v))
            return;
    for (double& w : m_weights)
        if (!archive.GetDouble(w))
            return;
    if (m_periodic)
        m_period = m_t1 - m_t0;
    m_valid = 1;
}

void CNurbCurve::Write(CBinaryWriter& file) const
{
    const bool withWeights = !m_weights.empty();
    file.PutInt16(withWeights ? 1001 : 1);
    file.PutDouble(m_refParam);
    file.PutInt16(static_cast<int16_t>(m_ncp));
    file.PutInt16(static_cast<int16_t>(m_order));
    file.PutInt16(static_cast<int16_t>(m_knotCount));
    file.PutInt16(static_cast<int16_t>(m_periodic));
    file.PutInt16(static_cast<int16_t>(m_polynomial));
    file.PutDouble(m_t0);
    file.PutDouble(m_t1);
    WriteBounds(file, m_min, m_max);
    for (double k : m_knots)
        file.PutDouble(k);
    for (double v : m_control)
        file.PutDouble(v);
    for (double w : m_weights)
        file.PutDouble(w);
}
