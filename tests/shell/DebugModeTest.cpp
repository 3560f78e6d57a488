// Debug mode on and off against the controller simulator: the link test and
// the program comparison, the questions when the controller is silent and
// about reading the set-up, the live and offline states of the card library,
// the task editors and the main window, and the refusals of the way out.
#include "model/codec/ByteIO.h"
#include "model/project/ProjectPaths.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "shell/DebugMode.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

namespace {

const QString kLf = "\n\r";

class DebugModeTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        prj = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"SECOND", "PROG\r\nEND PROG\r\n"}});
        SetAssistant(false);
    }
    void Compile() { Command("MainMenuItemCompile")->trigger(); }
    // The controller holds the program whose image header is this file's.
    void ControllerHoldsImage()
    {
        const QByteArray image = readFile(ProjectFolderFile(prj, "P", ".BIN"));
        ASSERT_GE(image.size(), 476);
        ByteReader r(image.constData() + 445, TTvkInfo::kSize);
        TTvkInfo info;
        readValue(r, info);
        sim->withModel([&info](TControllerModel& m) { m.setProgramInfo(info); });
    }
    void ControllerHolds(const QString& name, const QString& date, const QString& time)
    {
        TTvkInfo info;
        info.ProgramName.setText(name);
        info.ProgramDate.setText(date);
        info.ProgramTime.setText(time);
        sim->withModel([&info](TControllerModel& m) { m.setProgramInfo(info); });
    }
    void Toggle() { Command("MainToolButtonLink")->trigger(); }
    QString SetupQuestion() const { return Text(354) + "\r" + Text(355) + "\r" + Text(356) + " | Confirmation"; }
    QString prj;
};

TEST_F(DebugModeTest, AMatchingProgramShowsNoComparison)
{
    Compile();
    ControllerHoldsImage();
    messages->answer(MessageResult::No);
    Toggle();
    EXPECT_EQ(Boxes(), QStringList{SetupQuestion()});
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_TRUE(form->DebugLink().IsRunning());
    EXPECT_TRUE(Command("MainMenuItemModeDebug")->isChecked());
    EXPECT_TRUE(Command("MainMenuItemTerminal")->isEnabled());
    EXPECT_FALSE(Command("MainMenuItemRemote")->isEnabled());
    EXPECT_TRUE(Command("MainToolButtonSendTasks")->isEnabled());
    EXPECT_TRUE(Command("MainToolButtonLink")->isEnabled());
    EXPECT_EQ(form->StatusPanel(0)->text(), Text(339));
    EXPECT_TRUE(LibraryCalls().contains("Manual cards"));
    EXPECT_EQ(RequestCodes().value(0), int(tMessagePC::msgGetTvkInfo));
}

TEST_F(DebugModeTest, ADifferingProgramShowsBothAsTheComparisonBuildsThem)
{
    Compile();
    const QByteArray image = readFile(ProjectFolderFile(prj, "P", ".BIN"));
    const QString date = QString::fromLatin1(image.mid(455, uint8_t(image[454])));
    const QString time = QString::fromLatin1(image.mid(466, uint8_t(image[465])));
    const QString shownTime = time.mid(1, 8) + "  ";
    const struct {
        const char* name;
        QString date;
        QString time;
        bool shown;
    } cases[] = {
        {"OTHER", date, time, true},
        {"P", "01/01/2000", time, true},
        {"P", date, " 00:00:00 ", true},
        {"p", date, time, false},   // names compare in any case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHolds(c.name, c.date, c.time);
        messages->clear();
        messages->answer(MessageResult::Ok);
        messages->answer(MessageResult::Cancel);
        Toggle();
        EXPECT_FALSE(Ctx().DebugMode);
        const QString expected = Text(374) + kLf + kLf + "PC\t\t\tTVK 71 RT" + kLf + kLf + "P           \t\t" +
            QString(c.name).leftJustified(12) + kLf + date + "\t\t" + c.date + kLf + shownTime + "\t\t" +
            c.time.mid(1, 8) + "  ";
        if (c.shown)
            EXPECT_EQ(Boxes(), (QStringList{expected + " | Information", SetupQuestion()}));
        else
            EXPECT_EQ(Boxes(), QStringList{SetupQuestion()});
    }
}

// A program name with control bytes is shown with them escaped, in the
// comparison box and in the status bar, never raw.
TEST_F(DebugModeTest, AProgramNameWithControlBytesIsShownEscapedInTheBoxAndTheStatusBar)
{
    Compile();
    ControllerHolds(QString::fromLatin1("A\x01" "B\x1B" "\x7F"), "01/01/2000", " 00:00:00 ");
    messages->answer(MessageResult::Ok);
    messages->answer(MessageResult::No);
    Toggle();
    ASSERT_TRUE(Ctx().DebugMode);
    const QString shown = QStringLiteral("A\\x01B\\x1B\\x7F");
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes()[0].contains("P           \t\t" + shown.leftJustified(12) + kLf)) << Boxes()[0].toStdString();
    for (const QChar c : {QChar(1), QChar(0x1B), QChar(0x7F)})
        EXPECT_FALSE(Boxes()[0].contains(c));
    EXPECT_TRUE(waitUntil([&] { return form->StatusPanel(3)->text() == shown; }))
        << form->StatusPanel(3)->text().toStdString();
}

// The status bar's program panels keep their width: a text that fits is shown
// whole, a wider one (a name of control bytes, each escaped in four
// characters) shows its start and an ellipsis, and the whole text is always
// the panel's tool tip. Markup in a name is shown as the characters it is.
TEST_F(DebugModeTest, TheStatusBarShowsTheControllersProgramWholeOrElidedWithTheWholeTextAsItsTip)
{
    Compile();
    const QString controls = QString::fromLatin1("\x01\x02\x03\x04\x05\x06\x07\x08");
    const QString escaped = QStringLiteral("\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08");
    const struct {
        QString name, date, time;
        bool elided;   // the name's panel cannot show it whole
    } cases[] = {
        {"P", "01/01/2000", " 00:00:00 ", false},
        {controls, controls + "\x1B\x7F", " 00:00:00 ", true},
        {"<i>A</i>", "01/01/2000", controls + "\x0B\x0C", false},
    };
    const auto shownWhole = [](const QString& text) { return ShownControllerText(text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(shownWhole(c.name).toStdString());
        ControllerHolds(c.name, c.date, c.time);
        messages->clear();
        messages->answer(MessageResult::Ok);
        messages->answer(MessageResult::No);
        Toggle();
        ASSERT_TRUE(Ctx().DebugMode);
        const QString whole[] = {shownWhole(c.name), shownWhole(c.date), shownWhole(c.time)};
        ASSERT_TRUE(waitUntil([&] { return form->StatusPanel(3)->toolTip() == whole[0]; }))
            << form->StatusPanel(3)->toolTip().toStdString();
        for (int i = 0; i < 3; ++i) {
            const QLabel* panel = form->StatusPanel(3 + i);
            const QString text = panel->text();
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(panel->toolTip(), whole[i]);
            EXPECT_EQ(panel->textFormat(), Qt::PlainText);
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(text), panel->contentsRect().width());
            if (text != whole[i]) {
                EXPECT_TRUE(text.endsWith(QChar(0x2026)));
                EXPECT_TRUE(whole[i].startsWith(text.chopped(1)));
                EXPECT_GT(text.size(), 1) << "the start of the text is shown";
            }
        }
        EXPECT_EQ(form->StatusPanel(3)->text() != whole[0], c.elided);
        if (c.elided) {
            EXPECT_EQ(whole[0], escaped);
        }
        Toggle();
        ASSERT_FALSE(Ctx().DebugMode);
        EXPECT_TRUE(waitUntil([&] { return form->StatusPanel(3)->toolTip().isEmpty(); })) << "a cleared panel has no tip";
    }
}

TEST_F(DebugModeTest, TheComparisonOfANeverCompiledProjectShowsQuestionMarks)
{
    TTvkInfo info;
    info.ProgramName.setText("P");
    const QString text = CompareProgramText(prj, info);
    EXPECT_TRUE(text.endsWith(kLf +
                              "?"
                              "?/?"
                              "?/?"
                              "???\t\t" +
                              kLf +
                              "?"
                              "?:?"
                              "?:?"
                              "?  \t\t  "))
        << text.toStdString();
}

// A controller whose program was erased reads its fields as erased flash
// (bytes FFh): the box says it holds no program, in the program's language.
TEST_F(DebugModeTest, AnErasedControllerIsShownAsHoldingNoProgram)
{
    for (uint8_t language : {0, 1}) {
        WriteLanguage(language);
        TTvkInfo info;
        info.ProgramName.raw.fill(0xFF);
        info.ProgramDate.raw.fill(0xFF);
        info.ProgramTime.raw.fill(0xFF);
        const QString text = CompareProgramText(prj, info);
        EXPECT_TRUE(text.contains("P           \t\t" + Text(3657).leftJustified(12) + kLf)) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0xFF))) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\t\t")) << "no date or time is shown for it: " << text.toStdString();
    }
}

// An image whose header holds no date or time where they belong (bytes of
// another kind, erased flash, a file cut short) shows them as absent, as the
// controller's side shows its erased fields, never as raw bytes.
TEST_F(DebugModeTest, AnImageHeaderWithoutADateShowsItsDateAndTimeAsAbsent)
{
    Compile();
    const QString bin = ProjectFolderFile(prj, "P", ".BIN");
    const QByteArray compiled = readFile(bin);
    ASSERT_GE(compiled.size(), 476);
    const QByteArray garbage = QByteArray::fromHex("0AF73B7F6442 5CD158D0E2 0A0708FF01 3A303A3A3A30");
    const struct {
        const char* name;
        QByteArray fields;   // bytes 454 to 475 (date and time), or the file cut before them
        bool cut;
    } cases[] = {
        {"bytes of another kind", garbage, false},
        {"erased flash", QByteArray(22, '\xFF'), false},
        {"zeros", QByteArray(22, '\0'), false},
        {"letters where digits belong", QByteArray("\x0A" "ab/cd/efgh" "\x0A" " ab:cd:ef "), false},
        {"a file cut short", QByteArray(), true},
    };
    TTvkInfo info;   // another program, whose date and time were erased: both sides show none
    info.ProgramName.setText("OTHER");
    info.ProgramDate.raw.fill(0xFF);
    info.ProgramTime.raw.fill(0xFF);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = c.cut ? compiled.left(454) : compiled;
        if (!c.cut)
            image.replace(454, 22, c.fields);
        writeFile(bin, image);
        const QString text = CompareProgramText(prj, info);
        EXPECT_TRUE(text.endsWith(kLf + "\t\t" + kLf + "\t\t")) << text.toStdString();
        for (const QChar ch : text)
            EXPECT_TRUE(ch.isPrint() || ch == u'\t' || ch == u'\n' || ch == u'\r') << text.toStdString();
    }
    writeFile(bin, compiled);
    const QString date = QString::fromLatin1(compiled.mid(455, 10));
    const QString time = QString::fromLatin1(compiled.mid(467, 8));
    EXPECT_TRUE(CompareProgramText(prj, info).endsWith(kLf + date + "\t\t" + kLf + time + "  \t\t"))
        << "a compiled image's own date and time are shown";
}

TEST_F(DebugModeTest, AProjectNameLongerThanTwelveCharactersIsComparedWhole)
{
    TTvkInfo info;
    info.ProgramName.setText("ABCDEFGH");
    const QString text = CompareProgramText(path("ABCDEFGHIJKLM.PRJ"), info);
    EXPECT_TRUE(text.contains(kLf + "ABCDEFGHIJKLM\t\tABCDEFGH    " + kLf)) << text.toStdString();
}

TEST_F(DebugModeTest, ASilentControllerAsksWhetherToGoOn)
{
    TSimFaults faults;
    faults.silence = -1;
    sim->setFaults(faults);
    const QString question = Text(419) + "\r" + Text(295) + " | Confirmation";
    messages->answer(MessageResult::No);
    Toggle();
    EXPECT_EQ(Boxes(), QStringList{question});
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_FALSE(Command("MainMenuItemModeDebug")->isChecked());
    messages->clear();
    messages->answer(MessageResult::Yes);
    Toggle();
    EXPECT_EQ(Boxes(), QStringList{question});
    EXPECT_TRUE(Ctx().DebugMode);
}

// The link test is the first exchange of debug mode: a shortcut typed while
// its tries wait for a silent controller is dropped, never run after it.
TEST_F(DebugModeTest, AShortcutTypedDuringTheLinkTestNeverRunsAfterIt)
{
    TSimFaults faults;
    faults.silence = -1;
    sim->setFaults(faults);
    QWidget other;
    other.show();
    int runs = 0;
    QAction send(&other);
    send.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    send.setShortcutContext(Qt::ApplicationShortcut);
    other.addAction(&send);
    QObject::connect(&send, &QAction::triggered, [&runs] { ++runs; });
    int typed = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        QTest::keyClick(other.windowHandle(), Qt::Key_T, Qt::ControlModifier);
        ++typed;
    });
    // The link test waits one time-out (100 ms) for the silent controller:
    // the user types at every event it serves meanwhile.
    typing.start(5);
    messages->answer(MessageResult::No);
    Toggle();
    typing.stop();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(typed, 0) << "the user typed while the link test waited";
    EXPECT_EQ(runs, 0) << "the shortcut typed during the link test never runs";
    EXPECT_FALSE(Ctx().DebugMode);
}

// A port that cannot be opened is named, with the system's reason, in the
// one question debug mode asks; going on leaves a link that never comes up.
TEST_F(DebugModeTest, APortThatCannotOpenIsNamedInTheQuestion)
{
    IniFile(Ini()).writeString("Ports", "COM1", "/dev/ttyNOPE");
    messages->answer(MessageResult::Yes);
    Toggle();
    EXPECT_EQ(Boxes(), QStringList{Text(3332).arg(1).arg(QStringLiteral("/dev/ttyNOPE"), Text(3652)) +
                                   "\r" + Text(295) + " | Confirmation"});
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_EQ(RequestCodes(), QList<int>{});
}

TEST_F(DebugModeTest, YesToTheSetupQuestionReadsTheCards)
{
    Compile();
    ControllerHoldsImage();
    messages->answer(MessageResult::Yes);
    Toggle();
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_TRUE(RequestCodes().contains(int(tMessagePC::msgReadParams)));
    EXPECT_FALSE(Ctx().CommInProgress);
}

TEST_F(DebugModeTest, NoToTheSetupQuestionKeepsTheProjectsCards)
{
    Compile();
    ControllerHoldsImage();
    messages->answer(MessageResult::No);
    Toggle();
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_FALSE(RequestCodes().contains(int(tMessagePC::msgReadParams)));
}

TEST_F(DebugModeTest, LeavingSetsEveryTaskEditorAndTheCardLibraryBackToNormal)
{
    StartDebugLink();
    LibraryCalls().clear();
    Toggle();
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_FALSE(form->DebugLink().IsRunning());
    EXPECT_EQ(LibraryCalls(), (QStringList{"Normal cards", "Normal(0)", "Normal(1)"}));
    EXPECT_EQ(form->StatusPanel(0)->text(), Text(340));
    EXPECT_FALSE(Command("MainMenuItemModeDebug")->isChecked());
    EXPECT_TRUE(Command("MainMenuItemRemote")->isEnabled());
    EXPECT_TRUE(Command("MainToolButtonRunTvk")->isEnabled());
}

TEST_F(DebugModeTest, LeavingWithTheTerminalOpenIsRefusedWithTheAssistant)
{
    StartDebugLink();
    SetAssistant(true);
    Ctx().TerminalOpened = true;
    Toggle();
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_TRUE(Command("MainMenuItemModeDebug")->isChecked());
    EXPECT_EQ(Boxes(), QStringList{Text(360) + "\r\n" + Text(361) + " | Information"});
    SetAssistant(false);
    LibraryCalls().clear();
    Toggle();
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_FALSE(Ctx().TerminalOpened);
    EXPECT_EQ(LibraryCalls().value(0), "Hide terminal");
}

TEST_F(DebugModeTest, NothingHappensWhileATransferRuns)
{
    Ctx().CommInProgress = true;
    Toggle();
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_EQ(RequestsRead(), 0);
    EXPECT_TRUE(Boxes().isEmpty());
    Ctx().CommInProgress = false;
}

TEST_F(DebugModeTest, TheDebugMenusCardItemsOpenTheirSlotsDialogs)
{
    for (const char* item : {"MainMenuItemDebugSlot0", "MainMenuItemDebugSlot1", "MainMenuItemDebugSlot2"})
        Command(item)->trigger();
    EXPECT_EQ(LibraryCalls().filter("Show card"), (QStringList{"Show card 0", "Show card 1", "Show card 2"}));
}

}   // namespace

// Live mode shows the records again in the open card dialogs: what they
// show is taken back first, and a dialog that refuses (it has said why)
// keeps the program offline, nothing asked of the controller.
TEST_F(DebugModeTest, EnteringTakesTheCardDialogsEditsBackFirstAndARefusalStaysOffline)
{
    static bool refuse = false;
    Libraries().Setup.HandBack = [](uint8_t slot) {
        LibraryCalls() << QStringLiteral("HandBack %1").arg(slot);
        return !(refuse && slot == 2);
    };
    refuse = true;
    Toggle();
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_EQ(LibraryCalls(), (QStringList{"HandBack 0", "HandBack 1", "HandBack 2"}));
    EXPECT_TRUE(RequestCodes().isEmpty());
    EXPECT_FALSE(Command("MainMenuItemModeDebug")->isChecked());

    refuse = false;
    LibraryCalls().clear();
    messages->answer(MessageResult::No);   // to the set-up question
    Toggle();
    EXPECT_TRUE(Ctx().DebugMode);
    ASSERT_TRUE(LibraryCalls().contains("Manual cards"));
    EXPECT_EQ(LibraryCalls().indexOf("HandBack 11"), 11);
    EXPECT_GT(LibraryCalls().indexOf("Manual cards"), 11);
}
