#pragma once
// The project's global constants: named values of one of six types, kept in
// <project folder>/<project name>.CST (backup .~CS) as a sequence of entries,
// each a 363-byte record image followed by the value bytes. The compiler puts
// their values into the code.
#include "model/codec/RecordFields.h"
#include "model/project/ListSupport.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class QListWidget;
class TVarList;

// Constant types: the variable types without the cam table.
inline constexpr int kConstTypeCount = 6;

struct TConst {
    QString Name;
    uint8_t Number = 1;          // number of values; always 1
    uint8_t Len = 0;             // length of one value in bytes (a string's length, 0 to 255)
    std::array<uint8_t, 100> Reserved{};   // no meaning; kept as read
    uint8_t Size = 0;            // the type, 0 to 5
    // The value block: (Len + 1) x Number bytes, the first Len x Number the
    // value; a string's characters are therefore followed by a zero byte.
    QByteArray Data;

    int ValueBytes() const { return Len * Number; }

    // The record image, 363 bytes: its fields in order (RecordFields.h). The
    // data pointer is meaningless in the file.
    template <class V>
    static constexpr void Fields(V& v)
    {
        v.text("Name", &TConst::Name, 255);
        v.u8("Number", &TConst::Number);
        v.u8("Len", &TConst::Len);
        v.bytes("Reserved", &TConst::Reserved);
        v.u8("Size", &TConst::Size, kConstTypeCount - 1);
        v.pointer("Data");
    }
    static constexpr int kRecordSize = 363;

    // The file entry: the record image, then the value bytes.
    void writeEntry(ByteWriter& out) const;
    // Reads one entry; an empty text when it is sound, else what is wrong.
    QString readEntry(ByteReader& in);
};
static_assert(RecordSize<TConst>() == TConst::kRecordSize);
static_assert(FieldOffset<TConst>("Size") == 358);

class TConstList : public TEntryList<TConst> {
public:
    TConstList();
    using TTypedLinkList<TConst>::Read;

    TConst* GetConst() const { return Read(); }
    void Read(QString& name, uint8_t& type, uint8_t& number, uint8_t& len) const;

    // The dialog operations (constant dialog).
    void Add(const QString& projectFile, TVarList* varList, bool assistant, QListWidget* box);
    void Edit(const QString& projectFile, TVarList* varList, bool assistant, QListWidget* box);
    void Delete(QListWidget* box, bool assistant);

    // The row: name, type text, value.
    static QString RowText(const TConst& c);
    static QString RowText(const TConst& c, const QString& typeText);
    // The value as the row shows it (reals with 7 significant digits).
    static QString ValueText(const TConst& c);
};
