#pragma once
// The project's global variables: declared outside the task texts, kept in
// <project folder>/<project name>.VAR (backup .~VA) as a sequence of entries,
// each a 364-byte record image followed by the element bytes of its data
// block. The compiler lays the variables out from these records, the
// transfers and the data editor read and write the data blocks in place.
#include "model/codec/RecordFields.h"
#include "model/project/ListSupport.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class QListWidget;
class TConstList;
class TVarDialog;

// Variable types, the record's Size byte (names: language texts 152 + type).
enum TVarType : uint8_t { VarBit = 0, VarByte = 1, VarInteger = 2, VarLong = 3, VarReal = 4, VarString = 5, VarCam = 6 };

// The saved memory: the controller numbers its saved values with 16-bit
// numbers, those of the project's saved variables from 400 + their address.
// A saved variable holds one value per element, a cam table two per point
// (its X and its Y), so it ends at 400 + address + values - 1, at most 65535.
constexpr int kSavedNumberBase = 400;
constexpr int kLastSavedNumber = 65535;
// The values a saved variable of `type` with `count` elements (for a cam
// table the stored count, the points typed plus 2) holds.
constexpr int SavedValueCount(int type, int count) { return type == VarCam ? 2 * count : count; }
// The last address a saved variable of so many values may start at.
constexpr int LastSavedAddress(int values) { return kLastSavedNumber - kSavedNumberBase - values + 1; }
inline constexpr int kVarTypeCount = 7;

// Element length of a type; 0 for the string type, whose length is chosen.
int ElementLength(int type);

// One cam point: master position X and slave position Y, two 6-byte reals.
struct TCam {
    double X = 0;
    double Y = 0;
    static constexpr int kSize = 12;
};

struct TVar {
    QString Name;
    uint8_t Number = 0;         // element count when 1 to 255; 0: the count is in NewNumber
    uint8_t Len = 0;            // element length in bytes
    bool Saved = false;         // kept in the controller's saved memory
    uint16_t Adress = 0;        // address in the saved memory; 0 when not saved
    uint16_t NewNumber = 0;     // element count when Number is 0
    std::array<uint8_t, 96> Reserved{};   // no meaning; kept as read
    uint8_t Size = 0;           // the type, TVarType
    // The data block: (Len + 1) x count bytes, the first Len x count the
    // elements (initial values), little-endian; the rest spare, never stored.
    QByteArray Data;

    int Count() const { return Number != 0 ? Number : NewNumber; }
    // Stores the count: in Number up to 255, else in NewNumber with Number 0.
    void SetCount(int count);
    int ElementBytes() const { return Len * Count(); }
    // A zero-filled block of (Len + 1) x count bytes.
    QByteArray NewBlock(int count) const { return QByteArray((Len + 1) * count, '\0'); }

    // The record image, 364 bytes: its fields in order (RecordFields.h). The
    // data pointer is meaningless in the file.
    template <class V>
    static constexpr void Fields(V& v)
    {
        v.text("Name", &TVar::Name, 255);
        v.u8("Number", &TVar::Number);
        v.u8("Len", &TVar::Len);
        v.boolean("Saved", &TVar::Saved);
        v.u16("Adress", &TVar::Adress);
        v.u16("NewNumber", &TVar::NewNumber);
        v.bytes("Reserved", &TVar::Reserved);
        v.u8("Size", &TVar::Size, kVarTypeCount - 1);
        v.pointer("Data");
    }
    static constexpr int kRecordSize = 364;

    // The file entry: the record image, then the Len x count element bytes.
    void writeEntry(ByteWriter& out) const;
    // Reads one entry; an empty text when it is sound, else what is wrong with
    // it (nothing past the end of the data is read, no block larger than the
    // bytes present is made).
    QString readEntry(ByteReader& in);
};
static_assert(RecordSize<TVar>() == TVar::kRecordSize);
static_assert(FieldOffset<TVar>("Size") == 359);

class TVarList : public TEntryList<TVar> {
public:
    TVarList();
    using TTypedLinkList<TVar>::Read;

    // Rewrites the file in sorted order (saved variables by address, then by
    // type and name) and reloads it. Open data editors are taken back and
    // closed first. False, with the list unchanged, when the file could not be
    // written.
    bool Sort(const QString& projectFile, QListWidget* box);

    // The most elements a variable may hold (its count is 16 bits).
    static constexpr int kMaxElements = 65535;

    // Takes edited values back from the data editor window of that index.
    // False when the window cannot hand them back (a refused cell, too many
    // elements): it keeps them, a box has said why, the variable is unchanged.
    bool ReadFromEditor(int32_t index, QListWidget* box);
    // Every data editor's values back, then every data editor closed: needed
    // before variables are renumbered, as the windows are known by index.
    // False, with every window still open, when one refuses.
    bool TakeBackAndCloseEditors(QListWidget* box);

    void Read(QString& name, uint8_t& type, uint16_t& count, uint8_t& len, bool& saved) const;
    TVar* GetVar() const { return Read(); }

    void Show(int32_t index);
    void CloseAll();

    // The dialog operations (variable dialog).
    void Add(const QString& projectFile, TConstList* constList, bool assistant, QListWidget* box);
    void Edit(const QString& projectFile, TConstList* constList, bool assistant, QListWidget* box);
    void Delete(QListWidget* box, bool assistant);

    // The row: name, type text, count (points of a cam table), address, value.
    static QString RowText(const TVar& v);
    static QString RowText(const TVar& v, const QString& typeText);

    TVarDialog* VarDialog = nullptr;   // the variable dialog while one is open
    bool ShowInProgress = false;

private:
    bool TakeBack(TVar* v, int32_t index, QListWidget* box);
};
