/*
 * Converts a constant between its value bytes in memory, its entry in the list's file and the row
 * that shows it. Loading the list passes each entry through readEntry, which accepts it only when
 * type, length and count agree; saving goes back through writeEntry. Rows decode the same bytes by
 * type.
 */
#include "model/project/ConstList.h"
#include "model/services/SystemReason.h"
#include "model/codec/ByteIO.h"
#include "model/services/Language.h"
#include "model/project/VarList.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include <algorithm>

// ---------------------------------------------------------------- the record

void TConst::writeEntry(ByteWriter& out) const
{
    WriteRecord(out, *this);
    // After readEntry, Data is one byte longer than the value; the minimum keeps that closing zero
    // out of the file.
    out.bytes(Data.constData(), std::min(ValueBytes(), int(Data.size())));
    out.zeros(ValueBytes() - int(Data.size()));
}

QString TConst::readEntry(ByteReader& in)
{
    if (in.remaining() < kRecordSize)
        return (in.remaining() == 1 ? ProgramText(3869, "%1 byte left, a record needs %2")
                                    : ProgramText(3433, "%1 bytes left, a record needs %2"))
            .arg(in.remaining())
            .arg(kRecordSize);
    const QString problem = ReadRecord(in, *this);
    if (!problem.isEmpty())
        return NamedProblem(Name, problem);
    if (Size != VarString && Len != ElementLength(Size))
        return ProgramText(3437, "%1: value length %2 does not fit type %3").arg(ShownField(Name)).arg(Len).arg(Size);
    if (Number != 1)
        return ProgramText(3438, "%1: %2 values, a constant has one").arg(ShownField(Name)).arg(Number);
    // Checked before anything is allocated or copied, so a file cut off inside a value is refused
    // with both byte counts.
    if (ValueBytes() > in.remaining())
        return ProgramText(3439, "%1: %2 bytes of value, %3 left").arg(ShownField(Name)).arg(ValueBytes()).arg(in.remaining());
    // Zero-filled with a byte to spare: a string of Len 5 gets 6 bytes, 5 come from the file and
    // the last stays zero.
    Data = QByteArray((Len + 1) * Number, '\0');
    const QByteArray value = in.bytes(ValueBytes());
    std::copy(value.begin(), value.end(), Data.begin());
    return QString();
}

// ---------------------------------------------------------------- the list

namespace {
constexpr TEntryFile kConstFile{".CST", ".~CS", 257, 261, 265};
}

TConstList::TConstList() : TEntryList(kConstFile, &RowText) {}

QString TConstList::ValueText(const TConst& c)
{
    if (c.Number != 1 || c.Data.size() < c.Len)
        return QString();
    ByteReader in(c.Data);
    switch (c.Size) {
    case VarBit:
    case VarByte: return QString::number(in.u8());
    // Unsigned, unlike the long below: two bytes FF show 65535, while four bytes FF in a long show
    // -1.
    case VarInteger: return QString::number(in.u16());
    case VarLong: return QString::number(in.i32());
    case VarReal: return formatGeneral(in.real48(), 7);
    case VarString: return decode1252(c.Data.left(c.Len));
    default: return QString();
    }
}

QString TConstList::RowText(const TConst& c) { return RowText(c, ReadString(uint16_t(152 + c.Size))); }

QString TConstList::RowText(const TConst& c, const QString& typeText)
{
    const QChar tab = QLatin1Char('\t');
    return c.Name + tab + typeText + tab + ValueText(c);
}

void TConstList::Read(QString& name, uint8_t& type, uint8_t& number, uint8_t& len) const
{
    const TConst* c = GetConst();
    if (!c)
        return;
    // Reached only with a current constant; otherwise the caller's variables keep what they held,
    // so set them beforehand.
    name = c->Name;
    type = c->Size;
    number = c->Number;
    len = c->Len;
}
