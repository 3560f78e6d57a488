// The task image and what is written beside it, the task entry record and the
// controller image. The CRC is checked against a bitwise CRC-16/XMODEM written
// here and, where python3 is at hand, against Python's binascii.crc_hqx.
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/ProjectImage.h"
#include "compiler/driver/TaskImage.h"
#include "compiler/front/Token.h"
#include "tests/compiler/images_support.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Twelve bytes that open a task image, so with nothing else in it the code starts at offset 12.
// The include file listing spells out the same bytes.
const QByteArray kPrefix = QByteArray::fromHex("9E00000000809E0000000000");

// Python's CRC-CCITT (XMODEM form) of the bytes, -1 when python3 is missing.
int pythonCrc(const QByteArray& bytes)
{
    // The -1 also covers a Python run that fails or takes over 30 seconds. It cannot be mistaken
    // for a result, since a 16-bit CRC lies between 0 and 65535.
    QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return -1;
    QProcess p;
    p.start(python, {"-c", "import sys, binascii; print(binascii.crc_hqx(sys.stdin.buffer.read(), 0))"});
    p.write(bytes);
    // Python's read() returns only at end of input, so without this close the child would wait
    // until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toInt();
}

// The two halves of each 16-bit value differ, so a wrong byte order shows in the bytes: 0x07FF
// must come out as ff 07.
TTaskEntry sampleEntry()
{
    TTaskEntry e;
    e.StackOffset = 0x07FF;
    e.StackSegment = 0x3F00;
    e.CodeOffset = 0x1234;
    e.CodeSegment = 0x6005;
    e.AutoStart = 1;
    e.PageFlash = 7;
    e.Rapide = 1;
    e.DataSeg = 0x2000;
    return e;
}

}   // namespace

TEST(TaskImage, PrefixDataPoolAndCode)
{
    std::vector<TPoolEntry> pool = {TPoolEntry::Real(1.5), TPoolEntry::String("OK"), TPoolEntry::String("")};
    TTaskImage image = BuildTaskImage(QByteArray(7, 'd'), pool, QByteArray::fromHex("CDECC3"));
    // 1.5 is 1.1 binary times 2^0: the exponent byte is 0 + 129 = 0x81, the leading 1 is implied,
    // and the half sets 0x40 in the last byte. Strings carry a length byte, so the empty one still
    // takes one byte. That zero is built as a QByteArray because a zero inside a literal would end
    // it.
    QByteArray expected = kPrefix + QByteArray(7, 'd') + QByteArray::fromHex("810000000040") + "\x02OK" +
        QByteArray(1, '\0') + QByteArray::fromHex("CDECC3");
    EXPECT_EQ(image.Bytes.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(image.CodeOffset, 12 + 7 + 6 + 3 + 1);
}

TEST(TaskImage, WithoutDataOrConstantsTheCodeFollowsThePrefix)
{
    TTaskImage image = BuildTaskImage({}, {}, QByteArray::fromHex("C3"));
    EXPECT_EQ(image.Bytes, kPrefix + QByteArray::fromHex("C3"));
    EXPECT_EQ(image.CodeOffset, 12);
}

TEST(TaskImage, AnImageNoPageCanHoldIsRefused)
{
    struct Case {
        int data, code;
        bool accepted;
    };
    // 65519 bytes round up to a record of 65520; 65520 to 65535 would need a
    // record of 65536, which no 16-bit size holds; longer ones wrap the offsets.
    const Case cases[] = {{0, 65507, true},    {0, 65508, false},  {65000, 507, true},
                          {65000, 600, false}, {65535, 10, false}, {70000, 0, false}};
    for (const Case& c : cases) {
        bool accepted = true;
        try {
            // The prefix counts towards the limit: 12 + 65507 = 65519 passes, 12 + 65508 = 65520
            // does not. The sum decides, not either part alone: 65000 + 507 + 12 is again 65519.
            TTaskImage image = BuildTaskImage(QByteArray(c.data, 'd'), {}, QByteArray(c.code, '\x90'));
            EXPECT_EQ(image.Bytes.size(), 12 + c.data + c.code);
        } catch (const ESyntaxic& e) {
            accepted = false;
            EXPECT_EQ(e.message(), "Task too big");
        }
        EXPECT_EQ(accepted, c.accepted) << c.data << " + " << c.code;
    }
}

TEST(TaskImage, PoolEntriesFromTheLiteralList)
{
    TWordEntry real{"-2.5", tkLocalRealConstant};
    // -2.5 is -1.25 times 2^1: exponent byte 1 + 129 = 0x82, and the last byte joins the sign 0x80
    // with the quarter 0x20 to give 0xA0.
    EXPECT_EQ(TPoolEntry::FromWord(real).Bytes.toHex(), "8200000000a0");
    TWordEntry text{QString(QChar(3)) + "caf\u00e9", tkLocalStringConstant};
    TPoolEntry s = TPoolEntry::FromWord(text);
    EXPECT_TRUE(s.IsString);
    // The leading character 3 does not come through; the entry starts with 4, the number of
    // characters that follow, and the accented letter is the single byte E9. The literal is split
    // because c is a hex digit and would be read as part of the \x04 escape.
    EXPECT_EQ(s.Bytes,
              QByteArray("\x04"
                         "caf\xE9"));
    // Refused are a decimal comma, a value beyond the six-byte real (its largest is about 1.7E38),
    // and a constant that is neither real nor string.
    EXPECT_THROW(TPoolEntry::FromWord(TWordEntry{"1,5", tkLocalRealConstant}), ESyntaxic);
    EXPECT_THROW(TPoolEntry::FromWord(TWordEntry{"1E99", tkLocalRealConstant}), ESyntaxic);
    EXPECT_THROW(TPoolEntry::FromWord(TWordEntry{"X", tkLocalByteConstant}), ESyntaxic);
}

TEST(TaskImage, IncludeFileShowsPrefixAndPool)
{
    // Prefix bytes are written with two hex digits and pool bytes with three, and an empty string
    // appears as a pair of quotes instead of its zero length byte.
    QByteArray text = IncludeFileText({TPoolEntry::Real(-2.5), TPoolEntry::String("")});
    QByteArray expected =
        "DB 9Eh\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 80h\r\nDB 9Eh\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\n"
        "DB 00h\r\nDB 082h\r\nDB 000h\r\nDB 000h\r\nDB 000h\r\nDB 000h\r\nDB 0A0h\r\nDB \"\"\r\n";
    EXPECT_EQ(text, expected);
}

TEST(TaskImage, TraceWordFollowsTheRecordNumber)
{
    EXPECT_EQ(TraceWordAddress(true, false, 3), 0xFF80);   // the event task, wherever it stands
    EXPECT_EQ(TraceWordAddress(false, false, 1), 0xFF82);
    EXPECT_EQ(TraceWordAddress(false, true, 3), 0xFF84);
    // The address is 0xFF80 plus two bytes per record: 32 gives 0xFF80 + 0x40. With the second
    // flag set the number counts one less, so 3 lands on 0xFF84, the place of record 2.
    EXPECT_EQ(TraceWordAddress(false, false, 32), 0xFFC0);
}

TEST(TaskImage, MapWithoutLocalsOrSubsKeepsEveryHeading)
{
    TTaskMapInput map;
    map.TaskName = "IDLE";
    map.TraceAddress = 0xFF82;
    EXPECT_EQ(TaskMapText(map),
              "Debug Variable for IDLE\r\n\r\nTrace\t2000:FF82\r\n\r\nVariable Mapping for IDLE\r\n\r\n\r\n"
              "Sub Mapping for IDLE\r\n\r\n\r\nHeap end for IDLE\r\n\r\n\t2000:0000\r\n");
}

TEST(ProjectImage, TaskEntryFieldByField)
{
    EXPECT_EQ(TaskEntryBytes(sampleEntry()).toHex(' '), "ff 07 00 3f 34 12 05 60 01 07 01 00 20");
    EXPECT_EQ(TaskEntryBytes(TTaskEntry{}), QByteArray(kTaskEntrySize, '\0'));
    std::array<TTaskEntry, kTaskEntryCount> entries{};
    // Index 32 is the last of 33 entries, 33 * 13 = 429 bytes, so this entry must fill the final
    // 13.
    entries[32] = sampleEntry();
    QByteArray table = TaskEntryTableBytes(entries);
    ASSERT_EQ(table.size(), 429);
    EXPECT_EQ(table.right(13), TaskEntryBytes(sampleEntry()));
}

TEST(ProjectImage, CrcCheckValue)
{
    // The reference routine is held to the published check value first, because later tests rely
    // on it to judge Crc16Xmodem.
    EXPECT_EQ(bitwiseCrc("123456789"), 0x31C3);
    EXPECT_EQ(Crc16Xmodem("123456789"), 0x31C3);
    // The table starts as the CRC of the single bytes 0 to 3.
    const uint16_t firsts[] = {0x0000, 0x1021, 0x2042, 0x3063};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Crc16Xmodem(QByteArray(1, char(n))), firsts[n]) << n;
    QByteArray all;
    // Values from 128 up turn negative where char is signed; a CRC routine that carried the sign
    // along would differ here.
    for (int n = 0; n < 256; ++n)
        all.append(char(n));
    EXPECT_EQ(Crc16Xmodem(all), bitwiseCrc(all));
}

TEST(ProjectImage, ControllerImageLayout)
{
    std::array<TTaskEntry, kTaskEntryCount> entries{};
    entries[1] = sampleEntry();
    TImageHeader header{true, 66000, -2, "CONVEYORLINE", QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9))};
    QByteArray image = ControllerImage(header, entries);
    ASSERT_EQ(image.size(), 482);
    // Little-endian throughout: 0x2000, 0xFFFE, the debug flag at byte 6 with a zero after it,
    // then 66000 = 0x000101D0 and -2 as 32-bit values.
    EXPECT_EQ(image.mid(2, 14).toHex(' '), "00 20 fe ff 01 00 d0 01 01 00 fe ff ff ff");
    EXPECT_EQ(image.mid(16, 429), TaskEntryTableBytes(entries));
    // The name field is a length byte of 8 and exactly eight characters: a longer name is cut, a
    // shorter one is filled with spaces, as LINE is below.
    EXPECT_EQ(image.mid(445, 9),
              QByteArray("\x08"
                         "CONVEYOR"));
    EXPECT_EQ(image.mid(454, 11),
              QByteArray("\x0A"
                         "04/03/2026"));
    EXPECT_EQ(image.mid(465, 11),
              QByteArray("\x0A"
                         " 07:05:09 "));
    EXPECT_EQ(image.mid(476, 6).toHex(' '), "05 32 2e 31 31 20");
    // The CRC sits in the first two bytes and covers everything after them, so it is worked out
    // from offset 2.
    EXPECT_EQ(storedCrc(image), bitwiseCrc(image.mid(2)));
    int python = pythonCrc(image.mid(2));
    if (python >= 0) {
        EXPECT_EQ(python, storedCrc(image));
    } else {
        std::cout << "python3 not found: the CRC is checked by the bitwise routine only\n";
    }

    header.DebugCode = false;
    header.ProjectName = "LINE";
    QByteArray plain = ControllerImage(header, entries);
    EXPECT_EQ(plain[6], 0);
    EXPECT_EQ(plain.mid(445, 9),
              QByteArray("\x08"
                         "LINE    "));
    EXPECT_EQ(storedCrc(plain), bitwiseCrc(plain.mid(2)));
}

TEST(ProjectImage, CrcCoversTheCompileTime)
{
    std::array<TTaskEntry, kTaskEntryCount> entries{};
    TImageHeader header{false, 0, 0, "LINE", QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9))};
    QByteArray first = ControllerImage(header, entries);
    // Going from 09 to 10 seconds alters two neighbouring bytes. A CRC-16 detects any change
    // confined to 16 successive bits, so the two values are certain to differ.
    header.CompiledAt = header.CompiledAt.addSecs(1);
    QByteArray second = ControllerImage(header, entries);
    EXPECT_NE(storedCrc(first), storedCrc(second));
    EXPECT_EQ(storedCrc(second), bitwiseCrc(second.mid(2)));
}

TEST(ProjectImage, PageFileFillsEveryImageToItsRecord)
{
    TPageTable page;
    page.Count = 3;
    page.Records[0] = {1, 32, "EVEN"};   // 16 bytes: 16 zeros follow
    page.Records[1] = {0, 0, ""};   // an empty record adds nothing
    page.Records[2] = {2, 16, "ODD"};   // 13 bytes: 3 zeros follow
    // Any name but EVEN gets 13 bytes, so asking for the empty record's image would show up as
    // extra output.
    auto imageOf = [](const QString& name) { return name == "EVEN" ? QByteArray(16, 'e') : QByteArray(13, 'o'); };
    EXPECT_EQ(PageFileBytes(page, imageOf),
              QByteArray(16, 'e') + QByteArray(16, '\0') + QByteArray(13, 'o') + QByteArray(3, '\0'));
    // An image that no longer has the size it was placed with is not laid out.
    page.Records[2].Size = 32;
    // 13 bytes round up to a record of 16, so a recorded size of 32 no longer fits the image.
    EXPECT_THROW(PageFileBytes(page, imageOf), ESyntaxic);
}

// Free Pascal reads the image as a packed record and works its CRC out bit by
// bit (oracle/image.pas); skipped without fpc.
TEST(ProjectImage, FreePascalReadsTheImage)
{
    const QString fpc = QStandardPaths::findExecutable("fpc");
    if (fpc.isEmpty())
        GTEST_SKIP() << "fpc is not installed";
    QTemporaryDir dir;
    QProcess build;
    // The -FE option sends the program to the temporary folder, which keeps the source tree free
    // of build results.
    build.start(fpc, {"-v0", "-FE" + dir.path(), sourcePath("tests/compiler/oracle/image.pas")});
    build.waitForFinished(-1);
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardOutput().toStdString();

    std::array<TTaskEntry, kTaskEntryCount> entries{};
    entries[1] = sampleEntry();
    entries[0] = {0x07FF, 0x3E80, 0x0015, 0x6000, 1, 0, 0, 0x2000};
    TImageHeader header{true, 66000, -5, "PRESS", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))};
    QByteArray image = ControllerImage(header, entries);
    writeFile(dir.path() + "/PRESS.BIN", image);
    QProcess run;
    run.start(dir.path() + "/image", {dir.path() + "/PRESS.BIN"});
    run.waitForFinished(-1);
    QStringList lines = QString::fromLatin1(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QString crc = QString::number(storedCrc(image));
    // The reader prints segment before offset, the reverse of the stored order: 0x3E80:0x07FF is
    // 16000:2047. The CRC appears twice, as stored and as recomputed, and both must match.
    QStringList expected = {"size 482 entry 13",
                            "crc " + crc + " " + crc,
                            "header 8192 65534 1 0 66000 -5",
                            "entry 0 16000:2047 24576:21 1 0 0 8192",
                            "entry 1 16128:2047 24581:4660 1 7 1 8192",
                            "name [PRESS   ]",
                            "date [31/12/2026]",
                            "time [ 23:59:58 ]",
                            "version [2.11 ]"};
    EXPECT_EQ(lines, expected);
}
