// The object file on disk: creation, closing, the size limit, and the
// corrections of task numbers in tasks compiled earlier and in the task being
// compiled.
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/Encoder.h"
#include "compiler/gen/ObjectFile.h"
#include "compiler/driver/CompilerEntry.h"
#include "tests/support/Oracle.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>

namespace {

class ObjectFileTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        QDir().mkpath(path("PROJ.REP"));
    }
    QString task(const QString& name) { return path("PROJ.REP") + "\\" + name; }   // as the driver builds it
    QString file(const QString& name) { return path("PROJ.REP/" + name); }
};

// The message of the compiler error f throws; "" when it throws none.
std::string messageOf(const std::function<void()>& f) { return CompileErrorText(f).toStdString(); }

TEST_F(ObjectFileTest, CreateEmptiesAndCloseWritesTheCodeOnce)
{
    writeFile(file("MOTOR1.OBJ"), "old content");
    TObjectFile obj;
    obj.ObjCreate(task("MOTOR1"));
    EXPECT_TRUE(obj.IsOpen());
    EXPECT_EQ(readFile(file("MOTOR1.OBJ")), QByteArray());
    TEncoder e(obj);
    e.ObjPushImm16(0x1234);
    e.ObjRet();
    obj.ObjClose();
    EXPECT_FALSE(obj.IsOpen());
    EXPECT_EQ(toHex(readFile(file("MOTOR1.OBJ"))), "68 34 12 C3");
    obj.ObjClose();   // a second close does nothing
    EXPECT_EQ(toHex(readFile(file("MOTOR1.OBJ"))), "68 34 12 C3");
}

TEST_F(ObjectFileTest, ExistingFileIsFoundWhateverItsCase)
{
    writeFile(file("motor1.obj"), "old");
    TObjectFile obj;
    obj.ObjCreate(task("MOTOR1"));
    obj.AppendByte(0xC3);
    obj.ObjClose();
    EXPECT_EQ(toHex(readFile(file("motor1.obj"))), "C3");
    EXPECT_FALSE(QFile::exists(file("MOTOR1.OBJ")));
}

TEST_F(ObjectFileTest, CreateAndCloseFailures)
{
    TObjectFile obj;
    EXPECT_EQ(messageOf([&] { obj.ObjCreate(path("NOFOLDER.REP") + "\\MOTOR1"); }),
              ("MOTOR1.OBJ could not be created (No such file or directory) in the folder " + path("NOFOLDER.REP") +
               "; make sure the folder is there and can be written, and compile again.")
                  .toStdString());
    EXPECT_FALSE(obj.IsOpen());

    obj.ObjCreate(task("MOTOR2"));
    QFile::remove(file("MOTOR2.OBJ"));
    QDir(path("PROJ.REP")).removeRecursively();   // the folder is gone when the code is written
    EXPECT_EQ(messageOf([&] { obj.ObjClose(); }), "Can't close MOTOR2.OBJ");
    EXPECT_TRUE(obj.IsOpen());
}

TEST_F(ObjectFileTest, SizeLimitIs65523Bytes)
{
    TObjectFile obj;
    obj.ObjCreate(task("BIG"));
    TEncoder e(obj);
    for (int i = 0; i < TObjectFile::kMaxSize - 1; ++i)
        obj.AppendByte(0x90);
    EXPECT_NO_THROW(e.ObjCld());   // 65523 bytes
    EXPECT_EQ(obj.Code().size(), 65523);
    EXPECT_EQ(messageOf([&] { e.ObjPushImm16(0); }), "Task too big");
    EXPECT_EQ(obj.Code().size(), 65526);   // the instruction that crossed the limit is written

    TObjectFile memoryOnly;   // not open: no limit is checked
    for (int i = 0; i < 65530; ++i)
        memoryOnly.AppendByte(0);
    EXPECT_NO_THROW(memoryOnly.ObjCheckSize());
}

// The referring task was compiled earlier: its object file and its image are
// corrected on disk, the image at the same code byte.
TEST_F(ObjectFileTest, PatchTaskNumberInAnEarlierTask)
{
    writeFile(file("FIRST.OBJ"), QByteArray(1000, '\0'));
    writeFile(file("FIRST.BIN"), QByteArray(1500, '\0'));
    TObjectFile current;
    current.ObjCreate(task("SECOND"));
    PatchTaskNumber(current, task("FIRST"), 10, 0x0305);
    const QByteArray obj = readFile(file("FIRST.OBJ")), bin = readFile(file("FIRST.BIN"));
    EXPECT_EQ(obj.size(), 1000);
    EXPECT_EQ(bin.size(), 1500);
    EXPECT_EQ(toHex(obj.mid(9, 4)), "00 05 03 00");
    EXPECT_EQ(toHex(bin.mid(509, 4)), "00 05 03 00");
    EXPECT_EQ(bin.count('\0'), 1498);

    // Without an image only the object file is corrected.
    writeFile(file("THIRD.OBJ"), QByteArray(20, '\0'));
    PatchTaskNumber(current, task("THIRD"), 0, 7);
    EXPECT_EQ(toHex(readFile(file("THIRD.OBJ")).left(2)), "07 00");
    EXPECT_FALSE(QFile::exists(file("THIRD.BIN")));
}

// The referring task is the one being compiled: the number lands in the code
// that is written when its object file is closed.
TEST_F(ObjectFileTest, PatchTaskNumberInTheTaskBeingCompiled)
{
    writeFile(file("SELF.BIN"), QByteArray(64, char(0xEE)));   // a stale image from an earlier compile
    TObjectFile obj;
    obj.ObjCreate(task("SELF"));
    TEncoder e(obj);
    const uint16_t at = static_cast<uint16_t>(e.ObjPosition() + 1);
    e.ObjPushImm16(0);
    e.ObjRet();
    PatchTaskNumber(obj, path("PROJ.REP") + "/self", at, 4);
    e.ObjCld();
    obj.ObjClose();
    EXPECT_EQ(toHex(readFile(file("SELF.OBJ"))), "68 04 00 C3 FC");
    EXPECT_EQ(readFile(file("SELF.BIN")), QByteArray(64, char(0xEE)));   // the image is written later, whole
}

TEST_F(ObjectFileTest, PatchTaskNumberFailures)
{
    TObjectFile current;
    EXPECT_EQ(messageOf([&] { PatchTaskNumber(current, task("GHOST"), 0, 1); }),
              "Can't open GHOST.OBJ to resolv number");
    writeFile(file("SHORT.OBJ"), QByteArray(4, '\0'));
    QDir().mkpath(file("SHORT.BIN"));   // a folder where the image should be
    EXPECT_EQ(messageOf([&] { PatchTaskNumber(current, task("SHORT"), 1, 1); }), "");
    EXPECT_EQ(toHex(readFile(file("SHORT.OBJ"))), "00 01 00 00");
    writeFile(file("IMG.OBJ"), QByteArray(4, '\0'));
    writeFile(file("IMG.BIN"), QByteArray(2, '\0'));   // shorter than its code: damaged
    EXPECT_EQ(messageOf([&] { PatchTaskNumber(current, task("IMG"), 2, 1); }), "Can't open IMG.BIN to resolv number");
}

}   // namespace
