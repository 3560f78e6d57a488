#pragma once
// The task image <task>.BIN and what is written beside it: its include file
// <task>.INC and its task map <task>.MAP.
//
// A task image is a fixed 12-byte prefix, the task's data block, its literal
// pool and its object code. The code runs with its code segment at the image's
// first byte, so the offset of the code (prefix, data block and pool) is added
// to every code position. An image is built whole in memory and only an image
// that fits a flash page is ever produced: its size rounded up to the next
// paragraph must stay within the 16-bit record size and the page's 65535 bytes,
// else the build raises ESyntaxic "Task too big" and nothing is written.
//
// The builders take plain data and return bytes; they write no file.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct TWordEntry;

// Four upper-case hexadecimal digits, as every map and entry file shows a word.
QString Hex4(uint16_t value);

// One entry of a task's literal pool, as its bytes stand in the image.
struct TPoolEntry {
    bool IsString = false;
    QByteArray Bytes;   // a real: its 6-byte form; a string: length byte, then its characters

    // ESyntaxic "Invalid real constant <value>" when the value has no 6-byte form.
    static TPoolEntry Real(double value);
    // Windows-1252 characters; ESyntaxic "String constant too long" beyond 255.
    static TPoolEntry String(const QByteArray& characters);
    // From the literal pool list: kind 38 holds a real's decimal text (point as
    // separator), kind 39 a length character followed by the characters.
    // ESyntaxic for any other kind or a text that is no number.
    static TPoolEntry FromWord(const TWordEntry& entry);
};

constexpr int kTaskPrefixSize = 12;
// The largest image whose size rounded up to a paragraph fits the record's
// 16 bits and a page of 65535 bytes: 65519 rounds up to 65520.
constexpr uint32_t kMaxTaskImage = 65519;

struct TTaskImage {
    QByteArray Bytes;
    uint16_t CodeOffset = 0;   // prefix + data block + literal pool
};

// The image of one task: prefix, data block, pool entries in order, code.
// ESyntaxic "Task too big" when it would be longer than kMaxTaskImage.
TTaskImage BuildTaskImage(const QByteArray& data, const std::vector<TPoolEntry>& pool, QByteArrayView code);

// The size a task takes in its flash page: its image rounded up to the next
// multiple of 16, always 1 to 16 bytes more than the image.
// ESyntaxic "Task too big" when that exceeds 65520 (a 16-bit record size).
uint16_t TaskRecordSize(uint32_t imageLength);

// <task>.INC: one "DB" line per prefix byte, then per pool entry six byte lines
// for a real or one quoted line for a string (its length byte is left out).
// Windows-1252 text with CRLF line ends.
QByteArray IncludeFileText(const std::vector<TPoolEntry>& pool);

// What a task map shows.
struct TTaskMapInput {
    QString TaskName;
    uint16_t TraceAddress = 0xFF80;   // the task's trace word
    struct Place {
        QString Name;
        uint16_t Address;
    };
    std::vector<Place> Locals;   // in order of first assignment, data-segment addresses
    std::vector<Place> Subs;   // in order of definition, code positions
    uint16_t HeapTop = 0;   // the end of the task's temporaries
};

// The address of a task's trace word: FF80h for the event task, else FF80h +
// 2 x its record number (its task number, less 1 after the event task).
uint16_t TraceWordAddress(bool eventTask, bool eventSeenBefore, uint8_t taskNumber);

// <task>.MAP: every heading followed by an empty line, even with nothing under
// it. Windows-1252 text with CRLF line ends.
QByteArray TaskMapText(const TTaskMapInput& map);
