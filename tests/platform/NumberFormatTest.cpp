/*
 * Pins down, through tables of cases, how numbers become text and how text becomes numbers. The
 * formatting tests compare exact strings; most parsing tests compare optionals, so that a refused
 * text is told apart from a zero. Two tests take another implementation as their reference: strtod
 * for parseNumber, and the Real48 codec for roundToReal48. The tests share nothing but the default
 * locale, which one of them changes and puts back.
 */
#include "platform/NumberFormat.h"
#include "model/codec/Real48.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <QLocale>
#include <gtest/gtest.h>

// The second argument counts significant digits, and an integer part that needs more of them
// brings the exponent: 123456 stays plain at 15 digits and becomes 1.23E+5 at 3. On the small side
// 0.00001 is still plain and 0.000001 is 1E-6. Rounding may add a digit in front: 99.96 at 3
// digits gives 100.
TEST(NumberFormat, GeneralFormat)
{
    struct Case {
        double value;
        int digits;
        const char* expected;
    } cases[] = {
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {1, 15, "1"},
        {-2.5, 15, "-2.5"},
        {0.1, 15, "0.1"},
        {1.0 / 3, 15, "0.333333333333333"},
        {2.0 / 3, 4, "0.6667"},
        {123456, 15, "123456"},
        {123456, 3, "1.23E+5"},
        {1e15, 15, "1E+15"},
        {999999999999999, 15, "999999999999999"},
        {1.5e20, 15, "1.5E+20"},
        {0.00001, 15, "0.00001"},
        {0.000001, 15, "1E-6"},
        {-1.25e-7, 15, "-1.25E-7"},
        {99.96, 3, "100"},
        {9.99, 2, "10"},
        {1234.5, 7, "1234.5"},
        {32767, 15, "32767"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.digits), QString(c.expected)) << c.value << " / " << c.digits;
}

// Halves round away from zero: 2.5, -2.5 and 0.125 are exact in binary, so they are true ties and
// must give 3, -3 and 0.13. A negative value that rounds to zero loses its sign, as -0.001 does at
// two decimals.
TEST(NumberFormat, FixedFormat)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 2, "0.00"}, {1.005, 1, "1.0"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}, {-3.14159, 3, "-3.142"},
        {-0.001, 2, "0.00"}, {1e6, 1, "1000000.0"}, {0.125, 2, "0.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString(c.expected)) << c.value << " / " << c.decimals;
}

TEST(NumberFormat, PointWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // EXPECT and not ASSERT up to the restore: a failed ASSERT would leave the test at once, with
    // the French default still set for the tests that follow.
    EXPECT_EQ(formatGeneral(1.5), QString("1.5"));
    EXPECT_EQ(formatFixed(1.5, 2), QString("1.50"));
    EXPECT_EQ(parseNumber("1.5"), 1.5);
    EXPECT_FALSE(parseNumber("1,5"));
    QLocale::setDefault(saved);
}

TEST(NumberFormat, ParseNumber)
{
    // Blanks may stand around a number but not inside it. A point needs a digit on at least one
    // side, an exponent needs digits, and a value past the range of a double, such as 1e999, is
    // refused instead of read as infinity.
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"0", 0.0}, {"12", 12.0}, {"-12.5", -12.5}, {"+3", 3.0}, {" 4.25 ", 4.25}, {".5", 0.5},
        {"5.", 5.0}, {"1e3", 1000.0}, {"1.5E-2", 0.015}, {"-2E+2", -200.0},
        {"", std::nullopt}, {" ", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt},
        {"12abc", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt},
        {"--1", std::nullopt}, {"1 000", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.expected) << "'" << c.text << "'";
}

// Every number reads as the C library's strtod reads it, bit for bit: long
// mantissas, halfway cases, the ends of the range, subnormals, signs,
// points at either end.
TEST(NumberFormat, ParseNumberRoundsAsTheCLibrary)
{
    // The first text is 2^53 + 1, halfway between two doubles; the tie goes to the even one,
    // 9007199254740992.
    QStringList texts = {"9007199254740993", "0.30000000000000004", "2.2250738585072014e-308", "4.9e-324",
                         "1e-310", "1.7976931348623157e308", "-0", "+.5e+1", "-5.E-1", "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827", "1e23", "8.5e-323"};
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i) {
        // The sum covers all numbers of one fixed length, so the first digit is never zero.
        QString digits = QString::number(100000000000000000ULL + random() % 900000000000000000ULL);
        // The position runs from 0 up to and including the size, which also puts the point before
        // the first digit or after the last.
        digits.insert(int(random() % (digits.size() + 1)), QLatin1Char('.'));
        QString t = (random() % 2 ? "-" : "") + digits;
        // Exponents from -290 to 279 keep the value inside the range of a double whatever place
        // the point has; an overflow would be refused and fail the ASSERT below.
        if (random() % 2)
            t += "e" + QString::number(int(random() % 570) - 290);
        texts << t;
    }
    for (const QString& t : texts) {
        const double expected = std::strtod(t.toLatin1().constData(), nullptr);
        const std::optional<double> got = parseNumber(t);
        ASSERT_TRUE(got) << t.toStdString();
        // Compares the bytes because == takes 0.0 and -0.0 as equal, and the text "-0" must keep
        // its sign.
        EXPECT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << t.toStdString();
    }
}

// The largest long long is read and the next number is refused, not wrapped. A point or an
// exponent is refused even where the value is whole, as in 1.0 and 1e3.
TEST(NumberFormat, ParseInteger)
{
    struct Case {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        {"0", 0}, {"-32768", -32768}, {" +7 ", 7}, {"2147483648", 2147483648LL},
        {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
        {"1.0", std::nullopt}, {"1e3", std::nullopt}, {"", std::nullopt}, {"12x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.expected) << "'" << c.text << "'";
}

// Seventeen significant digits are enough to tell any two doubles apart, so the text must lead
// back to the value; EXPECT_DOUBLE_EQ allows four units in the last place.
TEST(NumberFormat, GeneralFormatReadsBack)
{
    for (double v : {0.1, 1.0 / 7, 123.456, -9.87654321e-12, 6.02214076e23})
        EXPECT_DOUBLE_EQ(*parseNumber(formatGeneral(v, 17)), v) << v;
}

TEST(NumberFormat, GeneralFormatParameters)
{
    // The new-series servo's general 7: fixed from 0.0001 up to a 7-digit
    // integer part, else an exponent without sign or leading zeros.
    const GeneralFormat servo7{7, 0, false, -4, 6};
    // The same rule with three digits: 999 has the decimal exponent 2 and stays fixed, 1500 has 3
    // and becomes 1.5E3.
    const GeneralFormat servo3{3, 0, false, -4, 2};
    struct Case {
        double value;
        GeneralFormat format;
        const char* expected;
    } cases[] = {
        {32000000, servo7, "3.2E7"}, {0.00001, servo7, "1E-5"}, {0.0001, servo7, "0.0001"},
        {1234567, servo7, "1234567"}, {12345678, servo7, "1.234568E7"}, {-2.5e-9, servo7, "-2.5E-9"},
        {0, servo7, "0"}, {1500, servo3, "1.5E3"}, {999, servo3, "999"}, {9.996, servo3, "10"},
        {32000000, generalFormat(7, 2), "3.2E07"}, {0.00001, generalFormat(7, 2), "0.00001"},
        {0.000001, generalFormat(7, 2), "1E-06"}, {2.5, generalFormat(7, 2), "2.5"},
        {1.5e20, generalFormat(15, 0), "1.5E20"}, {123456, generalFormat(3, 2), "1.23E05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.format), QString(c.expected)) << c.value;
}

// Stricter than parseNumber: leading blanks pass, but a trailing blank or a tab does not. The
// range is that of the 6-byte real, at both ends: 1e39 and 1e-50 are refused, while a zero
// mantissa reads as zero whatever its exponent.
TEST(NumberFormat, ParseRealFollowsTheDecimalConversion)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"12.5", 12.5}, {"  7", 7.0}, {"-3", -3.0}, {"+.5", 0.5}, {"1E3", 1000.0}, {"2e-2", 0.02},
        {"7 ", std::nullopt}, {"", std::nullopt}, {"3,5", std::nullopt}, {"1.2.3", std::nullopt},
        {"1e", std::nullopt}, {"\t7", std::nullopt}, {"1e39", std::nullopt}, {"1e-50", std::nullopt},
        {"1e-400", std::nullopt}, {"-2.9e-39", std::nullopt}, {"2.9387359E-39", 2.9387359e-39}, {"0e-400", 0.0},
        {"-0.00", 0.0},
    };
    for (const Case& c : cases) {
        const auto v = parseReal(c.text);
        // Must be an ASSERT: the comparison below reads both optionals and needs both to hold a
        // value.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (v) {
            // Rounded to the 6-byte real: within its 39 fraction bits of the decimal value.
            EXPECT_NEAR(*v, *c.expected, 1e-11 * std::max(1.0, std::fabs(*c.expected))) << "'" << c.text << "'";
        }
    }
}

// A number written right that the 6-byte real cannot hold is told apart
// from a text that is no number.
TEST(NumberFormat, ARealPastTheTypeIsToldApartFromNoNumber)
{
    for (const char* past : {"1e39", "-2e38", " 1e-50", "1e-400", "-2.9e-39", "1e400"})
        EXPECT_TRUE(realOutOfRange(past)) << past;
    // False covers two kinds of text, numbers that fit and texts that are no number, so it does
    // not mean that the text can be read.
    for (const char* other : {"12.5", "1.7e38", "2.94e-39", "0e-400", "7 ", "3,5", "", "abc", "1e"})
        EXPECT_FALSE(realOutOfRange(other)) << other;
}

// Reads digits as far as they go and ignores the rest. No digits give 0, and a number too large is
// held at the 32-bit maximum: 99999999999 gives 2147483647.
TEST(NumberFormat, LeadingInteger)
{
    struct Case {
        const char* text;
        long long expected;
    } cases[] = {{"12.5", 12}, {"7", 7}, {" 42x", 42}, {"-8", -8}, {"abc", 0}, {"", 0}, {"99999999999", INT32_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(leadingInteger(c.text), c.expected) << "'" << c.text << "'";
}

// The rounding to the 6-byte real against the codec's own encoding.
TEST(NumberFormat, RoundingToTheSixByteRealMatchesItsCodec)
{
    for (double v : {0.1, 1.0 / 3, 12.5, 10.01, -7.3e-12, 3.2e7, 1e30, 255.00000000001, 2.0 / 7})
        EXPECT_EQ(*roundToReal48(v), decodeReal48(encodeReal48(v))) << v;
    // Too large gives no value, but too small gives zero, unlike parseReal, which refuses 1e-50.
    EXPECT_FALSE(roundToReal48(1e39));
    EXPECT_EQ(*roundToReal48(1e-40), 0.0);
}
