/*
 * Reads a project's controller image and runs one pass of a task from it in the emulator. Load
 * checks size and CRC before it decodes the task entries, and RunPass relies on those entries and
 * on the folder and project name that Load kept, so Load has to succeed first. Both return an
 * empty string on success and a message otherwise.
 */
#include "tests/runtime/Controller.h"
#include <QFile>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Low byte first: the bytes 34h 12h give 1234h. The casts to uint8_t keep a byte above 7Fh from
// being sign-extended.
uint16_t word(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

constexpr int kImageSize = 482;
// The 33 entries end at 16 + 33 * 13 = 445, inside the 482 bytes that Load insists on.
constexpr int kEntriesAt = 16;
constexpr int kEntrySize = 13;

}   // namespace

uint16_t TControllerProject::Crc16(const QByteArray& bytes)
{
    uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= uint16_t(uint8_t(c) << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

std::string TControllerProject::Load(const QString& folder, const QString& project)
{
    folder_ = folder;
    project_ = project;
    const QByteArray image = readAll(folder + "/" + project + ".BIN");
    if (image.size() != kImageSize)
        return "the controller image has " + std::to_string(image.size()) + " bytes";
    // The CRC is stored in the first two bytes and covers everything after them.
    if (word(image, 0) != Crc16(image.mid(2)))
        return "the controller image's CRC is wrong";
    for (int r = 0; r < 33; ++r) {
        const int at = kEntriesAt + r * kEntrySize;
        TControllerTask& t = tasks_[size_t(r)];
        t.StackOffset = word(image, at);
        t.StackSegment = word(image, at + 2);
        t.CodeOffset = word(image, at + 4);
        t.CodeSegment = word(image, at + 6);
        t.AutoStart = uint8_t(image[at + 8]);
        t.PageFlash = uint8_t(image[at + 9]);
        t.Rapide = uint8_t(image[at + 10]);
        t.DataSeg = word(image, at + 11);
    }
    return "";
}

std::string TControllerProject::RunPass(TEmulator& emu, int record) const
{
    const TControllerTask& t = tasks_[size_t(record)];
    if (!t.Present())
        return "record " + std::to_string(record) + " holds no task";
    if (t.DataSeg != TEmulator::kDataSegment)
        return "the task's data segment is not 2000h";
    const QByteArray page = readAll(folder_ + "/" + project_ + ".B0" + QString::number(t.PageFlash));
    if (page.isEmpty())
        return "the page file of page " + std::to_string(t.PageFlash) + " is missing";
    // Zeros go in first, so that a short page is not followed by code of a longer one selected
    // earlier.
    emu.Write(kFlashSegment, 0, QByteArray(0x10000 - 1, '\0'));
    emu.Write(kFlashSegment, 0, page);
    // The PROG's loop starts after the task's start-up: two MOVs of 4 bytes
    // that save SP and BP in the task's context record.
    constexpr uint16_t kStartUpSize = 8;
    return emu.RunPass(t.CodeSegment, t.CodeOffset, uint16_t(t.CodeOffset + kStartUpSize));
}
