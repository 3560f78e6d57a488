// A three-task project taken through the output hooks the driver calls, as the
// driver calls them: each task's image and map, then the placement and the
// project's outputs. The page file, the task maps, the project map, the entry
// text, the include file and [Blocks] are compared with files written by hand
// in fixtures/images/ from the layouts of these outputs; the controller image
// with its CRC and entries worked out by hand.
//
// The fixture: MAIN (task 1, automatic), ALARM (task 2, the event task) and
// FAST (task 3, automatic, high priority):
//   MAIN:  no data, the real 1.5 and the string "OK", 5 code bytes: image 26,
//          record 1, size 32, PROG entry 0
//   ALARM: 7 data bytes, 13 code bytes: image 32, record 0, size 48, entry 2
//   FAST:  the empty string, 3 code bytes: image 16, record 2, size 32, entry 1
// Placed largest first into page 0: ALARM at 6000h, then FAST at 6003h (the
// sort puts record 2 above record 1 among the equal sizes), then MAIN at 6005h.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/Outputs.h"
#include "compiler/driver/ProjectImage.h"
#include "compiler/front/Token.h"
#include "tests/compiler/images_support.h"
#include <QDir>
#include <QFileInfo>

namespace {

struct FixtureTask {
    const char* name;
    TActivation activation;
    TPriority priority;
    QByteArray data;
    std::vector<TWordEntry> literals;
    QByteArray code;
    uint16_t progEntry;
    std::vector<TWordEntry> locals, subs;
    uint16_t heapTop;
};

std::vector<FixtureTask> fixtureTasks()
{
    return {
        {"MAIN",
         TActivation::Automatic,
         TPriority::Normal,
         {},
         {{"1.5", tkLocalRealConstant}, {QString(QChar(2)) + "OK", tkLocalStringConstant}},
         QByteArray::fromHex("5589E55DC3"),
         0,
         {{"COUNT", tkLocalIntegerVariable, 0xFEE0}, {"SPEED", tkLocalRealVariable, 0xFEDA}},
         {{"INIT", tkSub, 0x0005}},
         0x0004},
        {"ALARM",
         TActivation::Event,
         TPriority::Normal,
         QByteArray::fromHex("01020304050607"),
         {},
         QByteArray::fromHex("101112131415161718191A1B1C"),
         2,
         {},
         {},
         0},
        {"FAST",
         TActivation::Automatic,
         TPriority::Haute,
         {},
         {{QString(QChar(0)), tkLocalStringConstant}},
         QByteArray::fromHex("CDEBC3"),
         1,
         {{"LAP", tkLocalByteVariable, 0xFED0}},
         {{"TICK", tkSub, 0x0000}, {"STEP", tkSub, 0x0002}},
         0x0008},
    };
}

}   // namespace

class ImagesGolden : public ImagesTest {};

TEST_F(ImagesGolden, ThreeTaskProjectMatchesTheHandWrittenFiles)
{
    TCompileMonitor monitor;
    TCompileState s(&monitor);
    s.ProjectFolder = folder();
    s.Asm = true;
    s.Options.Debug = TDebug::CodeDeTrace;
    writeFile(prj(), golden("LINE.PRJ.before"));
    // The variables section, as the driver builds it before the first task.
    QDir().mkpath(folder());
    s.VariableMapping = "\r\nVariable Mapping\r\n\r\nSPEEDMAX\t2000:FEF8\r\n\r\n";

    const uint16_t expectedOffsets[] = {21, 19, 13};
    int n = 0;
    for (const FixtureTask& t : fixtureTasks()) {
        ++n;
        s.TaskNumber = uint8_t(n);
        s.Activation = t.activation;
        CompilerGlobals().TaskName = t.name;
        if (!t.data.isEmpty())
            writeFile(folder() + "/" + t.name + ".DAT", t.data);
        s.Obj.ObjCreate(s.TaskPath(t.name));
        for (char b : t.code)
            s.Obj.AppendByte(uint8_t(b));
        s.Obj.ObjClose();
        // The pool offset as the driver starts it and the expressions move it on.
        s.PoolOffset = uint16_t(12 + t.data.size());
        for (const TWordEntry& e : t.literals) {
            s.Literals.Add(e);
            s.PoolOffset = uint16_t(s.PoolOffset + (e.Kind == tkLocalRealConstant ? 6 : e.Name.size()));
        }
        uint16_t codeOffset = WriteTaskBinary(s);
        EXPECT_EQ(codeOffset, expectedOffsets[n - 1]) << t.name;
        EXPECT_TRUE(s.Literals.IsEmpty());

        // What the driver records of a compiled task.
        bool event = t.activation == TActivation::Event;
        uint8_t record = event ? 0 : uint8_t(n - (s.EventSeen ? 1 : 0));
        if (event)
            s.EventSeen = true;
        uint32_t length = uint32_t(codeOffset) + uint32_t(t.code.size());
        s.CompiledTasks.push_back({record, (length / 16 + 1) * 16, t.name});
        TTaskEntry& entry = s.TaskEntries[record];
        entry = {0x07FF,
                 uint16_t(0x3F80 - 0x80 * n),
                 uint16_t(codeOffset + t.progEntry),
                 0,
                 uint8_t(event || t.activation == TActivation::Automatic),
                 0,
                 uint8_t(t.priority == TPriority::Haute),
                 0x2000};

        for (const TWordEntry& e : t.locals)
            s.LocalVariables.Add(e);
        for (const TWordEntry& e : t.subs)
            s.Subs.Add(e);
        s.Heap.Top = t.heapTop;
        WriteTaskMap(s);
        EXPECT_TRUE(s.LocalVariables.IsEmpty());
        EXPECT_TRUE(s.Subs.IsEmpty());
    }
    s.Events.Add("STOPPED", tkEvent, 0, 0, 0, 0);
    s.Events.Add("RESTART", tkEvent, 1, 0, 0, 0);
    s.Progs.Add("MAIN", tkProg, 1, 0, 0, 0);
    s.Progs.Add("ALARM", tkProg, 0, 0, 0, 0);
    s.Progs.Add("FAST", tkProg, 2, 0, 0, 0);
    // The include file and the maps wait for the whole project.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/MAIN.INC"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/MAIN.MAP"));

    ASSERT_TRUE(PlaceTasks(s));
    WriteProjectOutputs(s);

    EXPECT_EQ(readFile(folder() + "/MAIN.INC"), golden("MAIN.INC"));
    for (const char* name : {"MAIN.MAP", "ALARM.MAP", "FAST.MAP", "LINE.MAP", "LINE.UTI"})
        EXPECT_EQ(readFile(folder() + "/" + name), golden(name)) << name;
    EXPECT_EQ(readFile(prj()), golden("LINE.PRJ"));
    QByteArray page = readFile(folder() + "/LINE.B00");
    EXPECT_EQ(page, goldenHex("LINE.B00.hex")) << firstDifference(goldenHex("LINE.B00.hex"), page);
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(QFileInfo::exists(folder() + "/LINE.B0" + QString::number(i))) << i;

    QByteArray image = readFile(folder() + "/LINE.BIN");
    ASSERT_EQ(image.size(), 482);
    EXPECT_EQ(storedCrc(image), bitwiseCrc(image.mid(2)));
    EXPECT_EQ(image.mid(2, 14).toHex(' '), "00 20 fe ff 01 00 d0 01 01 00 20 12 0a 00");
    // Records 0 to 2, then 30 empty ones.
    QByteArray entries = QByteArray::fromHex("ff07803e15000060010000"
                                             "0020"
                                             "ff07003f15000560010000"
                                             "0020"
                                             "ff07003e0e000360010001"
                                             "0020") +
        QByteArray(30 * 13, '\0');
    EXPECT_EQ(image.mid(16, 429).toHex(' '), entries.toHex(' '));
    EXPECT_EQ(image.mid(445, 9),
              QByteArray("\x08"
                         "LINE    "));
    EXPECT_EQ(image.right(6).toHex(' '), "05 32 2e 31 31 20");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".staged")), QStringList());
}
