/*
 * Implements the CTransform mapping: a rotation plus an origin and an offset. SetIdentity,
 * RotateAboutAxis or SetFromNormal build it, and Transform and InverseTransform then apply it to
 * the first two or three components. A tolerant band test for scalar values sits beside it.
 */
#include "geometry/Transform.h"

#include <cmath>

#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

CTransform::CTransform()
{
    SetIdentity();
}

CTransform::CTransform(int dimension) : m_dimension(dimension == 3 ? 3 : 2)
{
    SetIdentity();
}

void CTransform::SetIdentity()
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m_rotation[i][j] = i == j ? 1.0 : 0.0;
        m_origin[i] = 0.0;
        m_offset[i] = 0.0;
    }
}

bool CTransform::RotateAboutAxis(int axis, double angle)
{
    if (axis < 0 || axis > 2)
        return false;
    // p and q follow the axis cyclically, so the result stays right-handed for every axis; axis 2
    // gives the usual z rotation, with m[0][1] = -s.
    const int p = (axis + 1) % 3;
    const int q = (axis + 2) % 3;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double m[3][3] = {};
    m[p][p] = c;
    m[p][q] = -s;
    m[q][p] = s;
    m[q][q] = c;
    m[axis][axis] = 1.0;

    // The product goes through a temporary because m_rotation is read for every entry while it is
    // being replaced.
    double product[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product[i][j] = m_rotation[i][0] * m[0][j] + m_rotation[i][1] * m[1][j] +
                            m_rotation[i][2] * m[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_rotation[i][j] = product[i][j];
    return true;
}

bool CTransform::SetFromNormal(double* normal)
{
    double u[3];
    double v[3];
    // The auxiliary axis is x when the normal's x part is the larger, else y; which one is
    // taken decides the frame of a stored skewed section.
    if (std::fabs(normal[1]) < std::fabs(normal[0])) {
        // Both branches yield u x v = n: here v = n x x and u = v x n, and below u = y x n and v =
        // n x u. Equal magnitudes take the y branch.
        static const double xAxis[3] = {1.0, 0.0, 0.0};
        Normalize(normal, normal, 3);
        CrossProduct(normal, xAxis, v);
        Normalize(v, v, 3);
        CrossProduct(v, normal, u);
        Normalize(u, u, 3);
    } else {
        static const double yAxis[3] = {0.0, 1.0, 0.0};
        Normalize(normal, normal, 3);
        CrossProduct(yAxis, normal, u);
        Normalize(u, u, 3);
        CrossProduct(normal, u, v);
        Normalize(v, v, 3);
    }
    for (int j = 0; j < 3; ++j) {
        m_rotation[0][j] = u[j];
        m_rotation[1][j] = v[j];
        m_rotation[2][j] = normal[j];
    }
    return true;
}

void CTransform::Transform(const double* in, int flag, double* out) const
{
    const int n = m_dimension == 3 ? 3 : 2;
    // Copying in to d first is what lets in and out be the same array. In 2-D only the leading 2 x
    // 2 block of the rotation is used.
    double d[3];
    for (int i = 0; i < n; ++i)
        d[i] = flag ? in[i] - m_origin[i] : in[i];
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += m_rotation[i][j] * d[j];
        out[i] = flag ? sum + m_offset[i] : sum;
    }
}

void CTransform::InverseTransform(const double* in, int flag, double* out) const
{
    const int n = m_dimension == 3 ? 3 : 2;
    double d[3];
    for (int i = 0; i < n; ++i)
        d[i] = flag ? in[i] - m_offset[i] : in[i];
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += m_rotation[j][i] * d[j];
        out[i] = flag ? sum + m_origin[i] : sum;
    }
}

void CTransform::Dump(const std::string& title) const
{
    DebugPrint(0, "%s", title.c_str());
    DebugPrint(0, "B %9.4f %9.4f %9.4f", m_offset[0], m_offset[1], m_offset[2]);
    DebugPrint(0, "M %9.4f %9.4f %9.4f", m_origin[0], m_origin[1], m_origin[2]);
    for (int i = 0; i < 3; ++i)
        DebugPrint(0, "  %9.4f %9.4f %9.4f", m_rotation[i][0], m_rotation[i][1], m_rotation[i][2]);
}

bool GetBandExcess(double value, double low, double high, double tolerance, double& excess)
{
    excess = 0.0;
    // The low side is tested first. With the band [0, 10] and tolerance 0.5, a value of -1 gives
    // excess -1 and true, while 10.5 is not beyond the tolerance and gives false.
    if (low - value > tolerance) {
        excess = value - low;
        return true;
    }
    if (value - high > tolerance) {
        excess = value - high;
        return true;
    }
    return false;
}
