// The card list: a new rack, the card file with its backup and its failures,
// the project window's commands and the card configuration library calls.
#include "model/dialogs/CardDialog.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectNames.h"
#include "model/project/VarList.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/services/ModalDialog.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/model/project/CardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The card configuration library's entry points, recording their calls.
std::vector<std::string> setupCalls;
TCardList* reenter = nullptr;   // when set, Affect opens another card meanwhile

// The call is recorded before the nested ShowCard, so if that one got through to the library, its
// entries would stand between this Affect and its Show.
void fakeAffect(uint8_t slot)
{
    setupCalls.push_back("Affect " + std::to_string(slot));
    if (reenter)
        reenter->ShowCard(1);
}
void fakeShow(uint8_t slot) { setupCalls.push_back("Show " + std::to_string(slot)); }
void fakeDelete(uint8_t slot) { setupCalls.push_back("Delete " + std::to_string(slot)); }
void fakeNormal() { setupCalls.push_back("Normal"); }

// Gives each test a host context, recorders for message boxes and beeps, and the fake entry points
// in place of the card configuration library. The order of the library calls can be read from
// setupCalls.
class CardListTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        SetLanguageRessource("Quilder.STR");
        SetHost(&host);
        // setupCalls and reenter live outside the fixture and outlast a test. A pointer left in
        // reenter would lead fakeAffect to a list that no longer exists.
        setupCalls.clear();
        reenter = nullptr;
        TSetupLibrary& setup = Libraries().Setup;
        setup.Affect = fakeAffect;
        setup.Show = fakeShow;
        setup.Delete = fakeDelete;
        setup.Normal = fakeNormal;
    }
    void TearDown() override
    {
        // The fakes and the host are withdrawn before the fixture goes, because `host` is one of
        // its members and SetHost was given its address.
        Libraries().Setup = TSetupLibrary();
        SetHost(nullptr);
        QuilderTest::TearDown();
    }
    // Creates the project's folder but not the project file; the card list only needs the path to
    // find its own file.
    QString project(const QString& name)
    {
        QDir().mkpath(path(name + ".REP"));
        return path(name + ".PRJ");
    }
    // A list holding a 16-input card in slot A and a servo in slot B.
    static void twoCards(TCardList& list)
    {
        // In each slot the model is set first, because InitCard chooses the defaults by the model
        // it finds there.
        list.List[0].Name = "IN";
        changeModel(list.List[0], TModel::KXDCard);
        list.InitCard(0);
        list.List[1].Name = "AXE1";
        changeModel(list.List[1], TModel::KXBCard);
        list.InitCard(1);
    }

    THostContext host;
    RecordingMessages messages;
    CountingBeeps beeps;
};

// Compares names and models, not settings. The two serial slots are never empty: even a cleared
// list holds their cards under their fixed names.
void expectEmptyRack(const TCardList& list)
{
    for (int s = 0; s < kRackSlotCount; ++s) {
        EXPECT_EQ(list.List[s].Model, TModel::None) << "slot " << s;
        EXPECT_TRUE(list.List[s].Name.isEmpty()) << "slot " << s;
    }
    EXPECT_EQ(list.List[kSerial1Slot].Name, "SERIAL1");
    EXPECT_EQ(list.List[kSerial1Slot].Model, TModel::Comm1Card);
    EXPECT_EQ(list.List[kSerial2Slot].Name, "SERIAL2");
    EXPECT_EQ(list.List[kSerial2Slot].Model, TModel::Comm2Card);
}

TEST_F(CardListTest, ANewListIsAnEmptyRackWithTheSerialPortsAtTheirDefaults)
{
    TCardList list;
    expectEmptyRack(list);
    EXPECT_FALSE(list.Modified);
    EXPECT_FALSE(list.ShowInProgress);
    const QByteArray port1 = cardBytes(list.List[kSerial1Slot]);
    const QByteArray port2 = cardBytes(list.List[kSerial2Slot]);
    // Byte 612 holds the model, 10 for the first port and 11 for the second. The speed, 6 by
    // default, lies at byte 615 of the first port but at byte 614 of the second, which is why
    // seven bytes are compared here and six below.
    EXPECT_EQ(port1.mid(612, 7), QByteArray("\x0A\x00\x00\x06\x04\x00\x00", 7));
    EXPECT_EQ(port2.mid(612, 6), QByteArray("\x0B\x00\x06\x04\x00\x00", 6));
}

TEST_F(CardListTest, ClearGivesAnEmptyRackAgain)
{
    TCardList list;
    twoCards(list);
    // A speed other than the default 6, so that Clear is seen to reset the settings and not just
    // the names.
    list.List[kSerial1Slot].Comm1.Speed = 2;
    list.Modified = true;
    list.Clear();
    expectEmptyRack(list);
    EXPECT_EQ(list.List[kSerial1Slot].Comm1.Speed, 6);
    EXPECT_FALSE(list.Modified);
}

TEST_F(CardListTest, TheCardFileLiesInTheProjectFolder)
{
    EXPECT_EQ(TCardList::CardFile("/w/ROBOT.PRJ"), "/w/ROBOT.REP/ROBOT.CFG");
    EXPECT_EQ(TCardList::BackupFile("/w/ROBOT.PRJ"), "/w/ROBOT.REP/ROBOT.~CF");
    // The folder and the file exist in other letters than the project's name, and the path below
    // has a backslash before that name. CardFile must return the names as they are on disk; one
    // built from the project's name alone would miss the file where case counts.
    QDir().mkpath(path("Robot.rep"));
    writeFile(path("Robot.rep/robot.cfg"), QByteArray(1, 'x'));
    EXPECT_EQ(TCardList::CardFile(work() + "\\ROBOT.PRJ"), path("Robot.rep/robot.cfg"));
}

TEST_F(CardListTest, SerialSlotsGetTheirDefaultsBackOnlyWhenTheirModelIsWrong)
{
    // Slot 10 has its right model and settings that differ from the defaults; slot 11 has model 0
    // where 11 belongs, together with an information text and a mark in byte 613 that show what
    // the repair leaves alone.
    CardFileBuilder f;
    f.text(10, 0, "PORT1").model(10, 10).u8(10, 615, 8).u8(10, 616, 2).u8(10, 617, 1).u8(10, 618, 1);
    f.text(11, 0, "PORT2").model(11, 0).text(11, 256, "kept").u8(11, 613, 0x55).u8(11, 614, 1);
    const QString prj = project("SERIAL");
    writeFile(TCardList::CardFile(prj), f.bytes());
    TCardList list;
    ASSERT_TRUE(list.ReadFromFile(prj));
    const TComm1& p1 = list.List[kSerial1Slot].Comm1;
    EXPECT_EQ(list.List[kSerial1Slot].Name, "PORT1");
    EXPECT_EQ((std::vector<int>{p1.Speed, p1.Data, p1.Parity, p1.Stop}), (std::vector<int>{8, 2, 1, 1}));
    const TCard& port2 = list.List[kSerial2Slot];
    // The wrong model costs this port its name and its four settings: the stored speed 1 becomes
    // 6. The information and the byte at 613 stay as they were read.
    EXPECT_EQ(port2.Name, "SERIAL2");
    EXPECT_EQ(port2.Model, TModel::Comm2Card);
    EXPECT_EQ(port2.Info, "kept");
    EXPECT_EQ(port2.Comm2.UNUSED, 0x55);
    EXPECT_EQ((std::vector<int>{port2.Comm2.Speed, port2.Comm2.Data, port2.Comm2.Parity, port2.Comm2.Stop}),
              (std::vector<int>{6, 4, 0, 0}));
}

// Opening another project never keeps the cards of the previous one.
TEST_F(CardListTest, AMissingShortOrDamagedFileGivesAnEmptyRackAndSaysSo)
{
    // The messages name a slot by its letter: index 4 is slot E here, and index 2 is slot C in the
    // damage below.
    CardFileBuilder damagedModel;
    damagedModel.model(4, 42);
    CardFileBuilder damagedText;
    // Byte 1382 holds the length of the first input's name; 180 is more than that field can keep,
    // so the text cannot be read.
    damagedText.model(2, 5).u8(2, 1382, 180);
    struct Case {
        const char* name;
        // No value means that no card file is written at all, which is not the same as an empty
        // one.
        std::optional<QByteArray> file;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"MISSING", std::nullopt, ""},
        {"SHORT", QByteArray(100, '\1'), "100 octets au lieu de 62856"},
        {"LONG", QByteArray(kCardFileSize + 1, '\0'), "62857 octets au lieu de 62856"},
        {"MODEL", damagedModel.bytes(), "emplacement E: modèle de carte inconnu 42"},
        {"TEXT", damagedText.bytes(), "emplacement C: Bloc1InputName[1] contient 180 caractères"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prj = project(c.name);
        if (c.file)
            writeFile(TCardList::CardFile(prj), *c.file);
        TCardList list;
        // The list starts with cards and marked as changed, so a failed load that kept either of
        // them would be noticed.
        twoCards(list);
        list.Modified = true;
        messages.clear();
        EXPECT_FALSE(list.ReadFromFile(prj));
        expectEmptyRack(list);
        EXPECT_FALSE(list.Modified);
        ASSERT_EQ(messages.shown().size(), 1u);
        const ShownMessage& box = messages.shown()[0];
        EXPECT_TRUE(box.text.contains(TCardList::CardFile(prj))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.detail))) << box.text.toStdString();
        // A missing file: the project goes on from an empty rack. A file that is
        // there but damaged refuses the project (its opener stops).
        EXPECT_EQ(box.text.endsWith(ReadString(3010)), !c.file) << box.text.toStdString();
        EXPECT_EQ(box.style, 0);
        if (!c.file) {
            EXPECT_FALSE(list.LoadRefused) << "a missing file holds nothing to keep";
            // What follows is about a file that exists and must be preserved; with a missing file
            // there is nothing to compare.
            continue;
        }
        EXPECT_EQ(readFile(TCardList::CardFile(prj)), *c.file);   // a damaged file is left for the user
        // Saved again (a save under another name writes the card file even
        // when unchanged), the empty rack does not replace it.
        EXPECT_TRUE(list.WriteToFile(prj));
        // The save above reported success and yet wrote nothing: after a refused load an unchanged
        // list leaves the file alone. There is no backup either, as one is made only when the file
        // is replaced.
        EXPECT_EQ(readFile(TCardList::CardFile(prj)), *c.file);
        EXPECT_FALSE(QFile::exists(TCardList::BackupFile(prj)));
        // Once the user changes the rack, the file is written, after its backup.
        messages.answer(MessageResult::Ok);
        // With the box answered by Ok, deleting sets Modified even though slot 0 was empty
        // already. That mark is what lets the next save replace the refused file.
        list.DeleteCard(0);
        ASSERT_TRUE(list.Modified);
        ASSERT_TRUE(list.WriteToFile(prj));
        // The backup receives the damaged file byte for byte, so the user still has it after the
        // rack was overwritten.
        EXPECT_EQ(readFile(TCardList::BackupFile(prj)), *c.file);
        EXPECT_EQ(readFile(TCardList::CardFile(prj)).size(), kCardFileSize);
        // A completed write lifts the refusal, since the file now holds what the list holds.
        EXPECT_FALSE(list.LoadRefused);
    }
}

// The project as the main window saves it: every list whose change mark is
// set, and the card file always under a new name. A damaged card file, left
// alone by the user, survives both.
TEST_F(CardListTest, ADamagedCardFileSurvivesTheSaveOfAChangedProject)
{
    const QString prj = project("LINE");
    // 100 bytes is far from the size of a card file, so the load below is refused.
    const QByteArray damaged = QByteArray(100, '\1');
    writeFile(TCardList::CardFile(prj), damaged);
    TCardList cards;
    TVarList vars;
    TConstList consts;
    EXPECT_FALSE(cards.ReadFromFile(prj));
    ASSERT_TRUE(vars.ReadFromFile(prj, nullptr));
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("SPEED");
        d.findChild<QComboBox*>("SizeComboBox")->setCurrentIndex(1);
        d.findChild<QPushButton*>("OkButton")->click();
    });
    // Add opens the variable dialog, which the script above fills in and confirms; this is the
    // change that makes the project worth saving.
    vars.Add(prj, &consts, false, nullptr);
    ASSERT_EQ(vars.Count(), 1);
    ASSERT_TRUE(vars.Modified);
    // The first pass skips the card list because it is unmarked. The second calls WriteToFile
    // whatever the mark says, so there the list itself has to spare the damaged file.
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "save as" : "save");
        if (vars.Modified) {
            ASSERT_TRUE(vars.WriteToFile(prj, nullptr));
        }
        if (cards.Modified || saveAs) {
            ASSERT_TRUE(cards.WriteToFile(prj));
        }
        EXPECT_EQ(readFile(TCardList::CardFile(prj)), damaged);
    }
    // Shows that the save did take place; otherwise the card file would have survived simply
    // because nothing was written.
    EXPECT_TRUE(QFile::exists(path("LINE.REP/LINE.VAR")));
}

TEST_F(CardListTest, SavingTwiceLeavesTheFirstSaveInTheBackup)
{
    const QString prj = project("TWICE");
    TCardList list;
    twoCards(list);
    list.Modified = true;
    ASSERT_TRUE(list.WriteToFile(prj));
    EXPECT_FALSE(list.Modified);
    const QByteArray first = readFile(TCardList::CardFile(prj));
    EXPECT_EQ(first.size(), kCardFileSize);
    // The first save found no file to keep, so it made no backup.
    EXPECT_FALSE(QFile::exists(TCardList::BackupFile(prj)));
    list.List[1].KXB.Proportionnal = 900;
    // Modified is false by now and both calls write all the same: outside a refused load, testing
    // the mark is the caller's task. The first call moves the version with 700 to the backup, the
    // second the version with 900, so file and backup end up equal and neither is the first save
    // any more.
    ASSERT_TRUE(list.WriteToFile(prj));
    ASSERT_TRUE(list.WriteToFile(prj));
    EXPECT_EQ(firstDifference(readFile(TCardList::CardFile(prj)), readFile(TCardList::BackupFile(prj))), "");
    EXPECT_NE(readFile(TCardList::CardFile(prj)), first);
    EXPECT_TRUE(messages.shown().empty());
}

// A save that fails is reported, leaves the file as it was and keeps the list
// marked as changed, so the next close still asks.
TEST_F(CardListTest, AFailedSaveIsNotASave)
{
    // `arrange` runs after the list has its two cards, so it can put an obstacle on disk or spoil
    // a value in the list.
    struct Case {
        const char* name;
        std::function<QString(TCardList&)> arrange;   // returns the project file
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"no project folder", [this](TCardList&) { return path("NOFOLDER.PRJ"); }, ""},
        {"card file is a folder",
         [this](TCardList&) {
             const QString prj = project("FOLDER");
             // A folder under the card file's own name, which no write can replace with a file.
             QDir().mkpath(TCardList::CardFile(prj));
             return prj;
         },
         ""},
        {"real out of range",
         [this](TCardList& list) {
             // The file's real format has no infinity, so the record in slot 1, letter B, cannot
             // be stored.
             list.List[1].KXB.ModuloValue = INFINITY;
             return project("RANGE");
         },
         "emplacement B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCardList list;
        twoCards(list);
        // Cleared first, so that the failed save has to set the mark itself; finding it still set
        // would prove nothing.
        list.Modified = false;
        const QString prj = c.arrange(list);
        const QString file = TCardList::CardFile(prj);
        const bool existed = QFileInfo::exists(file);
        messages.clear();
        EXPECT_FALSE(list.WriteToFile(prj));
        EXPECT_TRUE(list.Modified);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains(QLatin1String(c.detail)));
        // In the folder case something exists before and after, in the other two nothing does. The
        // next check then makes sure that no partly written file was left behind.
        EXPECT_EQ(QFileInfo::exists(file), existed);
        EXPECT_FALSE(QFileInfo(file).isFile());
    }
}

// The slots start after the first entry and the separator, so slot n belongs to action n + 2.
// Slots 0 to 2 meet the entries a, b and c; slot 3 would be action 5, which the menu does not
// have, so its name D must appear nowhere. Slot 1 has no name and empties its entry.
TEST_F(CardListTest, UpdateCardNameOnlyTouchesMenuItemsThatExist)
{
    QMenu menu;
    menu.addAction("Configuration");
    menu.addSeparator();
    for (const char* text : {"a", "b", "c"})
        menu.addAction(text);
    TCardList list;
    list.List[0].Name = "IN";
    list.List[2].Name = "CAN";
    list.List[3].Name = "D";
    for (uint8_t slot = 0; slot < 12; ++slot)
        list.UpdateCardName(slot, &menu);
    // A slot beyond the list and a menu that is not there must both be ignored.
    list.UpdateCardName(200, &menu);
    list.UpdateCardName(0, nullptr);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Configuration", "", "IN", "", "CAN"}));
}

TEST_F(CardListTest, ShowCardAffectsAndShowsTheSlot)
{
    // One call of ShowCard: the slot, the state of the list's change mark, the library calls
    // expected and whether the program must be compiled again.
    struct Case {
        int slot;
        bool modified;
        std::vector<std::string> calls;
        bool mustCompile;
    };
    // Opening a serial port (slot 10 or 11) of a changed list asks for a compilation; a rack slot
    // does not, nor does an unchanged list. Slots -1 and 12 lie just outside the range and reach
    // neither the library nor the host.
    const std::vector<Case> cases = {
        {3, true, {"Affect 3", "Show 3"}, false},
        {10, false, {"Affect 10", "Show 10"}, false},
        {10, true, {"Affect 10", "Show 10"}, true},
        {11, true, {"Affect 11", "Show 11"}, true},
        {-1, true, {}, false},
        {12, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        TCardList list;
        list.Modified = c.modified;
        host.MustCompile = false;
        setupCalls.clear();
        list.ShowCard(c.slot);
        EXPECT_EQ(setupCalls, c.calls);
        EXPECT_EQ(host.MustCompile, c.mustCompile);
        // The flag must be off again after each call, or the next card could not be opened.
        EXPECT_FALSE(list.ShowInProgress);
    }
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(CardListTest, ShowCardWhileAnotherOpensOnlyBeeps)
{
    TCardList list;
    // While slot 4 is being opened, fakeAffect asks for slot 1. ShowInProgress is set at that
    // moment, so the inner call beeps and returns, and slot 1 never reaches the library.
    reenter = &list;
    list.ShowCard(4);
    EXPECT_EQ(setupCalls, (std::vector<std::string>{"Affect 4", "Show 4"}));
    EXPECT_EQ(beeps.count(), 1);
    // The outer call still finishes normally and clears the flag.
    EXPECT_FALSE(list.ShowInProgress);
}

TEST_F(CardListTest, CloseAllLeavesLiveModeAndClosesEveryCardWindowTheSerialPortsIncluded)
{
    TCardList list;
    list.CloseAll();
    // Normal has to come before the first Delete, then the slots follow in order; 10 and 11 are
    // the serial ports.
    std::vector<std::string> expected{"Normal"};
    for (int s = 0; s < 12; ++s)
        expected.push_back("Delete " + std::to_string(s));
    EXPECT_EQ(setupCalls, expected);
}

TEST_F(CardListTest, WithoutTheCardLibraryTheCommandsDoNothingHarmful)
{
    // An empty table, as when the library is not loaded: each command has to check an entry point
    // before calling it.
    Libraries().Setup = TSetupLibrary();
    TCardList list;
    list.Modified = true;
    list.ShowCard(10);
    list.CloseAll();
    messages.answer(MessageResult::Ok);
    list.List[2].Name = "X";
    list.DeleteCard(2);
    // The card is deleted and the compilation asked for even without a window to close; neither
    // depends on the library.
    EXPECT_TRUE(list.List[2].Name.isEmpty());
    EXPECT_TRUE(host.MustCompile);
}

TEST_F(CardListTest, DeleteCardAsksFirst)
{
    for (int answer : {int(MessageResult::Cancel), int(MessageResult::Ok)}) {
        SCOPED_TRACE(answer);
        TCardList list;
        twoCards(list);
        list.Modified = false;
        // The record is kept as bytes, so the checks below also cover what no named field shows.
        const QByteArray before = cardBytes(list.List[1]);
        setupCalls.clear();
        messages.clear();
        messages.answer(answer);
        list.DeleteCard(1);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, ReadString(103) + " AXE1 ?");
        EXPECT_EQ(messages.shown()[0].caption, ReadString(95)) << "the caption of the cards";
        EXPECT_NE(messages.shown()[0].caption, ReadString(114)) << "not the caption of the variables";
        EXPECT_EQ(messages.shown()[0].style, 1);
        const QByteArray after = cardBytes(list.List[1]);
        if (answer == MessageResult::Cancel) {
            EXPECT_EQ(firstDifference(before, after), "");
            EXPECT_FALSE(list.Modified);
            // The library closes the card's window only after the user has agreed.
            EXPECT_TRUE(setupCalls.empty());
            continue;
        }
        EXPECT_EQ(setupCalls, (std::vector<std::string>{"Delete 1"}));
        EXPECT_TRUE(list.Modified);
        EXPECT_EQ(list.List[1].Model, TModel::None);
        EXPECT_TRUE(list.List[1].Name.isEmpty());
        EXPECT_TRUE(list.List[1].Info.isEmpty());
        // Byte 0 is where the name starts and byte 612 is the model; both are zero in the record
        // of an empty slot.
        EXPECT_EQ(after[0], 0);
        EXPECT_EQ(after[612], 0);
        EXPECT_EQ(before.mid(512, 100), after.mid(512, 100));   // reserved bytes
        // Deleting clears the name, the information and the model but not the settings behind
        // them. A card added to the slot later therefore finds the old bytes wherever its defaults
        // write nothing.
        EXPECT_EQ(firstDifference(before.mid(613), after.mid(613)), "");   // the servo's settings stay
    }
}

TEST_F(CardListTest, AddCardCancelledChangesNothing)
{
    ScriptedDialogs dialogs;
    // The script types a name but clicks no button, which ends the dialog as a cancel.
    dialogs.then([](QDialog& d) { d.findChild<QLineEdit*>("NameEdit")->setText("NEW"); });
    TCardList list;
    const QByteArray before = cardBytes(list.List[5]);
    list.AddCard(5);
    // Proves that the dialog did open; without it a command that did nothing at all would pass
    // too.
    EXPECT_EQ(dialogs.played(), 1);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(cardBytes(list.List[5]), before);
}

TEST_F(CardListTest, AddCardPlacesTheChosenModelWithItsDefaults)
{
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("ModelComboBox");
        // The model can be chosen for a new card only; for an existing one ModifyCard disables
        // this box.
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_EQ(combo->currentIndex(), 0);
        d.findChild<QLineEdit*>("NameEdit")->setText("AXE");
        // As long as the card file keeps: stored whole (a longer one is refused).
        d.findChild<QLineEdit*>("InfoEdit")->setText(QString(255, QLatin1Char('i')));
        combo->setCurrentIndex(12);   // KXM Servo
        d.findChild<QPushButton*>("OkButton")->click();
    });
    TCardList list;
    list.AddCard(2);
    const TCard& card = list.List[2];
    EXPECT_TRUE(list.Modified);
    EXPECT_EQ(card.Name, "AXE");
    EXPECT_EQ(card.Info.size(), 255);
    EXPECT_EQ(card.Model, TModel::KXMCard);
    // These two values were not typed in the dialog: they are the defaults of the chosen model.
    EXPECT_EQ(card.KXM.Proportionnal, 100.0);
    EXPECT_EQ(card.KXM.VoltageCommandMax, 10.0);
}

TEST_F(CardListTest, AServoAddedWhereAnInputsCardWasKeepsTheOldBytesInHomeInput)
{
    TCardList list;
    twoCards(list);
    const QByteArray inputs = cardBytes(list.List[0]);
    messages.answer(MessageResult::Ok);
    // The card goes, but its bytes from 613 on stay in the record, and the servo added below takes
    // over that record.
    list.DeleteCard(0);
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("SERVO");
        d.findChild<QComboBox*>("ModelComboBox")->setCurrentIndex(2);
        d.findChild<QPushButton*>("OkButton")->click();
    });
    list.AddCard(0);
    ASSERT_EQ(list.List[0].Model, TModel::KXBCard);
    const QByteArray servo = cardBytes(list.List[0]);
    // The 256 bytes from 652 to 907 are HomeInput in a servo and held settings of the inputs card
    // before. The servo's defaults do not include HomeInput, so the old bytes show through, while
    // Proportionnal, which has a default, is set to 700.
    EXPECT_EQ(firstDifference(inputs.mid(652, 256), servo.mid(652, 256)), "");
    EXPECT_EQ(list.List[0].KXB.Proportionnal, 700);
}

TEST_F(CardListTest, ModifyCardChangesNameAndInformationButNeverTheModel)
{
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("ModelComboBox");
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(combo->currentIndex(), 2);
        EXPECT_EQ(d.findChild<QLineEdit*>("NameEdit")->text(), "AXE1");
        d.findChild<QLineEdit*>("NameEdit")->setText("AXE2");
        d.findChild<QLineEdit*>("InfoEdit")->setText("left axis");
        // The box is disabled for the user but can still be set from code. Whatever it shows when
        // Ok is clicked, the card must keep its model.
        combo->setCurrentIndex(5);
        d.findChild<QPushButton*>("OkButton")->click();
    });
    // For the second ModifyCard: a name is typed but Ok is not clicked, so it counts as cancelled.
    dialogs.then([](QDialog& d) { d.findChild<QLineEdit*>("NameEdit")->setText("OTHER"); });
    TCardList list;
    twoCards(list);
    list.Modified = false;
    list.ModifyCard(1);
    EXPECT_TRUE(list.Modified);
    EXPECT_EQ(list.List[1].Name, "AXE2");
    EXPECT_EQ(list.List[1].Info, "left axis");
    EXPECT_EQ(list.List[1].Model, TModel::KXBCard);
    // Cleared after the first change so that the cancelled call can be seen to leave it alone.
    list.Modified = false;
    list.ModifyCard(1);   // cancelled
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(list.List[1].Name, "AXE2");
}

// The card's name is refused, with the reason in one sentence under the
// fields (what is wrong, what to type), by the rule every list's name keeps;
// its information is refused with a box when the card file cannot keep it as
// typed. A refusal keeps the dialog open and the card as it was.
TEST_F(CardListTest, ARefusedNameOrInformationSaysWhyAndChangesNothing)
{
    // Language 1 is English, the language of the sentences expected below.
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    TCardList list;
    twoCards(list);   // IN in slot A, AXE1 in slot B
    list.List[2].Name = "OUTS";
    changeModel(list.List[2], TModel::KXFCard);
    list.InitCard(2);
    list.List[3].Name = "LEVEL";
    changeModel(list.List[3], TModel::KXHCard);   // an analogue card: its name is no word of the tasks
    list.InitCard(3);
    TConstList consts;
    auto* k1 = new TConst;
    k1->Name = "K1";
    consts.TTypedLinkList<TConst>::Add(k1);
    TVarList vars;
    auto* a = new TVar;
    a->Name = "A";
    // The call names the base class because the list's own Add opens the variable dialog; this one
    // just puts the object in the list.
    vars.TTypedLinkList<TVar>::Add(a);
    // The name check finds the other names through the host, so the three lists have to be
    // registered before a dialog opens.
    host.CardList = &list;
    host.ConstList = &consts;
    host.VarList = &vars;
    // %1 is replaced by the character at fault: "1" for the name 1X, a blank for the name with
    // blanks around it.
    const QString rule = "(a name is a letter or \"_\", then letters, digits or \"_\", not \"%1\"): type another one.";
    // The second character is U+0142, which Windows-1252 does not have.
    const QString polish = QString::fromUtf8("x\xc5\x82");
    // Each case fills either `status` or `box`: a refused name is explained inside the dialog,
    // refused information in a message box. The names in other letters show that case does not
    // count when names are compared.
    const struct {
        const char* what;
        int slot;
        QString name, info;
        QString status;   // the reason under the fields
        QString box;      // the box's text
    } cases[] = {
        {"another card's name in other letters", 2, "in", "", "in is already the name of card IN (slot A): type another name.", {}},
        {"a first digit", 2, "1X", "", "1X is no name " + rule.arg("1"), {}},
        {"blanks around the name", 2, " Out ", "", " Out  is no name " + rule.arg(" "), {}},
        {"a constant's name", 2, "K1", "", "The tasks would read K1 as constant K1: type another name.", {}},
        {"a keyword", 2, "PROG", "", "PROG is a word of the task language, which reads it as its own: type another name.", {}},
        {"a variable's name in other letters", 2, "a", "", "The tasks would read a as variable A: type another name.", {}},
        {"no name", 2, "", "", "A name is needed: type one.", {}},
        {"an analogue card: a character no card name holds", 3, "LEVEL 2", "",
         "LEVEL 2 is no card name (a card's name holds no \" \"): type another one.", {}},
        {"an analogue card: another card's name", 3, "axe1", "", "axe1 is already the name of card AXE1 (slot B): type another name.", {}},
        {"information outside Windows-1252", 2, "OUTS", polish, {},
         "The comment holds \"" + polish.right(1) + "\", a character the project file (Windows-1252) cannot keep. Replace it."},
        {"information longer than the card file keeps", 2, "OUTS", QString(256, u'i'), {},
         "The comment is 256 characters long, more than the 255 the project file keeps. Shorten it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Taken anew for each case, as the cases use two different slots.
        const QByteArray before = cardBytes(list.List[c.slot]);
        list.Modified = false;
        QString status;
        bool open = false;
        int beepCount = 0;
        ScriptedDialogs dialogs;
        dialogs.then([&](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText(c.name);
            d.findChild<QLineEdit*>("InfoEdit")->setText(c.info);
            // Counted around the click alone, so that a beep from anything else in the dialog is
            // not taken for the refusal.
            const int beepsBefore = beeps.count();
            d.findChild<QPushButton*>("OkButton")->click();
            beepCount = beeps.count() - beepsBefore;
            // Read before the script closes the dialog itself; this is what shows that the refusal
            // kept it open.
            open = d.isVisible();
            // The status line counts only if it is shown. Zero-width spaces (U+200B) are taken out
            // of its text, since they are invisible to the reader but would make the comparison
            // fail.
            if (auto* line = d.findChild<QLabel*>("StatusLine"); line && line->isVisibleTo(&d))
                status = line->text().remove(QChar(0x200B));
            // Ok was refused, so the script has to end the dialog, or ModifyCard would not return.
            d.reject();
        });
        list.ModifyCard(c.slot);
        EXPECT_TRUE(open);
        EXPECT_EQ(beepCount, 1);
        EXPECT_EQ(status.toStdString(), c.status.toStdString());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(messages.shown().empty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text.toStdString(), c.box.toStdString());
        }
        EXPECT_FALSE(list.Modified);
        EXPECT_EQ(cardBytes(list.List[c.slot]), before);
    }
    // The three lists are local to this test, while the host stays registered until TearDown; its
    // pointers must not outlive them.
    host.CardList = nullptr;
    host.ConstList = nullptr;
    host.VarList = nullptr;
}

// A name of the rack that the tasks cannot use is refused (the card window's
// save asks the card's names) in one whole sentence: which name, what is
// wrong, what to do, a full stop; in both languages.
TEST_F(CardListTest, ARefusedNameOfTheRackIsSaidInOneWholeSentence)
{
    TCardList list;
    twoCards(list);   // IN (16 inputs) in slot A, AXE1 in slot B
    const struct {
        const char* what;
        QString block, channel;
        QString english, french;
    } cases[] = {
        {"a keyword as a block's name", "PROG", "I1",
         "PROG of the card in slot A: PROG: the task language reads this word as its own. Give it another name.",
         QString::fromUtf8("PROG de la carte de l'emplacement A : PROG : le langage des t\xc3\xa2""ches lit ce mot comme le "
                           "sien. Donnez-lui un autre nom.")},
        {"a first digit in a channel's name", "B1", "1X",
         "1X of the card in slot A: 1X: a name is a letter or \"_\", then letters, digits or \"_\" (not \"1\"). "
         "Give it another name.",
         "1X de la carte de l'emplacement A : 1X : un nom est une lettre ou \"_\", puis des lettres, des chiffres ou "
         "\"_\" (pas \"1\"). Donnez-lui un autre nom."},
        {"a block's name a constant has in other letters", "k1", "I1",
         "k1 of the card in slot A and constant K1 are one name to the compiler, which does not count case: rename "
         "one.",
         "k1 de la carte de l'emplacement A et la constante K1 sont un seul nom pour le compilateur, qui ne distingue "
         "pas les majuscules : renommez l'un des deux."},
    };
    // The constant is K1 and the third block name k1, so that clash is found only if case is
    // ignored.
    TConstList consts;
    auto* k1 = new TConst;
    k1->Name = "K1";
    consts.TTypedLinkList<TConst>::Add(k1);
    for (const auto& c : cases) {
        // The names go straight into the record, past the dialog that would refuse them, so that
        // the check of the whole card is tested by itself.
        list.List[0].KXD.Bloc1Name = c.block;
        list.List[0].KXD.Bloc1InputName[0] = c.channel;
        // The settings file is rewritten before each call, and the same fault must then be told in
        // the other language: 1 gives the English sentence, 0 the French one.
        for (const int language : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            const QString& expected = language ? c.english : c.french;
            writeFile(home() + "/QLN.INI", QString("[Setup]\r\nLanguage=%1\r\n").arg(language).toUtf8());
            QString name;
            const QString fault = CardNamesFault(&list, 0, &consts, nullptr, nullptr, &name);
            EXPECT_EQ(fault.toStdString(), expected.toStdString());
        }
    }
}

TEST_F(CardListTest, CommandsOnASlotOutsideTheListDoNothing)
{
    // No script is queued, and played() must still be 0 at the end: a slot outside the list opens
    // no dialog.
    ScriptedDialogs dialogs;
    TCardList list;
    // One below the first slot, one past the last (11), and one far beyond.
    for (int slot : {-1, 12, 1000}) {
        list.AddCard(slot);
        list.ModifyCard(slot);
        list.DeleteCard(slot);
        list.InitCard(slot);
    }
    EXPECT_EQ(dialogs.played(), 0);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(list.Modified);
}

} // namespace
