// The CANopen dialog offline: its settings from and into the project file
// (defaults without keys or without a project file, nothing written without
// one), the checks before a command, a close refused silently while a command
// runs, the pictures (a missing or damaged one leaves the place empty and the
// dialog opens), the state line of a state without a text, the offline look.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CanDialog.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace cards;

namespace {

// Works on copies of the pictures under program()/GFX, which a test can delete or cut short while
// the sources under assets/GFX stay whole. The card sits in slot 2, so the tests find its settings
// in the project section SLOT C.
class CanTest : public CardsTest {
protected:
    void SetUp() override
    {
        // Must run before the rest: the base opens the library on this fixture's host and list and
        // installs the close answer.
        CardsTest::SetUp();
        QDir().mkpath(program() + QStringLiteral("/GFX"));
        for (const QString& f : QDir(sourcePath(QStringLiteral("assets/GFX"))).entryList(QDir::Files))
            QFile::copy(sourcePath(QStringLiteral("assets/GFX/")) + f, program() + QStringLiteral("/GFX/") + f);
        Place(2, TModel::KXNCard, QStringLiteral("BUS"));
    }
    // Needs an open dialog in slot 2: Control gives null without one, and the result is
    // dereferenced unchecked.
    int Spin(const char* name) { return Control<QSpinBox>(2, QString::fromLatin1(name))->value(); }
    // A label without a picture returns a null pixmap, which is how an empty place is recognised.
    bool HasPicture(const char* name) { return !Control<QLabel>(2, QString::fromLatin1(name))->pixmap().isNull(); }
};

} // namespace

// MakeProjectFile is deliberately not called here, so the values expected below come from the
// dialog itself and the close has no file to write to.
TEST_F(CanTest, WithoutKeysOrProjectFileTheDefaultsShowAndNothingIsWritten)
{
    TCardFrame* d = Open(2);
    EXPECT_EQ(d->windowTitle(), ReadString(204) + QStringLiteral(" - BUS"));
    EXPECT_EQ(Spin("CanSpinEditNodeIdLocal"), 1);
    EXPECT_EQ(Spin("CanSpinEditNodeIdDistant"), 2);
    EXPECT_EQ(Control<QComboBox>(2, QStringLiteral("CanComboBox"))->currentText(), "500 Kb/s");
    EXPECT_EQ(Spin("CanSpinEditTimeOut"), 50);
    d->close();
    // The close notification has already made Answer call Delete; Settle then lets the deferred
    // deletion run, before the slot and the directory are looked at.
    Settle();
    EXPECT_EQ(library.Dialog(2), nullptr);
    EXPECT_TRUE(QDir(work()).entryList(QDir::Files).isEmpty()) << "no project file: nothing written";
}

TEST_F(CanTest, TheSettingsRoundTripThroughTheProjectFile)
{
    // Comes before the open, so that the host already names the file when the dialog reads its
    // settings and later stores them.
    MakeProjectFile();
    TCardFrame* d = Open(2);
    Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdLocal"))->setValue(7);
    Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdDistant"))->setValue(9);
    // The list index itself is what Freq stores: 7 here, read back as 7 from the file and shown as
    // 1 Mb/s after the reopening.
    Control<QComboBox>(2, QStringLiteral("CanComboBox"))->setCurrentIndex(7);
    d->close();
    Settle();
    const IniFile ini(ProjectFile());
    // The fallback 0 differs from the expected 7 and 9, so a key that was never written fails the
    // check.
    EXPECT_EQ(ini.readInteger(QStringLiteral("SLOT C"), QStringLiteral("NodeIdLocal"), 0), 7);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SLOT C"), QStringLiteral("NodeIdDistant"), 0), 9);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SLOT C"), QStringLiteral("Freq"), 0), 7);
    // The first dialog is gone, so this one is built anew and its values can only come from the
    // project file.
    Open(2);
    EXPECT_EQ(Spin("CanSpinEditNodeIdLocal"), 7);
    EXPECT_EQ(Control<QComboBox>(2, QStringLiteral("CanComboBox"))->currentText(), "1 Mb/s");
    library.Delete(2);   // freed by the exports: its hide handler still writes
    Settle();
    EXPECT_EQ(IniFile(ProjectFile()).readInteger(QStringLiteral("SLOT C"), QStringLiteral("Freq"), 0), 7);
}

TEST_F(CanTest, CommandsCheckTheirSettingsFirst)
{
    Open(2);
    // Enables the command buttons, which are disabled offline.
    library.Manual();
    host.DebugMode = true;
    int sends = 0;
    // The lambda below captures nothing, so it reaches the local count through this static
    // pointer, set again on each run.
    static int* counter;
    counter = &sends;
    host.SendMessageToThread = [](tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t) -> uint8_t {
        ++*counter;
        return 0;
    };
    // Two equal node ids make the test command refuse: one beep, nothing sent, and the focus goes
    // to the distant id.
    Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdLocal"))->setValue(5);
    Control<QSpinBox>(2, QStringLiteral("CanSpinEditNodeIdDistant"))->setValue(5);
    CountingBeeps beeps;
    Control<QPushButton>(2, QStringLiteral("CanButtonMarcheTest"))->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(2, QStringLiteral("CanSpinEditNodeIdDistant")));
    // Index -1 leaves the combo box without a selection, which the card command refuses in its
    // turn.
    Control<QComboBox>(2, QStringLiteral("CanComboBox"))->setCurrentIndex(-1);
    Control<QPushButton>(2, QStringLiteral("CanButtonMarcheCarte"))->click();
    // The counter runs on from the first refusal: 1 + 1 = 2.
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(sends, 0);
    Control<QComboBox>(2, QStringLiteral("CanComboBox"))->setCurrentIndex(3);
    // Both node ids are still 5, yet this command goes out once the frequency is valid: the check
    // for equal ids belongs to the other button.
    Control<QPushButton>(2, QStringLiteral("CanButtonMarcheCarte"))->click();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(beeps.count(), 2);
}

// A number typed past its field's range stays as typed and is named there;
// the command that takes it sends nothing and says why, and the close keeps
// the project file's own node id.
TEST_F(CanTest, ANumberPastItsRangeIsShownAsTypedNamedAndNeitherSentNorStored)
{
    // Each row pairs a field with a command that takes it. For the node ids, 256 and 300 lie above
    // the range and 0 below it; the null key of the timeout skips the check of the stored value.
    const struct {
        const char* field;
        const char* typed;
        const char* button;
        const char* key;   // the project key the field is stored in, if any
    } cases[] = {
        {"CanSpinEditTimeOut", "70000", "CanButtonMarcheCarte", nullptr},
        {"CanSpinEditNodeIdLocal", "300", "CanButtonMarcheCarte", "NodeIdLocal"},
        {"CanSpinEditNodeIdDistant", "0", "CanButtonMarcheTest", "NodeIdDistant"},
        {"CanSpinEditNodeIdLocal", "256", "CanButtonMarcheTest", "NodeIdLocal"},
    };
    static int* counter;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Starts each row from a fresh file. Otherwise the 7 stored for NodeIdLocal by the second
        // row would still be there when the fourth row checks the same key.
        MakeProjectFile();
        TCardFrame* d = Open(2);
        library.Manual();
        host.DebugMode = true;
        int sends = 0;
        // The static outlives the pass but the count does not, so it is pointed at the new count
        // before a command can run.
        counter = &sends;
        host.SendMessageToThread = [](tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t) -> uint8_t {
            ++*counter;
            return 0;
        };
        d->findChild<QTabWidget*>(QStringLiteral("CanTabbedNotebook"))->setCurrentIndex(1);
        // Qt reports a focus widget only inside the active window, and the focus is compared
        // below.
        QApplication::setActiveWindow(d);
        auto* field = Control<TRangeSpinBox>(2, QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // Selects the old number so that the typed digits replace it and are not added to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "shown as typed";
        EXPECT_TRUE(field->Refusal().contains(QString::fromLatin1(c.typed))) << field->Refusal().toStdString();
        // Hides the fixture's recorder of the same name, so the counts start here: one message for
        // the command, a second for the close.
        RecordingMessages messages;
        Control<QPushButton>(2, QString::fromLatin1(c.button))->click();
        EXPECT_EQ(sends, 0) << "nothing sent";
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, field->Refusal());
        // Retries while events are processed, as the focus may come back only after the click has
        // returned.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        // The close says the same and keeps the dialog, with what was typed.
        d->close();
        Settle();
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, field->Refusal());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        // Mended, the field closes with the number it takes.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        ASSERT_TRUE(field->Refusal().isEmpty());
        d->close();
        Settle();
        EXPECT_FALSE(d->isVisible());
        if (c.key) {
            // The fallback -1 can't be taken for the mended 7, so a missing key fails as well.
            EXPECT_EQ(IniFile(ProjectFile()).readInteger(QStringLiteral("SLOT C"), QString::fromLatin1(c.key), -1), 7)
                << "the mended number is stored, never the refused one";
        }
    }
}

// The Timeout field is named in the dialog's own words, though its label
// keeps its design caption.
TEST_F(CanTest, TheTimeoutFieldIsNamedByItsOwnText)
{
    Open(2);
    auto* field = Control<TRangeSpinBox>(2, QStringLiteral("CanSpinEditTimeOut"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("70000"));
    // Every string contains the empty one, so without this check an absent text 4501 would let the
    // next line pass for nothing.
    EXPECT_FALSE(ReadString(4501).isEmpty());
    EXPECT_TRUE(field->Refusal().contains(ReadString(4501))) << field->Refusal().toStdString();
    EXPECT_EQ(Control<QLabel>(2, QStringLiteral("CanSpinLabelTimeOut"))->text(), QStringLiteral("Timeout  :"));
}

TEST_F(CanTest, ACloseWhileACommandRunsIsRefusedSilently)
{
    TCardFrame* d = Open(2);
    library.Manual();
    host.DebugMode = true;
    // Statics again because the lambda captures nothing; both are reset before use, as they would
    // keep their values from an earlier run.
    static TCardFrame* dialog;
    static bool stillThere;
    dialog = d;
    stillThere = false;
    host.SendMessageToThread = [](tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t) -> uint8_t {
        // Called from inside the exchange, so the close arrives while the button's command is
        // still on the stack.
        dialog->close();
        // Noted at once, during the command, since a check after the click could not tell when the
        // dialog went away.
        stillThere = dialog->isVisible();
        return 0;
    };
    CountingBeeps beeps;
    Control<QPushButton>(2, QStringLiteral("CanBitBtnRaz"))->click();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(library.Dialog(2), d);
    // No notification means that Answer never ran and the library never freed the dialog in the
    // middle of its own command.
    EXPECT_EQ(notifications, 0);
}

TEST_F(CanTest, PicturesShowAndAMissingOrDamagedOneLeavesThePlaceEmpty)
{
    Open(2);
    EXPECT_TRUE(HasPicture("CanImageLocal")) << "the terminal's photo";
    EXPECT_TRUE(HasPicture("CanImageDistant")) << "our JPEG";
    // The dialog must be freed first, so that the next Open builds another one and loads the
    // pictures again.
    library.Delete(2);
    Settle();
    QFile::remove(program() + QStringLiteral("/GFX/Photo2.bmp"));
    // Keeps the first 300 bytes, so the file exists but can't be decoded; the bitmap removed above
    // covers the other failure, a file that is not there.
    writeFile(program() + QStringLiteral("/GFX/CanDistant.jpg"), readFile(sourcePath(QStringLiteral("assets/GFX/CanDistant.jpg"))).left(300));
    TCardFrame* d = Open(2);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible()) << "the dialog opens";
    EXPECT_FALSE(HasPicture("CanImageLocal"));
    EXPECT_FALSE(HasPicture("CanImageDistant"));
}

TEST_F(CanTest, AStateWithoutATextShowsItsNumber)
{
    TCardFrame* d = Open(2);
    library.Manual();
    TCardStatus s;
    TKXNStatus can;
    // 40 has no text and is shown as the number after the caption, while 2 below is shown as
    // string 217.
    can.State = 40;
    s.set(can);
    SetStatus(2, s);
    // Waits for a tick after the status was set; the label changes only when the dialog shows a
    // status.
    ASSERT_TRUE(NextTick(d));
    EXPECT_EQ(Control<QLabel>(2, QStringLiteral("CanLabelState"))->text(), ReadString(214) + QStringLiteral(" : 40"));
    can.State = 2;
    s.set(can);
    SetStatus(2, s);
    ASSERT_TRUE(NextTick(d));
    EXPECT_EQ(Control<QLabel>(2, QStringLiteral("CanLabelState"))->text(), ReadString(214) + QStringLiteral(" : ") + ReadString(217));
}

TEST_F(CanTest, OfflineTheButtonsAreDisabledAndTheDisplaysReset)
{
    TCardFrame* d = Open(2);
    EXPECT_FALSE(d->Live()) << "Show switched the design's running timer off";
    EXPECT_FALSE(Control<QPushButton>(2, QStringLiteral("CanButtonMarcheCarte"))->isEnabled());
    EXPECT_EQ(ColourOf(Control<QWidget>(2, QStringLiteral("CanEditTxCan"))), kSilverColour);
    auto* pdo = Control<QListWidget>(2, QStringLiteral("CanTabListBoxTxPDO"));
    // Asserted, not just expected, because item(0) is dereferenced next.
    ASSERT_EQ(pdo->count(), 8);
    EXPECT_EQ(pdo->item(0)->text(), "1");
    // Turns the same open dialog live, so the button and the field's colour must change without a
    // reopening.
    library.Manual();
    EXPECT_TRUE(Control<QPushButton>(2, QStringLiteral("CanButtonMarcheCarte"))->isEnabled());
    EXPECT_EQ(ColourOf(Control<QWidget>(2, QStringLiteral("CanEditTxCan"))), kLimeColour);
}
