// The element types: the integer and real readers, the grid's real formats,
// and each type's validity test and round trip through a value block.
#include "data/DataValues.h"
#include "model/codec/Real48.h"
#include "platform/NumberFormat.h"
#include "tests/data/DataTestSupport.h"

namespace {

// An empty value means that the reader must refuse the text.
struct TIntegerCase {
    const char* text;
    std::optional<int64_t> value;
};

// Blanks are taken in front but not behind. Hexadecimal texts may fill all 32 bits, so $FFFFFFFF
// reads as -1, while the decimal 2147483648 is refused as too large.
const TIntegerCase kIntegerCases[] = {
    {"0", 0},          {"  42", 42},         {"-7", -7},           {"+7", 7},
    {"$FF", 255},      {"xff", 255},         {"X10", 16},          {"0x1F", 31},
    {"0X1f", 31},      {"$FFFFFFFF", -1},    {"$7FFFFFFF", INT32_MAX}, {"-$10", -16},
    {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
    {"$123456789", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt},
    {"1.5", std::nullopt}, {"$", std::nullopt}, {"$G", std::nullopt}, {"--1", std::nullopt},
};

TEST(DataValues, TheIntegerReaderTakesDecimalAndHexadecimalTexts)
{
    for (const TIntegerCase& c : kIntegerCases)
        EXPECT_EQ(ReadGridInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

struct TValidityCase {
    TVarType type;
    const char* text;
    bool valid;
};

// A bit takes exactly "0" or "1": " 1" fails here although the integer reader accepts leading
// blanks. A long accepts $FFFFFFFF because it reads as -1, and 1E39 exceeds the largest real.
const TValidityCase kValidityCases[] = {
    {VarBit, "0", true},        {VarBit, "1", true},          {VarBit, "2", false},
    {VarBit, " 1", false},      {VarBit, "", false},          {VarByte, "255", true},
    {VarByte, "$FF", true},     {VarByte, "256", false},      {VarByte, "-1", false},
    {VarByte, "abc", false},    {VarInteger, "65535", true},  {VarInteger, "65536", false},
    {VarInteger, "$FFFF", true}, {VarLong, "-2147483648", true}, {VarLong, "2147483648", false},
    {VarLong, "$FFFFFFFF", true}, {VarReal, "1.5E3", true},   {VarReal, "-.5", true},
    {VarReal, "1,5", false},    {VarReal, "", false},         {VarReal, "1E39", false},
    // Below the smallest real, not 0: the type would hold 0, which was not typed.
    {VarReal, "1e-45", false},  {VarReal, "2.9e-39", false},  {VarReal, "-1e-40", false},
    {VarReal, "2.9387359E-0039", true}, {VarReal, "0", true}, {VarReal, "-0.0E-99", true},
};

TEST(DataValues, EachTypeTellsItsInvalidTexts)
{
    for (const TValidityCase& c : kValidityCases) {
        const TElementKind* kind = ElementKind(c.type);
        ASSERT_TRUE(kind);
        const TValueColumns cells{{QString::fromLatin1(c.text)}};
        // The result is the number of the offending column, from 1, or 0 for a valid row; with a
        // single column a bad text gives 1.
        EXPECT_EQ(kind->CellInvalid(cells, 1), c.valid ? 0 : 1) << int(c.type) << " " << c.text;
    }
    EXPECT_FALSE(ElementKind(VarString)) << "string cells are neither loaded, stored nor checked";
}

TEST(DataValues, RealsAreShownWithEightDigitsAndAFourDigitExponent)
{
    // 12345678 just fits in eight digits, while 1234567890 is rounded and gets an exponent. On the
    // small side the change comes between 0.00001 and 0.000001.
    const std::pair<double, const char*> cases[] = {
        {1234567890, "1.2345679E+0009"}, {0.5, "0.5"}, {3, "3"}, {-12.25, "-12.25"},
        {12345678, "12345678"}, {0.000001, "1E-0006"}, {0.00001, "0.00001"}, {0, "0"},
    };
    // Values pass through the six-byte real first, so the text is that of the stored number. The
    // dereference needs cases within that type's range.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatGridReal(*roundToReal48(value)), QLatin1String(text)) << value;
    EXPECT_EQ(FormatCalculReal(-5), QLatin1String("-5"));
    // This format keeps seven significant digits and a three-digit exponent, unlike the grid's.
    EXPECT_EQ(FormatCalculReal(123456789), QLatin1String("1.234568E+008"));
}

TEST(DataValues, EveryTypeRoundTripsThroughItsBlock)
{
    // The texts that come back may differ from those typed: integers return in decimal, so $FF
    // becomes 255, and reals in the grid's format.
    struct TRoundTrip {
        TVarType type;
        QStringList texts;
        QStringList back;
    };
    const TRoundTrip cases[] = {
        {VarBit, {"1", "0", "1"}, {"1", "0", "1"}},
        {VarByte, {"0", "$FF", "17"}, {"0", "255", "17"}},
        {VarInteger, {"65535", "0x10", "3"}, {"65535", "16", "3"}},
        {VarLong, {"-1", "$FFFFFFFF", "2147483647"}, {"-1", "-1", "2147483647"}},
        {VarReal, {"0.5", "1234567890", "-3"}, {"0.5", "1.2345679E+0009", "-3"}},
    };
    for (const TRoundTrip& c : cases) {
        const TElementKind* kind = ElementKind(c.type);
        // One spare byte per element: three reals get 21 bytes, of which 18 are written and the
        // last 3 must keep the fill byte.
        QByteArray block((kind->elementBytes + 1) * 3, kUnwritten);
        kind->ReadCells({c.texts}, block);
        EXPECT_EQ(block.mid(kind->elementBytes * 3), QByteArray(3, kUnwritten))
            << "nothing past the elements is written";
        EXPECT_EQ(kind->FillCells(block, 3).front(), c.back) << int(c.type);
    }
}

TEST(DataValues, CamRowsNeedRealsAndIncreasingMasters)
{
    // The first list holds the masters, the second the slaves, and rows count from 1. The last
    // argument is the distance a master must exceed: row 3 lies 20 - 10 = 10 above row 2, so 9.9
    // passes and 10 does not. With the flag false the distance is ignored, but unreadable texts
    // still fail: row 4 in column 2, row 5 in column 1.
    const TValueColumns cells{{"-5", "10", "20", "30", "abc"}, {"0", "0", "1", "x", "2"}};
    EXPECT_EQ(CamRowInvalid(cells, 1, true, 0), 0) << "the entry row has no predecessor";
    EXPECT_EQ(CamRowInvalid(cells, 3, true, 9.9), 0);
    EXPECT_EQ(CamRowInvalid(cells, 3, true, 10), 1) << "20 is not above 10 + 10";
    EXPECT_EQ(CamRowInvalid(cells, 3, false, 10), 0);
    EXPECT_EQ(CamRowInvalid(cells, 4, true, 0), 2);
    EXPECT_EQ(CamRowInvalid(cells, 5, false, 0), 1);
}

TEST(DataValues, TheRealReaderAgreesWithTheProgramsNumberReader)
{
    // Valid, malformed and out-of-range texts are mixed so that the two readers must agree on what
    // they refuse as well as on the values.
    const char* texts[] = {"0", "  1.5", "-2", "+3.", ".25", "1e3", "1E-3", "-1.5e+2", "1e39", "1e-50", "",
                           " ", ".", "1.5 ", "1,5", "e3", "1e", "1e+", "--1", "1..2", "0x10", "12345678901234567890",
                           "1.7014118346031e38", "-0"};
    for (const char* t : texts)
        EXPECT_EQ(ReadGridReal(QString::fromLatin1(t)), parseReal(QString::fromLatin1(t))) << t;
}

} // namespace
