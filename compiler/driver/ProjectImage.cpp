/*
 * Turns the task entries and the filled page tables into the bytes and texts of the project's
 * outputs, returning each to the caller. The entries must already carry their placement, because
 * the controller image and the info text copy code segment and page as they stand. Binary fields
 * go through the small append helpers, which fix byte order and field width, and the image's CRC
 * is computed once all its other bytes are in place.
 */
#include "compiler/driver/ProjectImage.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/TaskImage.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"

namespace {

void putWord(QByteArray& out, uint16_t w)
{
    out.append(char(w & 0xFF));
    out.append(char(w >> 8));
}

void putLong(QByteArray& out, int32_t v)
{
    // The unsigned copy makes the shift well defined for negatives: -2 becomes FFFFFFFEh and is
    // written FE FF FF FF.
    uint32_t u = uint32_t(v);
    putWord(out, uint16_t(u & 0xFFFF));
    putWord(out, uint16_t(u >> 16));
}

// A length-prefixed text of exactly `length` characters.
void putText(QByteArray& out, const QByteArray& text, int length)
{
    // The length byte is the full field width, not the text's own length: "ABC" in a field of 8
    // gives 8, then ABC and five blanks. Longer text is cut, so later fields keep their offsets.
    out.append(char(uint8_t(length)));
    out.append(text.left(length).leftJustified(length, ' '));
}

// The table of CRC-16/XMODEM: T[n] is the CRC of the single byte n.
std::array<uint16_t, 256> crcTable()
{
    std::array<uint16_t, 256> t{};
    for (int n = 0; n < 256; ++n) {
        uint16_t crc = uint16_t(n << 8);
        // The cast to 16 bits drops the bit shifted out at the top. For n = 1 the first seven
        // shifts reach 8000h and the eighth gives 1021h.
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
        t[size_t(n)] = crc;
    }
    return t;
}

}   // namespace

QByteArray TaskEntryBytes(const TTaskEntry& e)
{
    QByteArray out;
    // Fields are appended one by one, so padding inside the struct never reaches the output: four
    // words, three bytes and a word make 13 bytes.
    putWord(out, e.StackOffset);
    putWord(out, e.StackSegment);
    putWord(out, e.CodeOffset);
    putWord(out, e.CodeSegment);
    out.append(char(e.AutoStart));
    out.append(char(e.PageFlash));
    out.append(char(e.Rapide));
    putWord(out, e.DataSeg);
    return out;
}

QByteArray TaskEntryTableBytes(const TTaskEntries& entries)
{
    QByteArray out;
    for (const TTaskEntry& e : entries)
        out.append(TaskEntryBytes(e));
    return out;
}

QByteArray TaskInfoText(const TTaskEntries& entries, const TTaskTable& tasks)
{
    QString text;
    for (int i = 0; i < kTaskRecordCount; ++i) {
        const TTaskEntry& e = entries[size_t(i)];
        text += "Info Mapping for task " + QString::number(i) + "\r\n\r\n";
        text += "Stack : " + Hex4(e.StackSegment) + ":" + Hex4(e.StackOffset) + "\r\n";
        text += "Code : " + Hex4(e.CodeSegment) + ":" + Hex4(e.CodeOffset) + "\r\n";
        text += "Auto Start : " + QString::number(e.AutoStart) + "\r\n";
        text += "Num Page Flash : " + QString::number(e.PageFlash) + "\r\n";
        text += "Rapide : " + QString::number(e.Rapide) + "\r\n";
        text += "DataSeg : " + Hex4(e.DataSeg) + "\r\n";
        // The table may be sorted by size, so the record is searched for by its number instead of
        // indexed with i.
        text += "Size : " + QString::number(TaskImageSize(tasks, uint8_t(i))) + "\r\n\r\n";
    }
    return encode1252(text);
}

uint16_t Crc16Xmodem(QByteArrayView bytes, uint16_t crc)
{
    // Built on the first call and kept for later ones.
    static const std::array<uint16_t, 256> table = crcTable();
    // The CRC's high byte, combined with the data byte, picks the table entry, and the low byte
    // moves up. Passing an earlier result as crc therefore continues the sum over split data.
    for (char c : bytes)
        crc = uint16_t((crc << 8) ^ table[((crc >> 8) ^ uint8_t(c)) & 0xFF]);
    return crc;
}

QByteArray ControllerImage(const TImageHeader& header, const TTaskEntries& entries)
{
    QByteArray image;
    putWord(image, 0);   // the CRC, set last
    putWord(image, 0x2000);   // data segment
    putWord(image, 0xFFFE);   // its size
    image.append(char(header.DebugCode ? 1 : 0));
    image.append(char(0));
    putLong(image, header.TempsMaxTache);
    putLong(image, header.TempsMaxModeNormal);
    image.append(TaskEntryTableBytes(entries));
    putText(image, encode1252(header.ProjectName), 8);
    putText(image, header.CompiledAt.toString(QStringLiteral("dd/MM/yyyy")).toLatin1(), 10);
    putText(image, header.CompiledAt.toString(QStringLiteral(" HH:mm:ss ")).toLatin1(), 10);
    putText(image, QByteArrayLiteral("2.11 "), 5);
    // 16 bytes of leading fields, 429 of entries and 9 + 11 + 11 + 6 of length-prefixed texts make
    // 482.
    Q_ASSERT(image.size() == kControllerImageSize);
    // The first two bytes are left out because they receive the result, low byte first.
    uint16_t crc = Crc16Xmodem(QByteArrayView(image).sliced(2));
    image[0] = char(crc & 0xFF);
    image[1] = char(crc >> 8);
    return image;
}

QByteArray PageFileBytes(const TPageTable& page, const std::function<QByteArray(const QString&)>& imageOf)
{
    QByteArray out;
    qsizetype size = 0;
    for (int r = 0; r < page.Count; ++r)
        size += page.Records[size_t(r)].Size;
    out.reserve(size);
    for (int r = 0; r < page.Count; ++r) {
        const TTaskRecord& record = page.Records[size_t(r)];
        // Empty records are placed in pages too, but have Size 0 and add no bytes.
        if (record.Name.isEmpty())
            continue;
        QByteArray image = imageOf(record.Name);
        // The segments of the tasks after it rest on the size it was placed with.
        if (image.size() > int(kMaxTaskImage) || TaskRecordSize(uint32_t(image.size())) != record.Size)
            throw ESyntaxic(record.Name + ".BIN changed during the compile");
        // The record's Size is the image rounded up to a paragraph: 1 to 16 zeros follow.
        out.append(image);
        // An image of 100 bytes gets 12 zeros and one of 96 gets 16, both ending at 112. A full
        // paragraph is added even when the size is already a multiple of 16, matching the record
        // size checked above.
        out.append(16 - image.size() % 16, '\0');
    }
    return out;
}

QString PageFileName(const QString& projectName, int page) { return projectName + ".B0" + QString::number(page); }

QByteArray WriteBlocksSection(const QByteArray& iniContent, const TPageTables& pages)
{
    QList<std::pair<QString, QString>> blocks;
    for (int i = 0; i < kFlashPageCount; ++i)
        blocks.append({"Block" + QString::number(i), pages[size_t(i)].Count > 0 ? "1" : "0"});
    return *iniContentWith(iniContent, QStringLiteral("Blocks"), blocks);   // these names are always writable
}

QByteArray ProjectMapSections(const std::vector<TNumberedName>& events, const std::vector<TNumberedName>& progs)
{
    QString text = QStringLiteral("\r\nEvent Mapping\r\n\r\n");
    for (const TNumberedName& e : events)
        text += e.Name + "\t" + Hex4(e.Number) + "\r\n";
    text += QStringLiteral("\r\nProg Mapping\r\n\r\n");
    for (const TNumberedName& p : progs)
        text += p.Name + "\t" + Hex4(p.Number) + "\r\n";
    return encode1252(text);
}

QByteArray DefFileText(const QString& headerPath) { return encode1252(headerPath + "\r\n"); }
