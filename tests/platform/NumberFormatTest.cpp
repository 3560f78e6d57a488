#include "platform/NumberFormat.h"
#include <QLocale>
#include <gtest/gtest.h>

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
    EXPECT_EQ(formatGeneral(1.5), QString("1.5"));
    EXPECT_EQ(formatFixed(1.5, 2), QString("1.50"));
    EXPECT_EQ(parseNumber("1.5"), 1.5);
    EXPECT_FALSE(parseNumber("1,5"));
    QLocale::setDefault(saved);
}

TEST(NumberFormat, ParseNumber)
{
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

TEST(NumberFormat, GeneralFormatReadsBack)
{
    for (double v : {0.1, 1.0 / 7, 123.456, -9.87654321e-12, 6.02214076e23})
        EXPECT_DOUBLE_EQ(*parseNumber(formatGeneral(v, 17)), v) << v;
}
