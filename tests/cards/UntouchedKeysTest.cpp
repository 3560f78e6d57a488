// Every card dialog opened and closed untouched leaves the project file byte
// for byte as it was, hand-written keys its controls cannot show included
// (a comment after a value, a value out of the control's range, a text where
// a number belongs, odd case): a key is written only when the user changed
// what its control showed. Closed by the user or freed by the project, and
// asked for its keys by a save, it gives nothing to write.
#include "tests/cards/CardsTestSupport.h"

#include "platform/IniFile.h"

#include <QComboBox>
#include <QSpinBox>

using namespace cards;

namespace {

class UntouchedKeysTest : public CardsTest {
protected:
    // Hand-written keys of every kind a dialog keeps, in the slot's section
    // and in its place's, none of them as a dialog writes it.
    QByteArray OddProject(int slot) const
    {
        const QByteArray letter(1, char('a' + slot));
        return "[Project]\r\nName=DEMO\r\n"
               "[slot " + letter + "]\r\n"
               "NodeIdLocal=12 ; drive cabinet\r\n"
               "nodeiddistant=300\r\n"
               "FREQ=9\r\n"
               "Vel=20 ; slow\r\n"
               "Acc=-5\r\n"
               "Dec=fast\r\n"
               "Position=1.5 ; near the stop\r\n"
               "Position1=  2\r\n"
               "Position2=x\r\n"
               "Delay=7 ; ms\r\n"
               "Relative=yes\r\n"
               "Absolute=TRUE\r\n"
               "PlusInfini=2\r\n"
               "MoinsInfini=0 ; off\r\n"
               "Cycle=\r\n"
               "HOME=1 ; on\r\n"
               "[card" + QByteArray::number(slot) + "]\r\n"
               "NormPos=30,40 ; by hand\r\n"
               "Flags=7\r\n"
               "[Other]\r\nKept= as it is \r\n";
    }
};

struct Row {
    TModel model;
    int slot;
    const char* what;
};

const Row kRows[] = {
    {TModel::KXACard, 0, "incremental encoder"},
    {TModel::KXBCard, 1, "servo axis, first series"},
    {TModel::KXCCard, 2, "8 inputs"},
    {TModel::KXDCard, 3, "16 inputs"},
    {TModel::KXECard, 4, "24 inputs"},
    {TModel::KXFCard, 5, "8 outputs"},
    {TModel::KXGCard, 6, "16 outputs"},
    {TModel::KXHCard, 7, "4 analogue inputs"},
    {TModel::KXJCard, 8, "2 analogue outputs"},
    {TModel::Comm1Card, 10, "serial port 1"},
    {TModel::Comm2Card, 11, "serial port 2"},
    {TModel::KXKCard, 9, "SSI encoder"},
    {TModel::KXLCard, 0, "SSI servo axis"},
    {TModel::KXMCard, 1, "servo axis, new series"},
    {TModel::KXNCard, 2, "CANopen"},
    {TModel::KXPCard, 3, "incremental encoder, new series"},
    {TModel::KXQCard, 4, "stepper axis"},
};

} // namespace

TEST_F(UntouchedKeysTest, EveryDialogOpenedAndClosedUntouchedLeavesTheProjectFileByteForByte)
{
    enum class End { UserClose, ProjectFreesIt };
    for (const Row& r : kRows)
        for (const End end : {End::UserClose, End::ProjectFreesIt}) {
            SCOPED_TRACE(std::string(r.what) + (end == End::UserClose ? ", closed by the user" : ", freed by the project"));
            const QByteArray before = OddProject(r.slot);
            writeFile(ProjectFile(), before);
            host.ProjectFile = ProjectFile();
            Place(r.slot, r.model);
            list.Modified = false;
            TCardFrame* d = Open(r.slot);
            ASSERT_NE(d, nullptr);
            QStringList keys;
            library.ProjectKeys(uint8_t(r.slot), &keys);
            EXPECT_EQ(keys, QStringList()) << "a save with the dialog open has nothing of it to write";
            if (end == End::UserClose)
                d->close();   // the library frees it in its answer to the close
            else
                library.Delete(uint8_t(r.slot));
            Settle();
            EXPECT_EQ(library.Dialog(uint8_t(r.slot)), nullptr);
            EXPECT_EQ(QString::fromLatin1(readFile(ProjectFile())), QString::fromLatin1(before));
            EXPECT_FALSE(list.Modified) << "the card record is as it was";
        }
}

// What the user changed is written, and only that; a save in between that
// wrote the change leaves the close to put back what the user put back.
TEST_F(UntouchedKeysTest, OnlyTheKeysTheUserChangedAreWrittenAndASavedChangeTakenBackIsWritten)
{
    const QByteArray before = OddProject(2);
    writeFile(ProjectFile(), before);
    host.ProjectFile = ProjectFile();
    Place(2, TModel::KXNCard);
    Open(2);
    auto* local = Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdLocal"));
    ASSERT_EQ(local->value(), 1) << "the text after the number is not one the control shows";
    local->setValue(7);
    QStringList keys;
    library.ProjectKeys(2, &keys);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("SLOT C"), QStringLiteral("NodeIdLocal"), QStringLiteral("7")}));
    // The project's save writes what the dialog gave it.
    ASSERT_TRUE(IniFile(ProjectFile()).writeString(keys[0], keys[1], keys[2]));
    const QByteArray saved = readFile(ProjectFile());
    EXPECT_TRUE(saved.contains("NodeIdLocal=7\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("nodeiddistant=300\r\nFREQ=9\r\n")) << saved.constData();

    // Closed as saved: nothing more to write.
    library.Dialog(2)->close();
    Settle();
    ASSERT_EQ(library.Dialog(2), nullptr);
    EXPECT_EQ(QString::fromLatin1(readFile(ProjectFile())), QString::fromLatin1(saved));

    // Opened again, set to 9, saved, set back to the 7 it showed: the close
    // writes the 7 over the saved 9.
    Open(2);
    local = Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdLocal"));
    ASSERT_EQ(local->value(), 7);
    local->setValue(9);
    keys.clear();
    library.ProjectKeys(2, &keys);
    ASSERT_EQ(keys.size(), 3);
    ASSERT_TRUE(IniFile(ProjectFile()).writeString(keys[0], keys[1], keys[2]));
    local->setValue(7);
    library.Dialog(2)->close();
    Settle();
    ASSERT_EQ(library.Dialog(2), nullptr);
    EXPECT_EQ(QString::fromLatin1(readFile(ProjectFile())), QString::fromLatin1(saved));
}
