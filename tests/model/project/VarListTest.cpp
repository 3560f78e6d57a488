// The variable list: the variable file, the rows, sorting, and the values
// handed to and taken back from the data editor.
#include "model/services/ModalDialog.h"
#include "model/project/VarList.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/model/project/ListFixtures.h"
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

// A file with a saved byte, an array of 300 integers, a cam table of 10
// points, an array of 3 strings of 20 characters, a saved real, a saved long
// and an unsaved bit; reserved bytes and the pointer's bytes as an old file
// may carry them.
QByteArray fixtureVarFile()
{
    // Values go in low byte first, so the last one, 299 or 0x012B, ends the array as 2B 01.
    QByteArray ints;
    for (int i = 0; i < 300; ++i)
        ints += char(i & 0xFF), ints += char(i >> 8);
    // An entry is two 6-byte reals, 12 bytes in all. The record counts 12 entries while the row in
    // the list box shows 10 points.
    QByteArray cam;
    for (int i = 0; i < 12; ++i)
        cam += kReal1 + kReal2_5;
    // Strings lie end to end at 20 bytes apiece: 6 + 1 + 13 bytes make the first, zero-filled
    // behind its text, and the 40 spaces make the other two. The byte E9 is outside ASCII and has
    // to survive a load and a save.
    QByteArray strings = QByteArray("Pompe ") + char(0xE9) + QByteArray(13, '\0') + QByteArray(40, ' ');
    // The numbers after the name are Number, Len, the saved flag, the address, NewNumber and the
    // type. TABLE has Number 0 and its count of 300 in NewNumber; the others use Number.
    return varEntry({"SPEED", 1, 1, 1, 400, 0, 1, {}, 0, QByteArray(1, char(200))})
           + varEntry({"TABLE", 0, 2, 0, 0, 300, 2, QByteArray::fromHex("DEADBEEF"), 0, ints})
           + varEntry({"PROFILE", 12, 12, 1, 10, 0, 6, {}, 0, cam})
           + varEntry({"MESSAGES", 3, 20, 0, 0, 0, 5, {}, 0, strings})
           + varEntry({"Gain", 1, 6, 1, 2, 0, 4, {}, 0, kRealMinus3})
           + varEntry({"COUNTER", 1, 4, 1, 3, 0, 3, {}, 0, QByteArray::fromHex("FEFFFFFF")})
           + varEntry({"flag", 1, 1, 0, 0, 0, 0, {}, 0, QByteArray(1, '\1')});
}

class VarListTest : public ListTest {
protected:
    QString varFile() const { return inFolder("LINE.VAR"); }
    // Replaces the variable file and reads it through the project file's path, filling list and
    // box together. ASSERT_TRUE leaves only this helper, so a test carries on after a failed load.
    void load(const QByteArray& file)
    {
        writeFile(varFile(), file);
        ASSERT_TRUE(list.ReadFromFile(projectFile(), &box));
    }
    TVar* var(int i) { return list.At(i); }
    QStringList names()
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << var(i)->Name;
        return out;
    }

    TVarList list;
    QListWidget box;
    RecordingMessages messages;
};

TEST_F(VarListTest, LoadsRecordsValuesAndRows)
{
    load(fixtureVarFile());
    ASSERT_EQ(list.Count(), 7);
    // A count of 300 is kept in NewNumber with Number at 0, and Count() has to look at both.
    EXPECT_EQ(var(1)->Number, 0);
    EXPECT_EQ(var(1)->NewNumber, 300);
    EXPECT_EQ(var(1)->Count(), 300);
    EXPECT_EQ(var(1)->Data.size(), 3 * 300) << "(Len + 1) x count";
    // The spare byte per value does not spread the values out: they stay packed at Len bytes, so
    // value 299 begins at 2 * 299 = 598 of the 900 bytes.
    EXPECT_EQ(var(1)->Data.mid(2 * 299, 2), QByteArray::fromHex("2B01"));
    EXPECT_EQ(var(1)->Reserved[0], 0xDE);
    EXPECT_EQ(var(2)->Count(), 12);
    // The file holds 3 * 20 = 60 bytes for these strings; memory takes one more byte for each
    // string.
    EXPECT_EQ(var(3)->Data.size(), 21 * 3);
    // Columns are name, type, count, address and value. The byte 200 is shown unsigned and
    // FEFFFFFF signed, as -2; arrays and the unsaved bit leave the value column empty.
    EXPECT_EQ(rows(box), QStringList({"SPEED\tByte\t1\t400\t200", "TABLE\tInt\t300\t0\t",
                                      "PROFILE\tCam\t10\t10\t", "MESSAGES\tString\t3\t0\t", "Gain\tReal\t1\t2\t-3",
                                      "COUNTER\tLong\t1\t3\t-2", "flag\tBit\t1\t0\t"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(VarListTest, SavesBackByteIdentical)
{
    const QByteArray file = fixtureVarFile();
    load(file);
    // Set by hand, so that the cleared flag further down shows that the save cleared it.
    list.Modified = true;
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    // Equality here covers the reserved bytes DEADBEEF too, and shows that the spare bytes held in
    // memory do not reach the file.
    EXPECT_EQ(firstDifference(file, readFile(varFile())), "");
    EXPECT_EQ(readFile(inFolder("LINE.~VA")), file) << "the backup holds the previous file";
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(box.currentRow(), 0);
}

TEST_F(VarListTest, WritesInRowOrder)
{
    load(fixtureVarFile());
    // Moves "flag" from the last row to the first in the box alone; the list keeps its order.
    // takeItem hands the item over to the caller, and insertItem gives it back to the box.
    box.insertItem(0, box.takeItem(6));
    ASSERT_TRUE(list.WriteToFile(projectFile(), nullptr));   // list order without a box
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    TVarList again;
    ASSERT_TRUE(again.ReadFromFile(projectFile(), nullptr));
    EXPECT_EQ(again.At(0)->Name, "flag");
    EXPECT_EQ(again.At(1)->Name, "SPEED");
}

TEST_F(VarListTest, AProjectWithoutVariableFileHasNoVariables)
{
    // A leftover row shows that reading empties the box even when there is no file to read.
    box.addItem("stale");
    EXPECT_TRUE(list.ReadFromFile(projectFile(), &box));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(messages.shown().empty());
}

// Records from a file are checked before they are trusted.
TEST_F(VarListTest, ADamagedFileIsRefusedWithAMessage)
{
    const VarBytes good{"OK", 1, 2, 0, 0, 0, 2, {}, 0, QByteArray(2, '\0')};
    // Changes a copy of the good record and puts an untouched one before it, so the damage sits in
    // entry 2, which begins at byte 366.
    auto with = [&](auto change) {
        VarBytes v = good;
        change(v);
        return varEntry(good) + varEntry(v);
    };
    // Some cases fail on the number of bytes: a count of 3 with length 2 needs 6 bytes where 2
    // follow, and 65535 strings of 255 would need 16,711,425.
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"type 7", with([](VarBytes& v) { v.type = 7; })},
        {"length of another type", with([](VarBytes& v) { v.len = 4; })},
        {"string of length 0", with([](VarBytes& v) { v.type = 5, v.len = 0; })},
        {"no count", with([](VarBytes& v) { v.number = 0, v.newNumber = 0; })},
        {"values cut short", with([](VarBytes& v) { v.number = 3; })},
        {"a huge count and few bytes", with([](VarBytes& v) { v.type = 5, v.len = 255, v.number = 0, v.newNumber = 65535; })},
        {"a cut record", varEntry(good) + varEntry(good).left(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(varFile(), c.file);
        messages.clear();
        EXPECT_FALSE(list.ReadFromFile(projectFile(), &box));
        // The good first entry is not kept either: a file is taken whole or not at all.
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(box.count(), 0);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains("entry 2 at byte 366")) << messages.shown()[0].text.toStdString();
        // What could not be read is never written over.
        EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
        // Sorting writes the file as well, so it is refused for the same reason as the save.
        EXPECT_FALSE(list.Sort(projectFile(), &box));
        EXPECT_EQ(readFile(varFile()), c.file);
    }
    // A successful read lifts the refusal: the same list object may write again.
    writeFile(varFile(), varEntry(good));
    ASSERT_TRUE(list.ReadFromFile(projectFile(), &box));
    EXPECT_TRUE(list.WriteToFile(projectFile(), &box));
}

TEST_F(VarListTest, AFailedSaveLeavesTheFileAndTheChangeMark)
{
    const QByteArray file = fixtureVarFile();
    load(file);
    list.Modified = true;
    QFile::remove(varFile());
    QDir().mkpath(varFile());   // a folder in the file's place
    EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
    EXPECT_TRUE(list.Modified);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("LINE.VAR"));

    // Now the project's folder itself is gone, so the save has nowhere to put a file. The change
    // mark has to survive this second failure too.
    QDir(folder()).removeRecursively();
    EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
    EXPECT_TRUE(list.Modified);
}

TEST_F(VarListTest, SortPutsSavedVariablesByAddressThenTypesAndNames)
{
    load(fixtureVarFile()
         + varEntry({"ALPHA", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')})
         + varEntry({"LAST", 1, 1, 1, 65535, 0, 1, {}, 0, QByteArray(1, '\0')})   // 65535 sorts with the others
         + varEntry({"ZERO", 1, 1, 1, 0, 0, 0, {}, 0, QByteArray(1, '\0')})
         + varEntry({"EARLY", 1, 1, 1, 2, 0, 0, {}, 0, QByteArray(1, '\0')}));   // same address as Gain: row order
    const QByteArray before = readFile(varFile());
    ASSERT_TRUE(list.Sort(projectFile(), &box));
    // Saved variables come first by address: 2, 2, 3, 10, 400. Addresses 0 and 65535 do not count
    // as places, so ZERO and LAST fall in with the unsaved ones, ordered by type and then by name.
    // Names compare by character code: "ZERO" precedes "flag" because capitals come before small
    // letters.
    EXPECT_EQ(names(), QStringList({"Gain", "EARLY", "COUNTER", "PROFILE", "SPEED", "ZERO", "flag", "ALPHA", "LAST",
                                    "TABLE", "MESSAGES"}));
    EXPECT_TRUE(box.item(0)->text().startsWith("Gain\t"));
    EXPECT_EQ(readFile(inFolder("LINE.~VA")), before) << "Sort backs the file up like a save";
    // The values travel with their record: Gain still holds -3 at its new index.
    EXPECT_EQ(var(0)->Data.left(6), kRealMinus3);
}

TEST_F(VarListTest, SortOfAnEmptyListWritesAnEmptyFile)
{
    EXPECT_TRUE(list.Sort(projectFile(), &box));
    EXPECT_TRUE(QFile::exists(varFile()));
    EXPECT_EQ(readFile(varFile()).size(), 0);
}

TEST_F(VarListTest, AFailedSortChangesNothing)
{
    load(fixtureVarFile());
    const QStringList shown = rows(box);
    QFile::remove(varFile());
    QDir().mkpath(varFile());
    EXPECT_FALSE(list.Sort(projectFile(), &box));
    EXPECT_EQ(list.Count(), 7);
    // SPEED is first in load order, whereas a sorted list would begin with Gain. List and box may
    // only change once the file has been written.
    EXPECT_EQ(names().first(), "SPEED");
    EXPECT_EQ(rows(box), shown);
    EXPECT_FALSE(messages.shown().empty());
}

// Data editors are known by variable index: before a delete or a sort
// renumbers the variables, their values come back and the editors close.
TEST_F(VarListTest, DeleteAndSortTakeEveryDataEditorBackFirst)
{
    FakeDataEditor editor;
    for (const bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sort" : "delete");
        load(fixtureVarFile());
        list.Show(2);   // PROFILE, saved
        // Overwrites the first real in the window only. The list learns of it when the window's
        // values are taken back.
        editor.windows[2].elements.replace(0, 6, kRealMinus3);
        // Row 0 is SPEED. Deleting it moves PROFILE from index 2 to 1, so a window still known as
        // 2 would stand for MESSAGES.
        box.setCurrentRow(0);
        if (sort)
            ASSERT_TRUE(list.Sort(projectFile(), &box));
        else
            list.Delete(&box, false);
        EXPECT_TRUE(editor.windows.empty());
        ASSERT_TRUE(list.Find("PROFILE"));
        EXPECT_EQ(list.GetVar()->Data.left(6), kRealMinus3);
        list.ReadFromEditor(1, &box);   // a late close of the old window 2
        ASSERT_TRUE(list.Find("PROFILE"));
        EXPECT_EQ(list.GetVar()->Data.left(6), kRealMinus3);
        editor.calls.clear();
    }
}

TEST_F(VarListTest, ReadFromEditorTakesTheValuesAndTheCount)
{
    FakeDataEditor editor;
    load(fixtureVarFile());
    list.Show(0);
    // The window now holds 300 one-byte elements in place of the single one loaded.
    editor.windows[0] = {300, QByteArray(300, '\7')};
    list.ReadFromEditor(0, &box);
    EXPECT_EQ(var(0)->Number, 0);
    EXPECT_EQ(var(0)->NewNumber, 300);
    // (Len + 1) x count gives 2 * 300 = 600 bytes: the 300 values first, then zeros.
    EXPECT_EQ(var(0)->Data.size(), 600);
    EXPECT_EQ(var(0)->Data.at(299), '\7');
    EXPECT_EQ(var(0)->Data.at(300), '\0');
    EXPECT_EQ(box.item(0)->text(), "SPEED\tByte\t300\t400\t");
    EXPECT_EQ(box.currentRow(), 0);
    EXPECT_TRUE(list.Modified);
    EXPECT_TRUE(host.MustCompile) << "the count changed";

    // No window: nothing changes.
    list.Modified = false;
    const QByteArray old = var(4)->Data;
    list.ReadFromEditor(4, &box);
    // An index beyond the list must be passed over as quietly as a variable without a window.
    list.ReadFromEditor(99, &box);
    EXPECT_EQ(var(4)->Data, old);
    EXPECT_FALSE(list.Modified);
}

TEST_F(VarListTest, ShowOpensTheDataEditorOfSavedVariablesOnly)
{
    FakeDataEditor editor;
    load(fixtureVarFile());
    list.Show(1);   // not saved
    list.Show(4);
    list.Show(40);
    EXPECT_EQ(editor.calls, QStringList({"SetData 4 Gain", "Show 4"}));
    CountingBeeps beeps;
    // While a Show is marked as running, another one beeps and does not reach the editor.
    list.ShowInProgress = true;
    list.Show(4);
    EXPECT_EQ(beeps.count(), 1);
    list.ShowInProgress = false;
    list.CloseAll();
    // CloseAll addresses every index of the list, whether or not a window was opened for it.
    // Skipping two calls also shows that the refused Show added none.
    EXPECT_EQ(editor.calls.mid(2), QStringList({"DeleteData 0", "DeleteData 1", "DeleteData 2", "DeleteData 3",
                                                "DeleteData 4", "DeleteData 5", "DeleteData 6"}));
}

TEST_F(VarListTest, FindIgnoresTheCaseOfAToZOnly)
{
    load(varEntry({"\xC9TAT", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')}) + fixtureVarFile());
    EXPECT_TRUE(list.Find("gain"));
    EXPECT_EQ(list.GetVar()->Name, "Gain");
    // The byte C9 is read as É. The letters t and T match each other, but É has to match exactly,
    // which is why é fails next.
    EXPECT_TRUE(list.Find(QString::fromUtf8("ÉtAt")));
    EXPECT_FALSE(list.Find(QString::fromUtf8("éTAT")));
    QString name;
    uint8_t type = 0, len = 0;
    uint16_t count = 0;
    bool saved = false;
    ASSERT_TRUE(list.Find("table"));
    // Read hands out the variable that the last successful Find selected, with the count already
    // resolved to 300 from NewNumber.
    list.Read(name, type, count, len, saved);
    EXPECT_EQ(name, "TABLE");
    EXPECT_EQ(type, 2);
    EXPECT_EQ(count, 300);
    EXPECT_EQ(len, 2);
    EXPECT_FALSE(saved);
}

} // namespace
