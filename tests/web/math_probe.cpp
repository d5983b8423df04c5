// The math routines whose results reach the programs' output, called on the
// same arguments natively and in the page's WebAssembly (web/CMakeLists.txt
// builds it there as zolt-math-probe), so that math_test.mjs can hold the
// two to the same bits.
//
//   math_probe COUNT              a line per routine and block of BLOCK
//                                 arguments: "NAME BLOCK HASH", the hash of
//                                 the bits of every result in the block
//   math_probe COUNT NAME         that routine's arguments and results, a
//                                 line each, in hexadecimal bits
//
// COUNT arguments per routine, the same on every machine: drawn by a fixed
// generator from what the programs give these routines (angles of rings,
// degrees, ratios of a hole to its circle, points of a ring), the edges
// (near multiples of a right angle, near 1, tiny and huge values, the
// powers of ten) and any bits at all.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long BLOCK = 10000;                       // arguments per hash
constexpr std::uint64_t SEED = 0x2545F4914F6CDD1DULL;
constexpr std::uint64_t FNV_START = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;
constexpr std::uint64_t QUIET_NAN_BITS = 0x7ff8000000000000ULL;
constexpr int KINDS = 8;                            // ways an argument is drawn
constexpr double TWO_PI = 6.283185307179586;
constexpr double RAD_PER_DEG = 0.017453292519943295;
constexpr int MAX_HOLES = 1000;                     // ring angles 2 pi k / n, n up to this
constexpr int ULPS = 64;                            // neighbours of an edge, either side
constexpr int POW10_LOW = -400;                     // the powers of ten tried
constexpr int POW10_HIGH = 400;
constexpr double BIG = 1e37;                        // the figures of a huge ring

struct draw {
    std::uint64_t s;
};

std::uint64_t next(draw& d)
{
    d.s ^= d.s << 13;
    d.s ^= d.s >> 7;
    d.s ^= d.s << 17;
    return d.s;
}

double from_bits(std::uint64_t b)
{
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

std::uint64_t bits_of(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double uniform(draw& d, double lo, double hi)
{
    return lo + (hi - lo) * (static_cast<double>(next(d) >> 11) * 0x1p-53);
}

double near(draw& d, double x)
{
    return from_bits(bits_of(x) + next(d) % (2 * ULPS + 1) - ULPS);
}

double any_bits(draw& d)
{
    return from_bits(next(d));
}

// An angle: of a ring, in degrees, near a right angle, any.
double angle(draw& d)
{
    const int n = 1 + static_cast<int>(next(d) % MAX_HOLES);
    const long k = static_cast<long>(next(d) % (2 * static_cast<std::uint64_t>(n))) - n;
    switch (next(d) % KINDS) {
    case 0: return TWO_PI * static_cast<double>(k) / n;
    case 1: return static_cast<double>(k % 720) * RAD_PER_DEG;
    case 2: return near(d, TWO_PI / 4 * static_cast<double>(k % 8));
    case 3: return uniform(d, -TWO_PI, TWO_PI);
    case 4: return uniform(d, -BIG, BIG);
    case 5: return near(d, 0x1p-30 * static_cast<double>(k));
    case 6: return uniform(d, -1e6, 1e6);
    default: return any_bits(d);
    }
}

// A ratio: of a hole to its circle, near 1, tiny, any.
double ratio(draw& d)
{
    switch (next(d) % KINDS) {
    case 0: return uniform(d, 0, 1);
    case 1: return near(d, 1.0);
    case 2: return near(d, -1.0);
    case 3: return uniform(d, 0.99, 1);
    case 4: return uniform(d, 0, 1e-6);
    case 5: return uniform(d, 0, 1) / uniform(d, 1, BIG);
    case 6: return uniform(d, -1, 1);
    default: return any_bits(d);
    }
}

// A length: a coordinate or a figure of a part, small to huge.
double length(draw& d)
{
    switch (next(d) % KINDS) {
    case 0: return uniform(d, -100, 100);
    case 1: return uniform(d, -BIG, BIG);
    case 2: return uniform(d, 0, 1e-3);
    case 3: return near(d, std::pow(10.0, static_cast<double>(next(d) % 60) - 20));
    case 4: return uniform(d, 0, 10);
    case 5: return uniform(d, -1e12, 1e12);
    case 6: return near(d, 0);
    default: return any_bits(d);
    }
}

enum class routine { sin,
                     cos,
                     sincos_sin,
                     sincos_cos,
                     tan,
                     asin,
                     atan2,
                     pow,
                     log10,
                     hypot,
                     count };

const char* const NAMES[] = {"sin", "cos", "sincos.sin", "sincos.cos", "tan", "asin", "atan2", "pow", "log10", "hypot"};

// The i-th call of routine r: its arguments, and its result.
struct call {
    double x;
    double y;
    double result;
};

call compute(routine r, draw& d, long i)
{
    call c{0, 0, 0};
    double s = 0;
    double co = 0;
    switch (r) {
    case routine::sin:
        c.x = angle(d);
        c.result = std::sin(c.x);
        break;
    case routine::cos:
        c.x = angle(d);
        c.result = std::cos(c.x);
        break;
    case routine::sincos_sin:
    case routine::sincos_cos:
        c.x = angle(d);
        s = std::sin(c.x);
        co = std::cos(c.x);
        c.result = r == routine::sincos_sin ? s : co;
        break;
    case routine::tan:
        c.x = i % 2 == 0 ? angle(d) : uniform(d, 0, TWO_PI / 4);
        c.result = std::tan(c.x);
        break;
    case routine::asin:
        c.x = ratio(d);
        c.result = std::asin(c.x);
        break;
    case routine::atan2:
        c.y = length(d);
        c.x = length(d);
        c.result = std::atan2(c.y, c.x);
        break;
    case routine::pow:
        if (i <= POW10_HIGH - POW10_LOW) {
            c.x = 10;
            c.y = static_cast<double>(POW10_LOW + i);
        } else {
            c.x = std::fabs(length(d));
            c.y = uniform(d, -30, 30);
        }
        c.result = std::pow(c.x, c.y);
        break;
    case routine::log10:
        c.x = std::fabs(length(d));
        c.result = std::log10(c.x);
        break;
    case routine::hypot:
        c.x = length(d);
        c.y = length(d);
        c.result = std::hypot(c.x, c.y);
        break;
    case routine::count: break;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: math_probe COUNT [NAME]\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const bool dump = argc == 3;
    for (int r = 0; r < static_cast<int>(routine::count); r++) {
        if (dump && std::strcmp(argv[2], NAMES[r]) != 0)
            continue;
        draw d{SEED + static_cast<std::uint64_t>(r)};
        std::uint64_t hash = FNV_START;
        for (long i = 0; i < count; i++) {
            const call c = compute(static_cast<routine>(r), d, i);
            const long block = i / BLOCK;
            if (dump)
                std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", bits_of(c.x), bits_of(c.y),
                            bits_of(c.result));
            // a NaN's sign and payload are WebAssembly's choice, and no
            // program prints one: every NaN counts as the same
            hash = (hash ^ (std::isnan(c.result) ? QUIET_NAN_BITS : bits_of(c.result))) * FNV_PRIME;
            if ((i + 1) % BLOCK == 0 || i + 1 == count) {
                if (!dump)
                    std::printf("%s %ld %016" PRIx64 "\n", NAMES[r], block, hash);
                hash = FNV_START;
            }
        }
    }
    return 0;
}
