// The yardstick of the whole-process timings: a bare program that reads the files
// named on its command line and converts every number in them, nothing else.
// `sorvi-batch PART.RPT` is timed beside `BareParse PART.RPT PART.FLV PART.TOL PART.MTH`
// (and a conversion beside `BareParse PART.NOM`) as whole processes, start-up included.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool StartsNumber(const char* p)
{
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return digit(p[0]) || ((p[0] == '-' || p[0] == '+' || p[0] == '.') && (digit(p[1]) || p[1] == '.'));
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 0;
    double sum = 0.0;
    for (int a = 1; a < argc; ++a) {
        std::FILE* file = std::fopen(argv[a], "rb");
        if (!file) {
            std::fprintf(stderr, "BareParse: cannot read %s\n", argv[a]);
            return 1;
        }
        std::string text;
        char buffer[1 << 16];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
        for (const char* p = text.c_str(); *p;) {
            char* end = nullptr;
            const double value = StartsNumber(p) ? std::strtod(p, &end) : 0.0;
            if (end && end != p) {
                sum += value;
                ++count;
                p = end;
            } else {
                ++p;
            }
        }
    }
    // Printed, so that no conversion can be left out as unused.
    std::printf("%ld numbers, sum %g\n", count, sum);
    return 0;
}
