#pragma once
// What a whole-project compile writes for the controller and the main program
// after the placement: the task entry table (in the controller image and, as
// text, in <project>.UTI), the 482-byte controller image <project>.BIN with its
// CRC, the page files <project>.B00 to .B07, the [Blocks] section of the
// project file, the event and PROG sections of <project>.MAP and the .DEF line.
//
// The builders take plain data and return bytes; they write no file. The
// controller image is built whole in memory, so it never depends on a file
// written earlier in the same compile and is either complete or not produced.
#include "compiler/driver/FlashPlacement.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct TTaskEntry;
using TTaskEntries = std::array<TTaskEntry, kTaskRecordCount>;

// One task entry as the controller reads it: 13 bytes, little-endian: Stack
// offset and segment, Code offset and segment (words), AutoStart, PageFlash,
// Rapide (bytes), DataSeg (word).
constexpr int kTaskEntrySize = 13;
QByteArray TaskEntryBytes(const TTaskEntry& entry);
// The 33 entries in record-number order: 429 bytes.
QByteArray TaskEntryTableBytes(const TTaskEntries& entries);

// <project>.UTI: per record number nine lines and an empty one; the sizes from
// the (sorted) task table. Windows-1252 text with CRLF line ends.
QByteArray TaskInfoText(const TTaskEntries& entries, const TTaskTable& tasks);

// CRC-16/XMODEM: polynomial 1021h, initial value 0, no reflection, no final
// inversion; the CRC of "123456789" is 31C3h. Continues from crc.
uint16_t Crc16Xmodem(QByteArrayView bytes, uint16_t crc = 0);

// What the controller image carries besides the entries.
struct TImageHeader {
    bool DebugCode = false;   // the tasks hold trace or debug code
    int32_t TempsMaxTache = 0;
    int32_t TempsMaxModeNormal = 0;
    QString ProjectName;   // cut to 8 characters, padded with blanks
    QDateTime CompiledAt;   // local date and time of the compile
};
constexpr int kControllerImageSize = 482;

// The controller image: CRC of bytes 2..481 (low byte first), data segment and
// its size, the debug flag, the two task times, the 33 entries, then program
// name, date (dd/mm/yyyy), time (" hh:nn:ss ") and version ("2.11 ") as
// length-prefixed texts.
QByteArray ControllerImage(const TImageHeader& header, const TTaskEntries& entries);

// A page file: the images of the page's named records in placement order, each
// followed by zeros up to its record's Size. imageOf gives a task's image by
// name and raises ESyntaxic when it cannot be read.
QByteArray PageFileBytes(const TPageTable& page, const std::function<QByteArray(const QString&)>& imageOf);

// <project>.B0<i> in the project folder, i being 0 to 7.
QString PageFileName(const QString& projectName, int page);

// Writes [Blocks] Block0 to Block7 into the content of an INI file (the
// project file, staged whole with the other outputs): "1" for every page that
// holds records, else "0", each key as an INI write sets it.
QByteArray WriteBlocksSection(const QByteArray& iniContent, const TPageTables& pages);

// The project map's sections after the placement: events with their numbers,
// then the PROG blocks with their record numbers, each in its order.
struct TNumberedName {
    QString Name;
    uint16_t Number;
};
QByteArray ProjectMapSections(const std::vector<TNumberedName>& events, const std::vector<TNumberedName>& progs);

// The .DEF file: one line, the full path of the image as the compile names it
// while building it (<project>.HDR).
QByteArray DefFileText(const QString& headerPath);
