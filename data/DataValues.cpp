/*
 * Converts the elements of a value block to grid texts and back, and tests the texts. Each element
 * type is a row of function pointers in one table; the fill, read and test functions of a row
 * share a fixed layout of bytes per element. Loading takes both the texts and the raw bytes of
 * every cell; writing back first converts all texts, then lays the raw bytes still held over the
 * result. The read functions put 0 for a text they cannot read, so a caller that must not lose a
 * value tests the rows first.
 */
#include "data/DataValues.h"
#include "model/codec/Real48.h"
#include "platform/NumberFormat.h"

#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The length of the hexadecimal prefix at i ("0x", "$", "x"), 0 when none.
int hexPrefix(const QString& text, qsizetype i)
{
    // The two-character form is tried first: "0x1F" begins with "0", which the one-character test
    // would take for a decimal number. Past the end of the text mid gives an empty string, hence
    // 0.
    if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        return 2;
    const QString one = text.mid(i, 1);
    return one == QLatin1String("$") || one.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

std::optional<int64_t> readHex(const QString& digits)
{
    // Eight digits fill the 32 bits exactly, so the shift below never pushes a digit out.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | uint32_t(d);
    }
    return int64_t(int32_t(v));   // a 32-bit pattern
}

std::optional<int64_t> readDecimal(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    int64_t v = 0;
    for (QChar c : digits) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
        // One more than INT32_MAX is let through so that "-2147483648" can be read;
        // ReadGridInteger refuses 2147483648 without the minus. Testing at each digit also keeps a
        // long text from overflowing v.
        if (v > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    return v;
}

// Element bytes of the block, read and written little-endian; elements the
// block does not hold read as zeros and are not written.
template <class T>
T elementAt(const QByteArray& block, int index)
{
    const qsizetype at = qsizetype(index) * qsizetype(sizeof(T));
    // An element only partly inside the block counts as absent: with 4-byte elements and a block
    // of 10 bytes, index 2 would need bytes 8 to 11 and reads as 0.
    if (at + qsizetype(sizeof(T)) > block.size())
        return T(0);
    return qFromLittleEndian<T>(block.constData() + at);
}

template <class T>
void putElement(QByteArray& block, int index, T value)
{
    const qsizetype at = qsizetype(index) * qsizetype(sizeof(T));
    if (at + qsizetype(sizeof(T)) <= block.size())
        qToLittleEndian<T>(value, block.data() + at);
}

double realAt(const QByteArray& block, qsizetype at)
{
    // The position is in bytes, not elements, because a cam point holds two reals.
    if (at + 6 > block.size())
        return 0;
    return decodeReal48(reinterpret_cast<const uint8_t*>(block.constData() + at));
}

void putReal(QByteArray& block, qsizetype at, double value)
{
    if (at + 6 > block.size())
        return;
    // A value the encoder refuses is stored as six zero bytes.
    const Real48 r = tryEncodeReal48(value).value_or(Real48{});
    std::copy(r.begin(), r.end(), block.data() + at);
}

// The rows the block holds room for, of those the cells have.
int rowsFitting(const TValueColumns& cells, const QByteArray& block, int elementBytes)
{
    // Column 1 stands for the length of all columns, so there must be at least one. The division
    // drops a partial element: 20 bytes hold one cam point of 12.
    return std::min<int>(int(cells.front().size()), int(block.size() / elementBytes));
}

// ---------------------------------------------------------------- bits

TValueColumns fillBits(const QByteArray& block, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << (elementAt<uint8_t>(block, i) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return {texts};
}

void readBits(const TValueColumns& cells, QByteArray& block)
{
    // Any text but "1" gives 0. A loaded byte of 5 is shown as "1" and becomes 1 here; WriteCells
    // then puts the 5 back if the cell was not written.
    for (int i = 0; i < rowsFitting(cells, block, 1); ++i)
        putElement<uint8_t>(block, i, cells[0][i] == QLatin1String("1") ? 1 : 0);
}

int bitInvalid(const TValueColumns& cells, int row)
{
    const QString& t = cells[0][row - 1];
    return t == QLatin1String("1") || t == QLatin1String("0") ? 0 : 1;
}

// ---------------------------------------------------------------- integers

template <class T>
TValueColumns fillIntegers(const QByteArray& block, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(elementAt<T>(block, i));
    return {texts};
}

template <class T>
void readIntegers(const TValueColumns& cells, QByteArray& block)
{
    // An unreadable text gives 0 and a large one is cut: "300" in a byte column would become 44,
    // so integerInvalid has to be asked beforehand.
    for (int i = 0; i < rowsFitting(cells, block, int(sizeof(T))); ++i)
        putElement<T>(block, i, T(ReadGridInteger(cells[0][i]).value_or(0)));   // its low bits
}

template <int64_t Low, int64_t High>
int integerInvalid(const TValueColumns& cells, int row)
{
    // Rows count from 1, the lists from 0. The limits apply to the signed value: "$FF" passes as a
    // byte, but "$FFFFFFFF" is -1 and fails in both unsigned types.
    const std::optional<int64_t> v = ReadGridInteger(cells[0][row - 1]);
    return v && *v >= Low && *v <= High ? 0 : 1;
}

// ---------------------------------------------------------------- reals

TValueColumns fillReals(const QByteArray& block, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << FormatGridReal(realAt(block, qsizetype(i) * 6));
    return {texts};
}

void readReals(const TValueColumns& cells, QByteArray& block)
{
    for (int i = 0; i < rowsFitting(cells, block, 6); ++i)
        putReal(block, qsizetype(i) * 6, ReadGridReal(cells[0][i]).value_or(0));
}

int realInvalid(const TValueColumns& cells, int row) { return ReadGridReal(cells[0][row - 1]) ? 0 : 1; }

// ---------------------------------------------------------------- cams

TValueColumns fillCams(const QByteArray& block, int count)
{
    QStringList masters, slaves;
    for (int i = 0; i < count; ++i) {
        // A point is 12 bytes, the master's six and then the slave's: for i = 2 they start at 24
        // and 30.
        masters << FormatGridReal(realAt(block, qsizetype(i) * 12));
        slaves << FormatGridReal(realAt(block, qsizetype(i) * 12 + 6));
    }
    return {masters, slaves};
}

void readCams(const TValueColumns& cells, QByteArray& block)
{
    for (int i = 0; i < rowsFitting(cells, block, 12); ++i) {
        putReal(block, qsizetype(i) * 12, ReadGridReal(cells[0][i]).value_or(0));
        putReal(block, qsizetype(i) * 12 + 6, ReadGridReal(cells[1][i]).value_or(0));
    }
}

// Only tests that both texts are reals; whether masters increase depends on a step this signature
// cannot carry, so that test needs a direct call of CamRowInvalid.
int camInvalid(const TValueColumns& cells, int row) { return CamRowInvalid(cells, row, false, 0); }

// The byte count of a row must agree with the stride its functions use (sizeof(T), 6 or 12), since
// StoredCells and WriteCells place the raw bytes by the table alone. Rows are found by their Size
// code, so their order is free.
const TElementKind kElementKinds[] = {
    {0, 1, 1, fillBits, readBits, bitInvalid},
    {1, 1, 1, fillIntegers<uint8_t>, readIntegers<uint8_t>, integerInvalid<0, 255>},
    {2, 2, 1, fillIntegers<uint16_t>, readIntegers<uint16_t>, integerInvalid<0, 65535>},
    {3, 4, 1, fillIntegers<int32_t>, readIntegers<int32_t>, integerInvalid<INT32_MIN, INT32_MAX>},
    {4, 6, 1, fillReals, readReals, realInvalid},
    {6, 12, 2, fillCams, readCams, camInvalid},
};

} // namespace

std::optional<int64_t> ReadGridInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    const int prefix = hexPrefix(text, i);
    std::optional<int64_t> v = prefix > 0 ? readHex(text.mid(i + prefix)) : readDecimal(text.mid(i));
    if (!v)
        return std::nullopt;
    // The sign applies to a hexadecimal pattern too: "-$FFFFFFFF" is 1, while "-$80000000" becomes
    // 2147483648 and is refused below. In 64 bits the negation cannot overflow.
    const int64_t signedValue = negative ? -*v : *v;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return signedValue;
}

// real = blanks, [sign], (digits [. digits] | . digits), [(E|e) [sign] digits]
// Scanned by hand and converted with from_chars: a cam table of 20001 rows
// is read several times a graph, and the scan is what it costs.
std::optional<double> ReadGridReal(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    // Each character scanned adds at most one to the buffer, so a text of up to 64 fits without a
    // test at every step.
    if (n - i > 64)
        return parseReal(text);   // no real the grid writes is this long
    char buffer[64];
    int length = 0;
    auto digits = [&] {
        int count = 0;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            buffer[length++] = char(text[i++].unicode());
            ++count;
        }
        return count;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        // A leading plus is dropped because from_chars does not accept one; in the exponent it
        // does, so the sign is kept there.
        if (text[i] == QLatin1Char('-'))
            buffer[length++] = '-';
        ++i;
    }
    int mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        buffer[length++] = '.';
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "-" do not.
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        buffer[length++] = 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            buffer[length++] = char(text[i++].unicode());
        // Without this test "1E" would be read as 1, since from_chars stops before an exponent
        // that has no digits.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over refuses the text, trailing blanks included.
    if (i != n)
        return std::nullopt;
    double value = 0;
    const std::from_chars_result r = std::from_chars(buffer, buffer + length, value);
    if (r.ec != std::errc() || !std::isfinite(value))
        return r.ec == std::errc::result_out_of_range ? parseReal(text) : std::nullopt;
    // A text can be a valid double and still not fit the 6-byte real, such as 1E300, so the last
    // word is left to typedReal48.
    return typedReal48(value);
}

// The windows' general format, its exponent always signed.
static QString formatSigned(double value, int precision, int exponentDigits)
{
    GeneralFormat format = generalFormat(precision, exponentDigits);
    format.plusSign = true;
    return formatGeneral(value, format);
}

QString FormatGridReal(double value) { return formatSigned(value, 8, 4); }

QString FormatCalculReal(double value) { return formatSigned(value, 7, 3); }

const TElementKind* ElementKind(int size)
{
    for (const TElementKind& k : kElementKinds)
        if (k.size == size)
            return &k;
    return nullptr;
}

// A cell's share of element i: its column's bytes of the element's.
static int cellBytes(const TElementKind& kind) { return kind.elementBytes / kind.columns; }

static qsizetype cellAt(const TElementKind& kind, int column, int row)
{
    // Column and row count from 0 here. For a cam kind a cell is 12 / 2 = 6 bytes, so column 1 of
    // row 3 starts at 3 * 12 + 6 = 42.
    return qsizetype(row) * kind.elementBytes + qsizetype(column) * cellBytes(kind);
}

TStoredColumns StoredCells(const TElementKind& kind, const QByteArray& block, int count)
{
    TStoredColumns stored(size_t(kind.columns));
    const int width = cellBytes(kind);
    for (int c = 0; c < kind.columns; ++c)
        for (int r = 0; r < count; ++r) {
            const qsizetype at = cellAt(kind, c, r);
            // Kinds with cells narrower than 6 bytes leave the rest zero; WriteCells copies back
            // only the cell's width.
            std::array<uint8_t, 6> bytes{};
            if (at + width <= block.size())
                std::copy_n(block.constData() + at, width, bytes.begin());
            stored[size_t(c)].push_back(bytes);   // an element the block lacks reads as zeros, as FillCells shows it
        }
    return stored;
}

void WriteCells(const TElementKind& kind, const TValueColumns& cells, const TStoredColumns& stored, QByteArray& block)
{
    // The order matters: ReadCells writes every row that fits, so stored bytes laid down before it
    // would be replaced by values rounded to the text's digits.
    kind.ReadCells(cells, block);
    const int width = cellBytes(kind);
    for (size_t c = 0; c < stored.size() && c < cells.size(); ++c)
        for (int r = 0; r < rowsFitting(cells, block, kind.elementBytes) && size_t(r) < stored[c].size(); ++r) {
            const qsizetype at = cellAt(kind, int(c), r);
            if (const TStoredCell& bytes = stored[c][size_t(r)]; bytes && at + width <= block.size())
                std::copy_n(bytes->begin(), width, block.data() + at);
        }
}

int CamRowInvalid(const TValueColumns& cells, int row, bool testIncreasing, double minStep)
{
    // The master is tested before the slave, so a row with both texts faulty reports column 1.
    const std::optional<double> master = ReadGridReal(cells[0][row - 1]);
    if (!master)
        return 1;
    if (!ReadGridReal(cells[1][row - 1]))
        return 2;
    if (row > 1 && testIncreasing) {
        const std::optional<double> previous = ReadGridReal(cells[0][row - 2]);
        // The step itself is not enough: after 10 with a minStep of 0.5, 10.5 fails and 10.6
        // passes. An unreadable previous master does not fail this row; it fails the test of its
        // own.
        if (previous && !(*master > *previous + minStep))
            return 1;
    }
    return 0;
}
