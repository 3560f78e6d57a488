// Field-by-field little-endian records.
#include "model/codec/ByteIO.h"
#include "model/codec/PString.h"
#include "tests/support/TestSupport.h"

#include <functional>

// Every write appends straight after the one before, with no padding for alignment, so the pieces
// of the expected hex stand in the order of the calls.
TEST(ByteIO, WritesLittleEndianAtExactWidths)
{
    QByteArray out;
    ByteWriter w(out);
    w.u8(0xAB);
    w.u16(0x1234);
    w.u32(0x89ABCDEF);
    w.i16(-2);
    w.i32(-2);
    w.boolean(true);
    w.boolean(false);
    // 1.0 becomes 81 00 00 00 00 00: the exponent byte comes first, and the leading one of the
    // mantissa is implied, which leaves the other five bytes zero.
    w.real48(1.0);
    // The 3 is the capacity, not the length: a length byte 02, then "Hi", then one zero to fill
    // the field, four bytes in all.
    w.pstring("Hi", 3);
    w.bytes("xy", 2);
    w.zeros(2);
    const QByteArray expected = QByteArray::fromHex(
        "AB" "3412" "EFCDAB89" "FEFF" "FEFFFFFF" "01" "00" "810000000000" "02486900" "7879" "0000");
    EXPECT_EQ(firstDifference(expected, out), "");
    EXPECT_EQ(w.size(), expected.size());
}

TEST(ByteIO, RoundTrip)
{
    QByteArray out;
    ByteWriter w(out);
    w.u8(200);
    w.u16(65535);
    w.u32(4000000000u);
    w.i16(-32768);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no plain literal.
    w.i32(-2147483647 - 1);
    w.boolean(true);
    w.real48(-1234.5);
    // 0.1 has no exact binary form, so it travels and is compared as its encoded bytes; -1234.5 is
    // exact and can be compared as a double.
    w.real48Raw(encodeReal48(0.1));
    w.pstring(QString::fromUtf8("Über €"), 20);
    w.bytes(QByteArray("raw"));
    w.zeros(3);

    // The stream carries no field marks: the reads must repeat the order and the capacities of the
    // writes, or every later field shifts.
    ByteReader r(out);
    EXPECT_EQ(r.u8(), 200);
    EXPECT_EQ(r.u16(), 65535);
    EXPECT_EQ(r.u32(), 4000000000u);
    EXPECT_EQ(r.i16(), -32768);
    EXPECT_EQ(r.i32(), -2147483647 - 1);
    EXPECT_TRUE(r.boolean());
    EXPECT_EQ(r.real48(), -1234.5);
    EXPECT_EQ(r.real48Raw(), encodeReal48(0.1));
    EXPECT_EQ(r.pstring(20), QString::fromUtf8("Über €"));
    EXPECT_EQ(r.bytes(3), QByteArray("raw"));
    r.skip(3);
    EXPECT_EQ(r.remaining(), 0);
    EXPECT_EQ(r.position(), out.size());
    EXPECT_FALSE(r.failed());
}

TEST(ByteIO, NonZeroByteReadsAsTrue)
{
    const QByteArray b = QByteArray::fromHex("0201FF00");
    ByteReader r(b);
    EXPECT_TRUE(r.boolean());
    EXPECT_TRUE(r.boolean());
    EXPECT_TRUE(r.boolean());
    EXPECT_FALSE(r.boolean());
}

// A short block: the field that does not fit reads as zeros, every later read
// too, and failed() tells once at the end.
TEST(ByteIO, ShortReadFailsAndYieldsZeros)
{
    // Three bytes are too few for every case below. For pstring(5), which needs six, the leading
    // 01 would pass as a length, yet the result must be empty.
    const QByteArray block = QByteArray::fromHex("010203");
    const struct {
        const char* name;
        std::function<bool(ByteReader&)> readIsZero;
    } cases[] = {
        {"u32", [](ByteReader& r) { return r.u32() == 0; }},
        {"i32", [](ByteReader& r) { return r.i32() == 0; }},
        {"real48", [](ByteReader& r) { return r.real48() == 0.0; }},
        {"real48Raw", [](ByteReader& r) { return r.real48Raw() == Real48{}; }},
        {"pstring", [](ByteReader& r) { return r.pstring(5).isEmpty(); }},
        {"bytes", [](ByteReader& r) { return r.bytes(4) == QByteArray(4, '\0'); }},
        {"bytes negative", [](ByteReader& r) { return r.bytes(-1).isEmpty(); }},
        {"skip", [](ByteReader& r) { r.skip(4); return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure sticks to its reader, so each case needs a fresh one.
        ByteReader r(block);
        EXPECT_TRUE(c.readIsZero(r));
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.u8(), 0);    // nothing is read after a failure
        EXPECT_EQ(r.remaining(), 0);
    }
}

TEST(ByteIO, ReadsNothingBeyondItsBlock)
{
    const QByteArray memory = QByteArray::fromHex("1122334455");
    // The bytes after the second exist in memory, so a zero from the next read, not 33, shows that
    // the given size is the limit.
    ByteReader r(memory.constData(), 2);    // the block is the first two bytes only
    EXPECT_EQ(r.u16(), 0x2211);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_TRUE(r.failed());
}

TEST(ByteIO, FailedWriteLeavesTheOutputUnchanged)
{
    QByteArray out("keep");
    ByteWriter w(out);
    // 1e39 is beyond the largest real48, about 1.7e38. Both calls must throw before they append
    // anything, even the length byte of the string.
    EXPECT_THROW(w.real48(1e39), Real48RangeError);
    EXPECT_THROW(w.pstring(QString(6, 'a'), 5), PStringTooLong);
    EXPECT_EQ(out, QByteArray("keep"));
}
