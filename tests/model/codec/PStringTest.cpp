// Length-prefixed Windows-1252 texts.
#include "model/codec/PString.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds the expected bytes of a whole field: the head first, zeros up to size. The size is the
// capacity plus one for the length byte, so field({3, 'A', 'B', 'C'}, 11) is 03 41 42 43 and seven
// zeros. The head must not be longer than size.
QByteArray field(std::initializer_list<int> head, int size)
{
    QByteArray out(size, '\0');
    int i = 0;
    // The head is a list of ints because a code such as 0xE9 would be a narrowing error in a
    // braced list of signed chars.
    for (int b : head)
        out[i++] = char(b);
    return out;
}

} // namespace

TEST(PString, EncodesToExactFields)
{
    const struct {
        const char* name;
        QString text;
        int capacity;
        QByteArray bytes;
    } cases[] = {
        {"empty", "", 255, QByteArray(256, '\0')},
        {"empty, capacity 0", "", 0, QByteArray(1, '\0')},
        {"short, padded with zeros", "ABC", 10, field({3, 'A', 'B', 'C'}, 11)},
        {"exactly full", "ABCDE", 5, field({5, 'A', 'B', 'C', 'D', 'E'}, 6)},
        {"1252 characters", QString::fromUtf8("é€"), 8, field({2, 0xE9, 0x80}, 9)},
        {"255 characters", QString(255, 'x'), 255, char(255) + QByteArray(255, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray got = encodePString(c.text, c.capacity);
        // The whole field is compared, so stale bytes in the padding fail too, which the decoded
        // text alone would not show.
        EXPECT_EQ(firstDifference(c.bytes, got), "");
        EXPECT_EQ(decodePString(got.constData(), c.capacity), c.text);
    }
}

TEST(PString, TooLongThrows)
{
    const struct { int length, capacity; } cases[] = {{256, 255}, {6, 5}, {1, 0}, {1000, 255}};
    for (const auto& c : cases) {
        try {
            encodePString(QString(c.length, 'a'), c.capacity);
            ADD_FAILURE() << "no exception for " << c.length << " in " << c.capacity;
        } catch (const PStringTooLong& e) {
            EXPECT_EQ(e.length, c.length);
            EXPECT_EQ(e.capacity, c.capacity);
        }
    }
}

TEST(PString, CutKeepsTheFirstCharacters)
{
    // The length byte must be that of the cut text, 255; the low byte of 300 would be 44.
    EXPECT_EQ(encodePStringCut(QString(300, 'z'), 255), char(255) + QByteArray(255, 'z'));
    EXPECT_EQ(encodePStringCut("ABCDEFG", 3), field({3, 'A', 'B', 'C'}, 4));
    EXPECT_EQ(encodePStringCut("AB", 3), field({2, 'A', 'B'}, 4));
}

TEST(PString, DecodeReadsOnlyTheFieldAndTheLength)
{
    // a damaged length byte is capped at the capacity
    const QByteArray damaged = field({200, 'A', 'B', 'C', 'D', 'E'}, 6);
    EXPECT_EQ(decodePString(damaged.constData(), 5), "ABCDE");
    // bytes after the length are ignored
    const QByteArray trailing = field({2, 'H', 'i', 'X', 'Y'}, 6);
    EXPECT_EQ(decodePString(trailing.constData(), 5), "Hi");
    // every code of the code page decodes, 80h is the euro sign
    const QByteArray euro = field({3, 0x80, 0xE9, 0xFF}, 4);
    EXPECT_EQ(decodePString(euro.constData(), 3), QString::fromUtf8("€éÿ"));
}

TEST(PString, CapacityOutsideTheLengthByteIsRefused)
{
    // The text is empty, so its length cannot be what is refused: 256 does not fit the one length
    // byte, and -1 is no size.
    EXPECT_THROW(encodePString("", 256), std::invalid_argument);
    EXPECT_THROW(encodePStringCut("", -1), std::invalid_argument);
    const QByteArray f(300, '\0');
    EXPECT_THROW(decodePString(f.constData(), 256), std::invalid_argument);
}
