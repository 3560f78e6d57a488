/*
 * Turns variables into file entries and back, and moves their values between the list, its rows
 * and the data editor windows. Entries come in through readEntry, which checks the sizes against
 * each other before it fills the data block, and go out through writeEntry. A window knows its
 * variable only by index, so Sort first fetches the values and closes the windows, then writes the
 * entries in the new order and reloads the file.
 */
#include "model/project/VarList.h"
#include "model/services/SystemReason.h"
#include "model/codec/ByteIO.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/codec/Real48.h"
#include "platform/Beep.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "platform/WindowSide.h"
#include <algorithm>

// ---------------------------------------------------------------- the record

int ElementLength(int type)
{
    static constexpr int lengths[kVarTypeCount] = {1, 1, 2, 4, 6, 0, TCam::kSize};
    return type >= 0 && type < kVarTypeCount ? lengths[type] : 0;
}

// Number is one byte, so a 0 there sends Count() to NewNumber: 300 is kept as Number 0, NewNumber
// 300. Up to 255 NewNumber keeps its former value, which Count() ignores while Number is not 0.
void TVar::SetCount(int count)
{
    if (count <= 255) {
        Number = uint8_t(count);
    } else {
        Number = 0;
        NewNumber = uint16_t(count);
    }
}

void TVar::writeEntry(ByteWriter& out) const
{
    WriteRecord(out, *this);
    // The block has one spare byte per element, so the copy stops at Len x count: of the 30 bytes
    // of 10 integers, 20 go out. A shorter block is filled up with zeros to the length readEntry
    // expects.
    out.bytes(Data.constData(), std::min(ElementBytes(), int(Data.size())));
    out.zeros(ElementBytes() - int(Data.size()));
}

// Data is set only after the last check has passed. After a refusal the other fields may already
// hold what was read, so the variable must not be used.
QString TVar::readEntry(ByteReader& in)
{
    if (in.remaining() < kRecordSize)
        return (in.remaining() == 1 ? ProgramText(3869, "%1 byte left, a record needs %2")
                                    : ProgramText(3433, "%1 bytes left, a record needs %2"))
            .arg(in.remaining())
            .arg(kRecordSize);
    const QString problem = ReadRecord(in, *this);
    if (!problem.isEmpty())
        return NamedProblem(Name, problem);
    // A string may have any length from 1 up. For the other types Len must match the table: a real
    // with Len 4 would let firstValue read 6 bytes where the element has 4.
    const bool lenOk = Size == VarString ? Len >= 1 : Len == ElementLength(Size);
    if (!lenOk)
        return ProgramText(3434, "%1: element length %2 does not fit type %3").arg(ShownField(Name)).arg(Len).arg(Size);
    if (Count() < 1)
        return ProgramText(3435, "%1: no element count").arg(ShownField(Name));
    if (ElementBytes() > in.remaining())
        return ProgramText(3436, "%1: %2 bytes of values, %3 left").arg(ShownField(Name)).arg(ElementBytes()).arg(in.remaining());
    Data = NewBlock(Count());
    const QByteArray elements = in.bytes(ElementBytes());
    std::copy(elements.begin(), elements.end(), Data.begin());
    return QString();
}

// ---------------------------------------------------------------- the list

namespace {

// The wait window's caption while the variables are sorted (425 names the
// outputs card among the project window's card types).
constexpr uint16_t kTextSorting = 3014;
// A data window grown past what a variable may hold, and the caption of its box.
constexpr uint16_t kTextTooManyElements = 3450, kTextVariableCaption = 3451;

constexpr TEntryFile kVarFile{".VAR", ".~VA", 258, 262, 266};

// Gives a text only for a saved variable with exactly one element; arrays, cam tables and blocks
// shorter than one element give an empty one. A string shows just its first character, or nothing
// when that byte is 0.
QString firstValue(const TVar& v)
{
    if (!v.Saved || v.Number != 1 || v.Data.size() < v.Len)
        return QString();
    ByteReader in(v.Data);
    switch (v.Size) {
    case VarBit:
    case VarByte: return QString::number(in.u8());
    case VarInteger: return QString::number(in.u16());
    case VarLong: return QString::number(in.i32());
    case VarReal: return formatGeneral(in.real48(), 7);
    case VarString: return v.Data.at(0) ? decode1252(v.Data.left(1)) : QString();
    default: return QString();
    }
}

// The order of Sort: saved variables with an address between 1 and 65534 by
// address, then the others by type and by name compared byte by byte; ties
// keep the row order (the sort is stable).
bool sortsBefore(const TVar* a, const TVar* b)
{
    auto early = [](const TVar* v) { return v->Saved && v->Adress > 0 && v->Adress < 65535; };
    if (early(a) != early(b))
        return early(a);
    if (early(a))
        return a->Adress < b->Adress;
    if (a->Size != b->Size)
        return a->Size < b->Size;
    // Bytes are compared, so upper case comes first: Zone (5Ah) sorts ahead of alpha (61h).
    return encode1252(a->Name) < encode1252(b->Name);
}

} // namespace

TVarList::TVarList() : TEntryList(kVarFile, &RowText) {}

QString TVarList::RowText(const TVar& v) { return RowText(v, ReadString(uint16_t(152 + v.Size))); }

QString TVarList::RowText(const TVar& v, const QString& typeText)
{
    const QChar tab = QLatin1Char('\t');
    // A cam table's stored count is 2 above its points: 12 stored shows as 10.
    const int shown = v.Size == VarCam ? v.Count() - 2 : v.Count();
    return v.Name + tab + typeText + tab + QString::number(shown) + tab + QString::number(v.Adress) + tab
           + firstValue(v);
}

bool TVarList::Sort(const QString& projectFile, QListWidget* box)
{
    if (!TakeBackAndCloseEditors(box))
        return false;
    QList<TVar*> vars = InRowOrder(*this, box);
    std::stable_sort(vars.begin(), vars.end(), sortsBefore);
    OpenWaitForm(ReadString(kTextSorting));
    SetProgressBar(0);
    const bool written = WriteEntries(projectFile, vars);
    SetProgressBar(50);
    // The reload brings the list itself into the new order, as only the local pointers were
    // sorted. After a failed write it is skipped, and the list in memory stays as it was.
    const bool ok = written && ReadFromFile(projectFile, box);
    SetProgressBar(100);
    CloseWaitForm();
    return ok;
}

bool TVarList::ReadFromEditor(int32_t index, QListWidget* box) { return TakeBack(At(index), index, box); }

// A window whose values cannot be handed back (a cell its checks refuse: the
// library says why; more elements than a count may hold: said here) keeps
// them, and the variable keeps its own.
bool TVarList::TakeBack(TVar* v, int32_t index, QListWidget* box)
{
    const TDataLibrary& editor = Libraries().Data;
    if (!v || !editor.GetDataLen || !editor.GetData)
        return true;
    const int count = editor.GetDataLen(index);
    if (count < 0) {
        TVar refused = *v;
        editor.GetData(index, &refused);   // refused: the window says why
        return false;
    }
    if (count == 0)
        return true;   // no window
    if (count > kMaxElements) {
        ShowMessageBox(ReadString(kTextTooManyElements).arg(v->Name).arg(count), ReadString(kTextVariableCaption),
                       MessageStyle::IconError);
        return false;
    }
    // The new block is sized for the window's count before GetData fills it, while the stored
    // count is still the old one. If GetData fails, putting the old block back therefore restores
    // the variable.
    QByteArray old = v->Data;
    const int oldCount = v->Count();
    v->Data = v->NewBlock(count);
    if (!editor.GetData(index, v)) {
        v->Data = old;
        return true;
    }
    v->SetCount(count);
    if (box) {
        SetRowText(box, index, RowText(*v));
        SelectRow(box, index);
    }
    // A window only looked at changes nothing.
    if (count != oldCount)
        SetMustCompile();
    if (count != oldCount || v->Data.left(v->ElementBytes()) != old.left(v->ElementBytes()))
        Modified = true;
    return true;
}

bool TVarList::TakeBackAndCloseEditors(QListWidget* box)
{
    const QList<TVar*> all = AllItems(*this);
    // Two passes, so that no window closes before all have handed over their values. When one
    // refuses, the variables before it have already taken theirs.
    for (int i = 0; i < all.size(); ++i)
        if (!TakeBack(all[i], i, box))
            return false;
    if (Libraries().Data.DeleteData)
        for (int i = 0; i < all.size(); ++i)
            Libraries().Data.DeleteData(i);
    return true;
}

void TVarList::Read(QString& name, uint8_t& type, uint16_t& count, uint8_t& len, bool& saved) const
{
    const TVar* v = GetVar();
    if (!v)
        return;
    name = v->Name;
    type = v->Size;
    count = uint16_t(v->Count());
    len = v->Len;
    saved = v->Saved;
}

void TVarList::Show(int32_t index)
{
    // Turns away a call that arrives while an earlier one is still inside the library; the flag
    // must be cleared on every way out.
    if (ShowInProgress) {
        beep();
        return;
    }
    ShowInProgress = true;
    pushBusyCursor();
    TVar* v = At(index);
    const TDataLibrary& editor = Libraries().Data;
    if (v && v->Saved && editor.SetData) {
        editor.SetData(index, v);
        if (editor.Show)
            editor.Show(index);
    }
    popBusyCursor();
    ShowInProgress = false;
}

// Closes the windows without fetching their values, unlike TakeBackAndCloseEditors.
void TVarList::CloseAll()
{
    if (!Libraries().Data.DeleteData)
        return;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        Libraries().Data.DeleteData(i);
}
