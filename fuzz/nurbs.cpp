// The stored NURBS curve record, as the math file holds it. A curve taken as
// valid can be evaluated over its range and stored again as it was read.
#include "FuzzSupport.h"
#include "geometry/NurbCurve.h"
#include "platform/BinaryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBinaryReader archive(reinterpret_cast<const char*>(data), size);
    CNurbCurve curve(archive, 0);
    if (!curve.IsValid())
        return 0;
    fuzz::Require(archive.Position() <= size, "the record is read within its bytes");
    const double a = curve.GetStartParam(), b = curve.GetEndParam();
    double point[3], d1[3], d2[3];
    for (int i = 0; i <= 8; ++i)
        curve.Evaluate(point, a + (b - a) * i / 8, d1, d2);
    CBinaryWriter out;
    curve.Write(out);
    fuzz::Require(out.Data() == std::string_view(reinterpret_cast<const char*>(data), archive.Position()),
                  "a valid record is stored again as it was read");
    return 0;
}
