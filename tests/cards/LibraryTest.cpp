// The library's dialog slots: the factory and class ranks, the slots' life
// through every order of open, close and free, the live mode of a dialog
// shown after Manual, and the mended faults (slots above 11, Show switching
// every dialog, NeededBySetup left set by a freed dialog).
#include "tests/cards/CardsTestSupport.h"

#include "platform/Beep.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include "model/services/HelpService.h"

using namespace cards;

namespace {
// Adds nothing to CardsTest but a suite name of its own. The tests place card models in the rack
// list, open and free their dialogs through the library, and then look at the slot's pointer, the
// card's record and the Needed flag. Freeing has two stages: the slot empties at once, while the
// dialog object may live until Settle has run the pending events, so checks on the object itself
// come after Settle.
class LibraryTest : public CardsTest {};
} // namespace

TEST_F(LibraryTest, ClassOrdinalsCountTheLowerCardsOfTheSameClass)
{
    Place(1, TModel::KXDCard);
    Place(3, TModel::KXFCard);
    Place(4, TModel::KXCCard);
    Place(5, TModel::KXMCard);
    Place(6, TModel::KXACard);
    Place(7, TModel::KXNCard);
    Place(8, TModel::KXGCard);
    // The ordinal is one more than the number of lower slots holding the same class. Slot 4
    // expects 2 because one of the cards in slots 1 and 3 shares its class; slots 0, 2 and 9, not
    // placed here, expect 1.
    const uint8_t expected[] = {1, 1, 1, 1, 2, 1, 2, 1, 2, 1};
    for (int slot = 0; slot < kRackSlotCount; ++slot)
        EXPECT_EQ(CardClassOrdinal(list, uint8_t(slot)), expected[slot]) << slot;
}

TEST_F(LibraryTest, EveryModelOfThisLibraryHasItsDialog)
{
    // The loop runs from 0 to one past the last model, so the values just outside the range are
    // tried too and must give null.
    for (int model = 0; model <= kLastModel + 1; ++model) {
        const bool has = model >= 1 && model <= 17;
        EXPECT_EQ(MakeDialog(TModel(model)) != nullptr, has) << model;
    }
}

TEST_F(LibraryTest, SlotsAbove11DoNothing)
{
    // 12 is the first number past the last slot and 255 the largest a uint8_t holds; an unchecked
    // index would read outside the slots.
    for (uint8_t slot : {12, 200, 255}) {
        library.Affect(slot);
        library.Show(slot);
        library.Hide(slot);
        library.Print(slot);
        library.Delete(slot);
        EXPECT_EQ(library.Dialog(slot), nullptr);
    }
}

TEST_F(LibraryTest, ShowOfAnEmptySlotDoesNothing)
{
    Place(0, TModel::KXCCard);
    // Affect alone creates the dialog but leaves it hidden, so a Show of slot 4 that touched other
    // dialogs would be seen on this one.
    library.Affect(0);
    library.Show(4);
    EXPECT_FALSE(library.Dialog(0)->isVisible());
    library.Manual();
    library.Show(4);
    EXPECT_TRUE(library.Dialog(0)->Live()) << "Manual switched it; an empty Show does not switch it back";
}

TEST_F(LibraryTest, ADialogShownAfterManualComesUpLive)
{
    // No dialog exists yet, so the library has to remember the mode and hand it to the dialog
    // opened later. Normal below has to reach a dialog that is already open.
    library.Manual();
    Place(2, TModel::KXGCard);
    TCardFrame* d = Open(2);
    EXPECT_TRUE(d->Live());
    library.Normal();
    EXPECT_FALSE(d->Live());
}

TEST_F(LibraryTest, OpeningASecondCardInDebugModeKeepsNamesTypedInTheFirst)
{
    library.Manual();
    Place(0, TModel::KXCCard);
    Place(1, TModel::KXFCard);
    Open(0);
    Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->setText(QStringLiteral("START"));
    // START stands only in the edit field, as setText commits nothing. If opening the second card
    // put the whole library into live mode again, the first dialog would reload its names and lose
    // it.
    Open(1);
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->text(), QStringLiteral("START"));
}

TEST_F(LibraryTest, EnteringLiveModeReloadsTheNamesFromTheRecord)
{
    Place(0, TModel::KXCCard);
    Open(0);
    Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->setText(QStringLiteral("START"));
    library.Manual();
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->text(), list.List[0].KXC.InputName[0]);
    // Makes sure the check above did not pass because the typed text had reached the record.
    EXPECT_NE(list.List[0].KXC.InputName[0], QStringLiteral("START"));
}

// Opening a card whose dialog is open (the project window, Debug >
// Configuration) brings that dialog forward with what the user typed in it.
TEST_F(LibraryTest, OpeningAnOpenDialogAgainKeepsItWithItsEdits)
{
    Place(0, TModel::KXCCard);
    TCardFrame* first = Open(0);
    Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->setText(QStringLiteral("KEPT"));
    TCardFrame* second = Open(0);
    EXPECT_EQ(first, second);
    // A dialog replaced by the second Open might be deleted only here, so the slot, the text and
    // the flag are checked after the events have run.
    Settle();
    EXPECT_EQ(library.Dialog(0), first);
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Input1Edit"))->text(), QStringLiteral("KEPT"));
    EXPECT_TRUE(Needed(0));
}

TEST_F(LibraryTest, AFreedDialogNoLongerAsksForItsStatus)
{
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two have different types and the braced list would not compile.
    for (auto free : {+[](TCardLibrary& l) { l.Delete(3); }, +[](TCardLibrary& l) {
                          l.Normal();
                          for (int s = 0; s < kRackSlotCount; ++s)
                              l.Delete(uint8_t(s));
                      }}) {
        // The second round places and opens the card in the slot the first round freed, so reuse
        // after a Delete is covered as well.
        Place(3, TModel::KXHCard);
        Open(3);
        EXPECT_TRUE(Needed(3));
        free(library);
        Settle();
        EXPECT_FALSE(Needed(3));
        EXPECT_EQ(library.Dialog(3), nullptr);
    }
}

TEST_F(LibraryTest, TheUserCloseStoresClearsTheFlagAndIsFreedByTheAnswer)
{
    Place(0, TModel::KXCCard);
    TCardFrame* d = Open(0);
    // QPointer turns null when the object is destroyed, so it can be asked after Settle, when d
    // may no longer be used.
    QPointer<TCardFrame> watch(d);
    Control<QLineEdit>(0, QStringLiteral("Input4Edit"))->setText(QStringLiteral("DOOR"));
    d->close();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(library.Dialog(0), nullptr);
    EXPECT_TRUE(watch) << "freed later, not inside its own handler";
    Settle();
    EXPECT_FALSE(watch);
    EXPECT_FALSE(Needed(0));
    // No key committed the edit, so it was the close that stored it. Names count from 0 in the
    // record: Input4Edit is InputName[3].
    EXPECT_EQ(list.List[0].KXC.InputName[3], QStringLiteral("DOOR"));
}

TEST_F(LibraryTest, PrintingAnUnopenedSlotLeavesItEmpty)
{
    Place(0, TModel::KXCCard);
    Place(2, TModel::KXNCard);
    const QString pdf = path(QStringLiteral("card.pdf"));
    // The environment belongs to the whole process, so the variable is unset again at the end;
    // otherwise later tests would print to this path.
    qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    library.Print(0);
    EXPECT_EQ(library.Dialog(0), nullptr);
    EXPECT_TRUE(QFile::exists(pdf));
    // With the first card's file gone, a file found further down could only come from the slots
    // that should print nothing.
    QFile::remove(pdf);
    library.Print(2);
    EXPECT_FALSE(QFile::exists(pdf)) << "the CANopen card prints nothing";
    EXPECT_EQ(library.Dialog(2), nullptr);
    library.Print(6);
    EXPECT_FALSE(QFile::exists(pdf)) << "an empty slot prints nothing";
    qunsetenv(kPrintPdfVariable);
    Settle();
}

TEST_F(LibraryTest, HelpOpensContext1513AndIsRefusedWhileBusy)
{
    Place(0, TModel::KXCCard);
    TCardFrame* d = Open(0);
    RecordingHelp help;
    Control<QPushButton>(0, QStringLiteral("HelpButton"))->click();
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].context, 1513);
    EXPECT_EQ(help.requests()[0].file, QStringLiteral("Quilder.hlp"));
    // Typing without committing leaves the dialog busy. It is done before the beep counter exists,
    // so the one beep counted belongs to the refused click.
    Type(Control<QLineEdit>(0, QStringLiteral("FilterEdit")), QStringLiteral("1"));
    CountingBeeps beeps;
    Control<QPushButton>(0, QStringLiteral("HelpButton"))->click();
    EXPECT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(d->Busy());
}

TEST_F(LibraryTest, TheWindowsPlaceIsKeptInTheCardSection)
{
    MakeProjectFile();
    Place(4, TModel::KXCCard);
    TCardFrame* d = Open(4);
    d->move(123, 77);
    // The place is in the project file once the dialog has been freed, so the file is read after
    // Delete and Settle. The second Open then builds a new dialog that must take its position from
    // there.
    library.Delete(4);
    Settle();
    const QByteArray project = readFile(ProjectFile());
    EXPECT_TRUE(project.contains("[Card4]")) << project.constData();
    d = Open(4);
    EXPECT_EQ(d->pos(), QPoint(123, 77));
}

// A stored place is read whole, each number as the settings reader reads a
// number (the whole value, leading zeros and all), or not at all: a place
// written by hand in another form leaves the dialog where it opens with no
// place, never half placed.
TEST_F(LibraryTest, AStoredPlaceIsReadWholeOrNotAtAll)
{
    MakeProjectFile();
    Place(4, TModel::KXCCard);
    // Opened once with no stored place to learn the default position, which the rejected rows must
    // fall back to. The dialog is then freed so that each row opens a new one.
    const QPoint unplaced = Open(4)->pos();
    library.Delete(4);
    Settle();
    // An empty position means the value is refused. Leading zeros do not make a number octal: 0100
    // is 100, not 64. A blank after the comma is accepted, but trailing text spoils the whole
    // value even when two good numbers come first.
    const struct {
        const char* value;
        std::optional<QPoint> at;
    } rows[] = {
        {"0100,0200", QPoint(100, 200)},
        {"100, 200", QPoint(100, 200)},
        {"0100,0200 ; by hand", std::nullopt},
        {",", std::nullopt},
        {"100,", std::nullopt},
        {",200", std::nullopt},
        {"100", std::nullopt},
        {"100,200,300", std::nullopt},
        {"1e2,200", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        writeFile(ProjectFile(), QByteArray("[Card4]\r\nNormPos=") + row.value + "\r\n");
        TCardFrame* d = Open(4);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pos(), row.at.value_or(unplaced));
        library.Delete(4);
        Settle();
        // Compared byte by byte, so writing the same place back in tidier form would fail:
        // 0100,0200 must not become 100,200.
        EXPECT_EQ(readFile(ProjectFile()), QByteArray("[Card4]\r\nNormPos=") + row.value + "\r\n")
            << "a dialog not moved keeps the stored place as it stands";
    }
}

// Every order of freeing a dialog: by the user's close (Delete inside the
// notification), by Delete, by the project's close (Normal, then Delete of
// slots 0 to 9), by an Affect over it, and each of them while one of the
// dialog's own requests runs (the request routine runs the event loop, so
// anything may happen meanwhile). Run under AddressSanitizer by hand too.
TEST_F(LibraryTest, DialogsFreedInEveryOrderLeaveNothingBehind)
{
    using Freer = std::function<void(CardsTest&, TCardLibrary&, int)>;
    const std::pair<const char*, Freer> freers[] = {
        {"Delete", [](CardsTest&, TCardLibrary& l, int slot) { l.Delete(uint8_t(slot)); }},
        {"project close", [](CardsTest&, TCardLibrary& l, int) {
             l.Normal();
             for (int s = 0; s < kRackSlotCount; ++s)
                 l.Delete(uint8_t(s));
         }},
        {"Affect over it", [](CardsTest&, TCardLibrary& l, int slot) { l.Affect(uint8_t(slot)); }},
        {"user close", [](CardsTest&, TCardLibrary& l, int slot) {
             // The slot may already be empty, so the pointer is checked before the close.
             if (TCardFrame* d = l.Dialog(uint8_t(slot)))
                 d->close();
         }},
    };
    // Each act has to start its request before it returns, because the probe's callback is set
    // only around that call.
    struct Action {
        TModel model;
        const char* name;
        std::function<void(TCardFrame*)> act;   // starts a request of the dialog
    };
    const Action actions[] = {
        {TModel::KXCCard, "filter commit", [](TCardFrame* d) {
             auto* f = d->findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
             CardsTest::Type(f, QStringLiteral("5"));
             CardsTest::Key(f, Qt::Key_Return);
         }},
        {TModel::KXCCard, "inversion click", [](TCardFrame* d) { d->findChild<QCheckBox*>(QStringLiteral("Input1CheckBox"))->click(); }},
        {TModel::KXFCard, "forcing", [](TCardFrame* d) { d->findChild<QCheckBox*>(QStringLiteral("Output1HardState"))->click(); }},
        {TModel::KXNCard, "CAN command", [](TCardFrame* d) { d->findChild<QPushButton*>(QStringLiteral("CanBitBtnRaz"))->click(); }},
    };
    // The dialogs' requests go through this pointer, which lets ProbeLine run test code in the
    // middle of one.
    host.SendMessageToThread = &ProbeLine::Send;
    host.DebugMode = true;
    library.Manual();
    for (const auto& [freerName, freer] : freers) {
        SCOPED_TRACE(freerName);
        // Plain: opened, then freed.
        Place(5, TModel::KXGCard);
        Open(5);
        freer(*this, library, 5);
        Settle();
        // Only Affect keeps the open dialog. The Delete that follows empties the slot for the next
        // part and must do no harm where the slot is empty already.
        EXPECT_EQ(library.Dialog(5) != nullptr, std::string(freerName) == "Affect over it");
        library.Delete(5);
        Settle();
        EXPECT_FALSE(Needed(5));
        // Freed while one of its requests runs.
        for (const Action& a : actions) {
            SCOPED_TRACE(a.name);
            library.Manual();   // the project close of the case before left live mode
            Place(5, a.model);
            TCardFrame* d = Open(5);
            QPointer<TCardFrame> watch(d);
            // Runs inside the request, with the dialog's own handler still on the stack. After the
            // freer, processEvents lets queued events in before the request returns, the moment
            // when a handler could touch a dialog that is gone.
            ProbeLine::During = [&] {
                freer(*this, library, 5);
                QCoreApplication::processEvents();
            };
            a.act(d);
            // Cleared before Settle, so a request sent while the events run does not free the slot
            // a second time.
            ProbeLine::During = nullptr;
            Settle();
            // Delete and the project close destroy the dialog even in mid-request, while the
            // user's close and Affect must leave the same object in the slot.
            if (std::string(freerName) == "user close")
                EXPECT_EQ(library.Dialog(5), watch.data()) << "closing while a request runs is refused";
            else if (std::string(freerName) == "Affect over it")
                EXPECT_EQ(library.Dialog(5), watch.data()) << "an open dialog is kept";
            else
                EXPECT_FALSE(watch) << "the old dialog is gone";
            library.Delete(5);
            Settle();
            EXPECT_FALSE(Needed(5));
            // This must be down after each case, also when the dialog was freed before its request
            // came back; left set, it would carry over into the next case.
            EXPECT_FALSE(host.RessourcePrise);
        }
    }
}

TEST_F(LibraryTest, TwoDialogsRefreshAndClosingOneClearsOnlyItsOwnFlag)
{
    Place(0, TModel::KXCCard);
    Place(1, TModel::KXFCard);
    TCardFrame* a = Open(0);
    TCardFrame* b = Open(1);
    library.Manual();
    EXPECT_TRUE(NextTick(a));
    EXPECT_TRUE(NextTick(b));
    // After Settle only b may be used. Its flag and its next tick show that closing one dialog
    // does not stop the refresh of the other.
    a->close();
    Settle();
    EXPECT_FALSE(Needed(0));
    EXPECT_TRUE(Needed(1));
    EXPECT_TRUE(NextTick(b));
}
