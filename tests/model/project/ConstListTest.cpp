// The constant list: the constant file and the rows.
#include "model/project/ConstList.h"
#include "platform/MessageService.h"
#include "tests/model/project/ListFixtures.h"
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

// One constant of each type, a string of 5 characters and an empty one.
QByteArray fixtureConstFile()
{
    // An entry is 363 header bytes followed by its value, low byte first, so 9C FF FF FF is the
    // Long -100. The values differ in length, from 0 to 6 bytes, so a reader that steps by a fixed
    // size loses its place.
    return constEntry({"ON", 1, 1, 0, {}, 0, QByteArray(1, '\1')})
           + constEntry({"NBAXES", 1, 1, 1, QByteArray::fromHex("0102"), 0, QByteArray(1, char(255))})
           + constEntry({"MAXW", 1, 2, 2, {}, 0, QByteArray::fromHex("FFFF")})
           + constEntry({"OFFSET", 1, 4, 3, {}, 0, QByteArray::fromHex("9CFFFFFF")})
           + constEntry({"PI2", 1, 6, 4, {}, 0, kReal2_5})
           + constEntry({"TITLE", 1, 5, 5, {}, 0, "Ligne"})
           + constEntry({"EMPTY", 1, 0, 5, {}, 0, {}});
}

class ConstListTest : public ListTest {
protected:
    QString constFile() const { return inFolder("LINE.CST"); }
    void load(const QByteArray& file)
    {
        // The list is given only the project path LINE.PRJ and has to find LINE.REP/LINE.CST from
        // it. A failed ASSERT_TRUE returns from load() alone; the calling test runs on.
        writeFile(constFile(), file);
        ASSERT_TRUE(list.ReadFromFile(projectFile(), &box));
    }

    TConstList list;
    QListWidget box;
    RecordingMessages messages;
};

TEST_F(ConstListTest, LoadsValuesAndRows)
{
    load(fixtureConstFile());
    ASSERT_EQ(list.Count(), 7);
    // An Int is shown unsigned, so FF FF gives 65535, while a Long keeps its sign. The empty
    // string still has its tab, with nothing after it.
    EXPECT_EQ(rows(box), QStringList({"ON\tBit\t1", "NBAXES\tByte\t255", "MAXW\tInt\t65535", "OFFSET\tLong\t-100",
                                      "PI2\tReal\t2.5", "TITLE\tString\tLigne", "EMPTY\tString\t"}));
    EXPECT_EQ(list.At(5)->Data, QByteArray("Ligne", 6)) << "the characters and a zero byte";
    EXPECT_EQ(list.At(6)->Len, 0);
    EXPECT_EQ(list.At(6)->Data, QByteArray(1, '\0'));
    // Reserved bytes have no row, but they must survive the load for the file to be saved back
    // unchanged.
    EXPECT_EQ(list.At(1)->Reserved[1], 0x02);
}

TEST_F(ConstListTest, SavesBackByteIdenticalInRowOrder)
{
    const QByteArray file = fixtureConstFile();
    load(file);
    list.Modified = true;
    // Saving an unchanged list must reproduce the file, keep the former one as LINE.~CS and clear
    // Modified.
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    EXPECT_EQ(firstDifference(file, readFile(constFile())), "");
    EXPECT_EQ(readFile(inFolder("LINE.~CS")), file);
    EXPECT_FALSE(list.Modified);

    // The user moves TITLE to the top.
    box.insertItem(0, box.takeItem(5));
    // The order of the rows in the box, not the order of loading, decides the order in the file.
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    const QByteArray reordered = readFile(constFile());
    // TITLE began after five headers and their values, 5 * 363 + 14 = 1829, and takes 363 + 5 =
    // 368 bytes. After the move these bytes must open the file.
    EXPECT_EQ(firstDifference(file.mid(5 * 363 + 1 + 1 + 2 + 4 + 6, 368), reordered.left(368)), "");
}

TEST_F(ConstListTest, AProjectWithoutConstantFileHasNoConstants)
{
    EXPECT_TRUE(list.ReadFromFile(projectFile(), &box));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ConstListTest, ADamagedFileIsRefusedWithAMessage)
{
    const ConstBytes good{"OK", 1, 2, 2, {}, 0, QByteArray(2, '\0')};
    // Puts a changed copy of the good entry behind an intact one. The good entry takes 363 + 2 =
    // 365 bytes, so the damage is in entry 2 at byte 365, the place the message has to name.
    auto with = [&](auto change) {
        ConstBytes c = good;
        change(c);
        return constEntry(good) + constEntry(c);
    };
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"type 6", with([](ConstBytes& c) { c.type = 6; })},
        {"length of another type", with([](ConstBytes& c) { c.len = 6; })},
        {"two values", with([](ConstBytes& c) { c.number = 2; })},
        {"no value", with([](ConstBytes& c) { c.number = 0; })},
        {"value cut short", with([](ConstBytes& c) { c.type = 5, c.len = 200; })},
        {"a cut record", constEntry(good) + QByteArray(10, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(constFile(), c.file);
        // Exactly one message is expected from each read, so what earlier cases left in the
        // recorder must go first.
        messages.clear();
        EXPECT_FALSE(list.ReadFromFile(projectFile(), &box));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(box.count(), 0);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains("entry 2 at byte 365")) << messages.shown()[0].text.toStdString();
        // What could not be read is never written over.
        EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
        EXPECT_EQ(readFile(constFile()), c.file);
    }
    // The refusal to write ends with the next successful read; the same list object can then save
    // again.
    writeFile(constFile(), constEntry(good));
    ASSERT_TRUE(list.ReadFromFile(projectFile(), &box));
    EXPECT_TRUE(list.WriteToFile(projectFile(), &box));
}

TEST_F(ConstListTest, AFailedSaveLeavesTheFileAndTheChangeMark)
{
    load(fixtureConstFile());
    list.Modified = true;
    // With its folder gone the file cannot be created, so the save fails and Modified must stay
    // set, or the change would pass for saved.
    QDir(folder()).removeRecursively();
    EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
    EXPECT_TRUE(list.Modified);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("LINE.CST"));
}

TEST_F(ConstListTest, FindReadAndGetConst)
{
    load(fixtureConstFile());
    // Find ignores case but wants the whole name, as the failing search for MAX below shows. A hit
    // becomes the current constant, which GetConst and Read then use.
    ASSERT_TRUE(list.Find("maxw"));
    EXPECT_EQ(list.GetConst()->Name, "MAXW");
    QString name;
    // 9 is none of the expected results, so a value that Read leaves alone is noticed.
    uint8_t type = 9, number = 9, len = 9;
    list.Read(name, type, number, len);
    EXPECT_EQ(name, "MAXW");
    EXPECT_EQ(type, 2);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(len, 2);
    EXPECT_FALSE(list.Find("MAX"));
}

} // namespace
