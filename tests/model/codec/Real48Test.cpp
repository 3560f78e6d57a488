// The 6-byte real codec, checked against Free Pascal's own conversions
// (Real2Double of the system unit, Double2Real of unit Real48Utils) through a
// small oracle program compiled at test time from tests/model/oracle/real48.pas.
#include "model/codec/Real48.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

// Gives the bytes in stored order, exponent byte first, so 1.0 reads 810000000000. The upper case
// matters, because the tests compare these strings with literals and with each other.
QString hexOf(const Real48& r)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r.data()), 6).toHex().toUpper());
}

// The reverse of hexOf. Bytes missing from the text stay zero and those after the sixth are
// ignored, so a short line gives a wrong value rather than a failure here.
Real48 real48FromHex(const QString& hex)
{
    const QByteArray b = QByteArray::fromHex(hex.toLatin1());
    Real48 r{};
    for (int i = 0; i < 6 && i < b.size(); ++i)
        r[i] = uint8_t(b[i]);
    return r;
}

// Sends the exact bit pattern, padded to 16 digits (1.0 is 3FF0000000000000), so that no decimal
// rounding comes between the test and the oracle and the sign of -0.0 survives.
QString bitsOf(double d)
{
    return QString("%1").arg(std::bit_cast<uint64_t>(d), 16, 16, QChar('0')).toUpper();
}

// A line that is no hexadecimal number marks the test as failed but still returns a value, 0.0, so
// the caller goes on.
double doubleFromBits(const QString& hex)
{
    bool ok = false;
    const uint64_t bits = hex.toULongLong(&ok, 16);
    EXPECT_TRUE(ok) << hex.toStdString();
    return std::bit_cast<double>(bits);
}

// The Pascal oracle, compiled once per test program.
class PascalOracle {
public:
    // The static local runs the compiler at the first use only. A failed build is remembered as
    // well, and each test that needs the oracle then skips with the same reason.
    static PascalOracle& instance()
    {
        static PascalOracle oracle;
        return oracle;
    }
    // exe_ is set as the constructor's last step, so an empty path stands for each way the build
    // can fail.
    bool available() const { return !exe_.isEmpty(); }
    const QString& why() const { return why_; }

    // Real2Double of each 6-byte real.
    std::vector<double> decode(const std::vector<Real48>& reals)
    {
        QStringList requests;
        for (const Real48& r : reals)
            requests << hexOf(r);
        std::vector<double> out;
        // The answers are matched to the requests by position alone. A missing line makes the
        // result shorter than the input, which is why callers assert the sizes before they index.
        for (const QString& line : run(requests))
            out.push_back(doubleFromBits(line));
        return out;
    }

    // Double2Real of each double (Free Pascal truncates the fraction).
    std::vector<Real48> truncate(const std::vector<double>& values)
    {
        QStringList requests;
        for (double v : values)
            requests << bitsOf(v);
        std::vector<Real48> out;
        for (const QString& line : run(requests))
            out.push_back(real48FromHex(line));
        return out;
    }

private:
    PascalOracle()
    {
        const QString fpc = QStandardPaths::findExecutable("fpc");
        if (fpc.isEmpty()) {
            why_ = "fpc is not installed";
            return;
        }
        QProcess p;
        p.start(fpc, {"-v0", "-FE" + dir_.path(), sourcePath("tests/model/oracle/real48.pas")});
        p.waitForFinished(-1);
        const QString exe = dir_.path() + "/real48";
        if (p.exitCode() != 0 || !QFileInfo::exists(exe)) {
            why_ = "fpc failed: " + QString::fromLocal8Bit(p.readAllStandardOutput());
            return;
        }
        exe_ = exe;
    }

    QStringList run(const QStringList& requests)
    {
        QProcess p;
        // The program gets no argument that tells decode from truncate. The two kinds of request
        // differ only in their lines: 12 hexadecimal digits for a real, 16 for a double.
        p.start(exe_, {});
        p.write((requests.join('\n') + '\n').toLatin1());
        // Closing the channel gives the program the end of its input. Without it, a program that
        // reads to the end would wait for more, and the wait below, which has no time limit, would
        // never return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const QStringList lines =
            QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), requests.size()) << "the oracle answered " << lines.size() << " lines";
        return lines;
    }

    // Holds the compiled program and is deleted with this object, so exe_ is valid just as long as
    // the oracle lives.
    QTemporaryDir dir_;
    QString exe_;
    QString why_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would run on.
#define REQUIRE_ORACLE()                                                    \
    do {                                                                    \
        if (!PascalOracle::instance().available())                         \
            GTEST_SKIP() << PascalOracle::instance().why().toStdString();   \
    } while (0)

const double kUlpOf1 = std::ldexp(1.0, -39);    // spacing of the reals in [1, 2)

struct RoundCase {
    const char* name;
    double input;
    std::optional<double> expected;    // the value the 6-byte real holds; none: only the nearest rule
};

// 0.1 is the 40-bit significand CCCCCCCCCDh (rounded up) times 2^-43.
const double kTenth = std::ldexp(double(0xCCCCCCCCCDull), -43);
// Forty one bits times 2^87, which is 2^127 - 2^87, one step below 2^127.
const double kLargest = std::ldexp(double((1ull << 40) - 1), 87);
// Exponent byte 1 with an empty fraction. The byte is biased by 129 (1.0 has 81h), so this is 2^(1
// - 129).
const double kSmallest = std::ldexp(1.0, -128);

// The tie rows follow from the spacing 2^-39 above 1. 1 + 2^-40 lies halfway between 1 and 1 +
// 2^-39 and goes down to 1, whose last bit is 0; 1 + 3 * 2^-40 lies halfway between an odd and an
// even neighbour and goes up. At the lower end rounding comes before the range check: a value
// 2^-45 (relative) below the smallest normal carries up to it, while 0.75 of it stays below and
// becomes 0.
const RoundCase kRoundCases[] = {
    {"zero", 0.0, 0.0},
    {"negative zero", -0.0, 0.0},
    {"one", 1.0, 1.0},
    {"minus one", -1.0, -1.0},
    {"thousand", 1000.0, 1000.0},
    {"minus 1000.25", -1000.25, -1000.25},
    {"tenth", 0.1, kTenth},
    {"minus tenth", -0.1, -kTenth},
    {"1e-30", 1e-30, std::nullopt},
    {"-1e-30", -1e-30, std::nullopt},
    {"1e30", 1e30, std::nullopt},
    {"-1e30", -1e30, std::nullopt},
    {"pi", 3.14159265358979323846, std::nullopt},
    {"largest", kLargest, kLargest},
    {"largest negative", -kLargest, -kLargest},
    {"largest plus less than half an ulp", kLargest + std::ldexp(1.0, 84), kLargest},
    {"smallest normal", kSmallest, kSmallest},
    {"smallest normal negative", -kSmallest, -kSmallest},
    {"half the smallest normal", kSmallest / 2, 0.0},
    {"minus half the smallest normal", -kSmallest / 2, 0.0},
    {"just below the smallest normal rounds up to it", kSmallest * (1.0 - std::ldexp(1.0, -45)), kSmallest},
    {"0.75 of the smallest normal", kSmallest * 0.75, 0.0},
    {"smallest double denormal", std::numeric_limits<double>::denorm_min(), 0.0},
    {"1 - 2^-41 ties up into the next exponent", 1.0 - std::ldexp(1.0, -41), 1.0},
    {"2 - 2^-41 rounds up into the next exponent", 2.0 - std::ldexp(1.0, -41), 2.0},
    {"2 - 2^-40 ties up into the next exponent", 2.0 - std::ldexp(1.0, -40), 2.0},
    {"-(2 - 2^-41)", -(2.0 - std::ldexp(1.0, -41)), -2.0},
    {"tie to even, down", 1.0 + std::ldexp(1.0, -40), 1.0},
    {"tie to even, up", 1.0 + 3 * std::ldexp(1.0, -40), 1.0 + 2 * kUlpOf1},
    {"below half an ulp", 1.0 + kUlpOf1 / 2 - std::ldexp(1.0, -52), 1.0},
    {"above half an ulp", 1.0 + kUlpOf1 / 2 + std::ldexp(1.0, -52), 1.0 + kUlpOf1},
};

// For values within range: Pascal's Double2Real truncates to the lower
// neighbour; ours must decode (by Pascal's Real2Double) to that neighbour or
// the next one up, whichever is nearer, the even one on a tie.
void expectNearest(const std::vector<double>& values)
{
    std::vector<Real48> ours;
    for (double v : values)
        ours.push_back(encodeReal48(v));
    PascalOracle& oracle = PascalOracle::instance();
    const std::vector<Real48> truncated = oracle.truncate(values);
    const std::vector<double> lower = oracle.decode(truncated);
    const std::vector<double> got = oracle.decode(ours);
    ASSERT_EQ(lower.size(), values.size());
    ASSERT_EQ(got.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Sign and magnitude are stored apart, so truncation moves toward zero for both signs. The
        // neighbours are therefore sought among magnitudes, and the sign is checked on its own at
        // the end.
        const double v = std::fabs(values[i]);
        const double lo = std::fabs(lower[i]);
        int e = 0;
        std::frexp(lo, &e);
        // frexp gives lo = m * 2^e with m in [0.5, 1), so the last of 40 bits is worth 2^(e - 40).
        // For lo = 1.0, e is 1 and the step 2^-39; for lo = 2 - 2^-39 the same step leads to 2.0,
        // the next exponent. A lo of 0 has no such step, so inputs must not be below the smallest
        // normal.
        const double hi = lo + std::ldexp(1.0, e - 40);
        // Both differences are exact in a double, because lo and hi are within one step of v. A
        // true tie therefore compares equal and reaches the even rule.
        const double below = v - lo, above = hi - v;
        // Byte 1 is the lowest byte of the significand, as the CD in 0.1's 7DCDCCCCCC4C shows, so
        // its bit 0 is the last fraction bit.
        const bool loIsEven = (truncated[i][1] & 1) == 0;
        const double want = below < above ? lo : above < below ? hi : (loIsEven ? lo : hi);
        ASSERT_EQ(std::fabs(got[i]), want) << "input " << values[i] << " ours " << hexOf(ours[i]).toStdString();
        ASSERT_EQ(std::signbit(got[i]), std::signbit(values[i])) << values[i];
    }
}

} // namespace

// Known bytes, independent of any converter.
TEST(Real48, KnownBytes)
{
    // The exponent byte comes first, then the fraction from its low byte up, with the sign in the
    // top bit of the last byte. 10.0 is 1.25 * 2^3: the exponent is 3 + 129 = 84h, and the
    // fraction 0.25 sets bit 5 of the last byte, 20h.
    const struct { double value; const char* hex; double decoded; } cases[] = {
        {0.0, "000000000000", 0.0},     {-0.0, "000000000000", 0.0},
        {1.0, "810000000000", 1.0},     {-1.0, "810000000080", -1.0},
        {0.5, "800000000000", 0.5},     {2.0, "820000000000", 2.0},
        {10.0, "840000000020", 10.0},   {-1e10, "A20000F90295", -1e10},
        {0.1, "7DCDCCCCCC4C", kTenth},  {-0.1, "7DCDCCCCCCCC", -kTenth},
        {kSmallest, "010000000000", kSmallest},
        {kLargest, "FFFFFFFFFF7F", kLargest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexOf(encodeReal48(c.value)).toStdString(), c.hex) << c.value;
        EXPECT_EQ(decodeReal48(real48FromHex(c.hex)), c.decoded) << c.hex;
        // -0.0 == 0.0 holds, so the comparison above would let a negative zero through; the sign
        // bit is checked separately.
        EXPECT_FALSE(std::signbit(decodeReal48(real48FromHex(c.hex))) != (c.decoded < 0)) << c.hex;
    }
}

TEST(Real48, ExponentZeroDecodesToZeroWhateverTheOtherBytes)
{
    // The sign bit is set in both patterns, so neither it nor the fraction may count once the
    // exponent byte is 0.
    EXPECT_EQ(decodeReal48(real48FromHex("00FFFFFFFFFF")), 0.0);
    EXPECT_EQ(decodeReal48(real48FromHex("001234567880")), 0.0);
}

TEST(Real48, LimitsAreExact)
{
    EXPECT_EQ(real48Max(), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
    EXPECT_EQ(real48MinNormal(), std::ldexp(1.0, -128));
    // The tolerance is below one step of the format at this size (2^87, about 1.5e26), so the
    // constant may be off by less than a neighbouring real.
    EXPECT_NEAR(kReal48Max, real48Max(), 1e25);
}

// Each case: our bytes decode (ours and Pascal's Real2Double) to the expected
// value, equal Pascal's own encoding of that value, and are the nearest real.
TEST(Real48, RoundingAgainstPascal)
{
    REQUIRE_ORACLE();
    std::vector<Real48> ours;
    std::vector<double> expected, inRange;
    for (const RoundCase& c : kRoundCases) {
        ours.push_back(encodeReal48(c.input));
        // Rows without an expected value send 1.0 to keep the indexes of all the lists in step;
        // the loop below leaves before it would compare that answer.
        expected.push_back(c.expected.value_or(1.0));
        // expectNearest cannot work out a step below the smallest normal, so the underflow rows
        // are judged by their expected value alone.
        if (std::fabs(c.input) >= kSmallest)
            inRange.push_back(c.input);
    }
    const std::vector<double> pascalDecoded = PascalOracle::instance().decode(ours);
    const std::vector<Real48> pascalEncoded = PascalOracle::instance().truncate(expected);
    ASSERT_EQ(pascalDecoded.size(), ours.size());
    ASSERT_EQ(pascalEncoded.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const RoundCase& c = kRoundCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeReal48(ours[i]), pascalDecoded[i]);
        if (!c.expected)
            continue;
        EXPECT_EQ(pascalDecoded[i], *c.expected);
        // Many byte patterns decode to 0, since only the exponent byte counts. A zero is therefore
        // held to six zero bytes, also for the input -0.0.
        if (*c.expected != 0.0)
            EXPECT_EQ(hexOf(ours[i]), hexOf(pascalEncoded[i]));
        else
            EXPECT_EQ(hexOf(ours[i]), "000000000000");
    }
    expectNearest(inRange);
}

// Doubles with at most 40 significant bits within range: Pascal's encoding and
// ours give the same bytes, and both decoders give the value back exactly.
TEST(Real48, ExactValuesRoundTripAndMatchPascal)
{
    // A fixed seed repeats the same values in each run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<uint64_t> significand(1ull << 39, (1ull << 40) - 1);
    std::uniform_int_distribution<int> exponent(-128, 126);
    std::uniform_int_distribution<int> bitsKept(1, 40);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const int keep = bitsKept(random);
        // Clears all but the top bits: with keep = 1 just the leading bit is left and the value is
        // a power of two. The leading bit is always set, because the draw starts at 2^39.
        const uint64_t s = (significand(random) >> (40 - keep)) << (40 - keep);
        // s lies in [2^39, 2^40), so taking 39 off puts the value in [2^e, 2^(e+1)) for the drawn
        // exponent e; -128 to 126 then covers the whole range of the format.
        const double v = std::ldexp(double(s), exponent(random) - 39);
        values.push_back(random() & 1 ? -v : v);
    }
    std::vector<Real48> ours;
    for (double v : values) {
        ours.push_back(encodeReal48(v));
        ASSERT_EQ(decodeReal48(ours.back()), v) << hexOf(ours.back()).toStdString();
    }
    // Placed after our own round trip, which therefore still runs on a machine without the Pascal
    // compiler.
    REQUIRE_ORACLE();
    const std::vector<Real48> pascalEncoded = PascalOracle::instance().truncate(values);
    const std::vector<double> pascalDecoded = PascalOracle::instance().decode(ours);
    ASSERT_EQ(pascalEncoded.size(), values.size());
    ASSERT_EQ(pascalDecoded.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(hexOf(ours[i]), hexOf(pascalEncoded[i])) << values[i];
        ASSERT_EQ(pascalDecoded[i], values[i]) << hexOf(ours[i]).toStdString();
    }
}

// Full-precision doubles, with ties and near-ties made frequent.
TEST(Real48, RandomRoundingAgainstPascal)
{
    REQUIRE_ORACLE();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<uint64_t> significand(1ull << 52, (1ull << 53) - 1);
    // One exponent short of each limit: at 126 a value close to 2^127 could round up out of range,
    // and encodeReal48 would throw.
    std::uniform_int_distribution<int> exponent(-127, 125);
    std::uniform_int_distribution<int> low(0, 3);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        uint64_t s = significand(random);
        // A double has 53 significant bits and the real 40, so the low 13 bits (mask 1FFFh) are
        // rounded away and 1000h is exactly half a step. A plain random draw would hit that once
        // in 8192 values; here about a quarter of them do.
        switch (low(random)) {
        case 0: s = (s & ~0x1FFFull) | 0x1000; break;    // exactly half an ulp
        case 1: s = (s & ~0x1FFFull) | 0x0FFF; break;    // just below half
        case 2: s |= 0x1FFF; break;                      // just below the next real
        default: break;
        }
        const double v = std::ldexp(double(s), exponent(random) - 52);
        values.push_back(random() & 1 ? -v : v);
    }
    expectNearest(values);
}

TEST(Real48, OutOfRangeThrowsAndNeverWraps)
{
    const double halfUlpAboveMax = real48Max() + std::ldexp(1.0, 86);    // a tie: rounds to 2^127
    const double cases[] = {
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
        std::ldexp(1.0, 127), -std::ldexp(1.0, 127), 1e39, -1e300, halfUlpAboveMax,
    };
    for (double v : cases) {
        EXPECT_FALSE(tryEncodeReal48(v).has_value()) << v;
        try {
            encodeReal48(v);
            ADD_FAILURE() << "no exception for " << v;
        } catch (const Real48RangeError& e) {
            // NaN is unequal to itself, so the value carried by the exception needs its own check.
            if (std::isnan(v))
                EXPECT_TRUE(std::isnan(e.value));
            else
                EXPECT_EQ(e.value, v);
        }
    }
}

TEST(Real48, TryEncodeAgreesWithEncode)
{
    // The last two values lie below half of 2^-128 (about 2.9e-39). Underflow is no error:
    // tryEncodeReal48 must return a real for them, unlike for values that are too large.
    for (double v : {0.0, 1.5, -3.25e10, 1e-39, 1e-40}) {
        const std::optional<Real48> r = tryEncodeReal48(v);
        ASSERT_TRUE(r.has_value()) << v;
        EXPECT_EQ(*r, encodeReal48(v));
    }
}
