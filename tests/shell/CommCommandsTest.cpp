// The communication menu's commands against the controller simulator: each
// command's question, the requests the simulator read, its result box; the
// erase commands through the memory clear window; the update answered No in
// debug mode; remote maintenance, terminal and oscilloscope.
#include "link/MemoryClear.h"
#include "link/OsUpdate.h"
#include "model/codec/ByteIO.h"
#include "model/project/VarList.h"
#include "platform/IniFile.h"
#include "shell/DebugLink.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <optional>

namespace {

using M = tMessagePC;

class CommCommandsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
        SetAssistant(true);
    }
    // The memory clear window is closed once the controller has read its
    // first erase codes.
    void CloseTheClearWindowWhenShown()
    {
        auto* timer = new QTimer(form.get());
        QObject::connect(timer, &QTimer::timeout, [this] {
            auto* clear = qobject_cast<TClearForm*>(QApplication::activeModalWidget());
            if (clear && sim->withModel([](TControllerModel& m) { return m.rawBytes.size(); }) >= 4)
                clear->accept();
        });
        timer->start(50);
    }
    bool Sent(M code) const { return RequestCodes().contains(int(code)); }
    // A command of the menus run afresh: no box and no frame before it, its
    // questions answered in order.
    void RunAnswering(const char* item, const QList<int>& answers)
    {
        messages->clear();
        sim->clearFrames();
        for (int answer : answers)
            messages->answer(answer);
        Command(item)->trigger();
    }
};

TEST_F(CommCommandsTest, EachCommandAsksItsQuestionAndRunsItsTransfer)
{
    const QString yesNoCaption = " | " + Text(230);
    const struct {
        const char* item;
        QList<int> answers;
        QStringList boxes;
        QList<M> sent;
    } cases[] = {
        {"MainMenuItemSendSetup", {}, {}, {M::msgWriteParams}},
        {"MainMenuItemReceiveSetup", {}, {}, {M::msgReadParams}},
        {"MainMenuItemCopyFlash", {MessageResult::No}, {Text(229) + yesNoCaption}, {}},
        {"MainMenuItemCopyFlash", {MessageResult::Yes}, {Text(229) + yesNoCaption}, {M::msgRamToBank}},
        {"MainMenuItemCheckFlash", {}, {}, {M::msgBankOk}},
        {"MainMenuItemRunTvk", {}, {}, {M::msgRestartSysteme}},
        {"MainMenuItemStopTvk", {}, {}, {M::msgStopSysteme}},
        {"MainMenuItemClearTasks", {MessageResult::No}, {Text(231) + yesNoCaption}, {}},
        {"MainMenuItemOSUpdate",
         {MessageResult::No},
         {Text(416) + "\r\r" + Text(417) + "\r\r" + Text(402) + yesNoCaption},
         {}},
        {"MainMenuItemOSClear",
         {MessageResult::No},
         {Text(416) + "\r\r" + Text(417) + "\r\r" + Text(414) + yesNoCaption},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        RunAnswering(c.item, c.answers);
        QStringList shown = Boxes();
        // The transfers' own boxes of success are the link's: only the
        // questions are compared here.
        EXPECT_EQ(shown.mid(0, c.boxes.size()), c.boxes);
        for (M code : c.sent)
            EXPECT_TRUE(Sent(code)) << int(code);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(RequestCodes(), QList<int>{});
        }
        EXPECT_FALSE(Ctx().CommInProgress);
    }
}

TEST_F(CommCommandsTest, SavedVariablesGoBothWays)
{
    Command("MainMenuItemClose")->trigger();
    TVar v;
    v.Name = "COUNT";
    v.Size = VarInteger;
    v.Len = 2;
    v.SetCount(1);
    v.Saved = true;
    v.Adress = 1;
    v.Data = v.NewBlock(1);
    v.Data[0] = char(0x34);
    v.Data[1] = char(0x12);
    QByteArray file;
    ByteWriter w(file);
    v.writeEntry(w);
    QDir().mkpath(path("Q.REP"));
    writeFile(path("Q.REP/Q.VAR"), file);
    OpenProjectWithTasks({}, "Q");
    Command("MainMenuItemSendVariables")->trigger();
    EXPECT_EQ(RequestCodes(), (QList<int>{int(M::msgSetSavedVar), int(M::msgRAZdefautSaveTable)}));
    const auto saved = sim->withModel([](TControllerModel& m) { return m.saveTable; });
    ASSERT_EQ(saved.count(401), 1u);   // 400 + its address + element 1 - 1
    EXPECT_EQ(saved.at(401).bytes[0], 0x34);
    sim->clearFrames();
    sim->withModel([](TControllerModel& m) { m.saveTable[401].bytes[0] = 0x56; });
    Command("MainToolButtonReceiveVariables")->trigger();
    EXPECT_EQ(RequestCodes(), (QList<int>{int(M::msgSavedVarState), int(M::msgGetSavedVar)}));
    EXPECT_EQ(uint8_t(Ctx().VarList->At(0)->Data[0]), 0x56);
    EXPECT_TRUE(Boxes().isEmpty()) << Shown();
}

TEST_F(CommCommandsTest, TheToolButtonsRunTheSameCommands)
{
    Command("MainToolButtonRunTvk")->trigger();
    Command("MainToolButtonStopTvk")->trigger();
    Command("MainToolButtonReceiveSetup")->trigger();
    EXPECT_TRUE(Sent(M::msgRestartSysteme));
    EXPECT_TRUE(Sent(M::msgStopSysteme));
    EXPECT_TRUE(Sent(M::msgReadParams));
}

TEST_F(CommCommandsTest, ErasingTheProgramAsksWarnsErasesAndReports)
{
    CloseTheClearWindowWhenShown();
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClearTasks")->trigger();
    EXPECT_EQ(Boxes(),
              (QStringList{Text(231) + " | " + Text(230), Text(232) + "\r" + Text(233) + " | " + Text(234),
                           Text(235) + " | " + Text(234)}));
    EXPECT_TRUE(sim->withModel([](TControllerModel& m) { return m.rawBytes; }).startsWith("EUEU"));
}

TEST_F(CommCommandsTest, ErasingTheSystemSendsItsOwnCode)
{
    CloseTheClearWindowWhenShown();
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemOSClear")->trigger();
    EXPECT_EQ(Boxes().value(2), Text(415) + " | " + Text(234));
    EXPECT_TRUE(sim->withModel([](TControllerModel& m) { return m.rawBytes; }).startsWith("ESES"));
}

// The port is opened before the user is asked to power the controller
// again: a port that does not open is reported right after the question.
TEST_F(CommCommandsTest, AnEraseWhosePortDoesNotOpenReportsTheFailure)
{
    IniFile(Ini()).writeString("Ports", "COM1", path("no-such-device"));
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClearTasks")->trigger();
    EXPECT_EQ(Boxes(), (QStringList{Text(231) + " | " + Text(230),
                                    Text(3332).arg(1).arg(path("no-such-device"), Text(3652)) + " | " + Text(274)}));
}

// A controller that was not powered up again ignores the erase codes and
// keeps its program: the program's erase is not reported done.
TEST_F(CommCommandsTest, AnEraseTheControllerDidNotTakeIsNotReportedDone)
{
    sim->withModel([](TControllerModel& m) {
        m.clearOnlyAtPowerUp = true;
        TTvkInfo info;
        info.ProgramName.setText(QStringLiteral("DEMO"));
        m.setProgramInfo(info);
    });
    CloseTheClearWindowWhenShown();
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClearTasks")->trigger();
    EXPECT_EQ(Boxes().value(2), Text(3330) + " | " + Text(234));
    EXPECT_FALSE(Boxes().contains(Text(235) + " | " + Text(234)));
    EXPECT_EQ(sim->withModel([](TControllerModel& m) { return m.memoryClears; }), 0);
    EXPECT_TRUE(Sent(M::msgGetTvkInfo));
}

// A port that cannot be opened: each command says so in one box that names
// the device and the system's reason, and sends nothing.
TEST_F(CommCommandsTest, APortThatCannotOpenIsNamedWithItsReasonInOneBox)
{
    IniFile(Ini()).writeString("Ports", "COM1", "/dev/ttyNOPE");
    const QString failure =
        Text(3332).arg(1).arg(QStringLiteral("/dev/ttyNOPE"), Text(3652)) + " | " + Text(274);
    const struct {
        const char* item;
        QList<int> answers;
        int questions;
    } cases[] = {
        {"MainMenuItemSendSetup", {}, 0},
        {"MainMenuItemReceiveSetup", {}, 0},
        {"MainMenuItemCopyFlash", {MessageResult::Yes}, 1},
        {"MainMenuItemCheckFlash", {}, 0},
        {"MainMenuItemRunTvk", {}, 0},
        {"MainMenuItemStopTvk", {}, 0},
        {"MainMenuItemClearTasks", {MessageResult::Yes}, 1},
        {"MainMenuItemOSClear", {MessageResult::Yes}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        RunAnswering(c.item, c.answers);
        EXPECT_EQ(Boxes().mid(c.questions), QStringList{failure});
        EXPECT_EQ(RequestCodes(), QList<int>{});
    }
}

TEST_F(CommCommandsTest, AnUpdateWithoutTheSystemsImageReportsResultOne)
{
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemOSUpdate")->trigger();
    const QString image = OsImageFile(form->HostContext().CompilerOptions.Vesk);
    EXPECT_EQ(Boxes().value(1), Text(4461).arg(QDir::toNativeSeparators(image)) + " | " + Text(274));
}

TEST_F(CommCommandsTest, AnUpdateAnsweredNoInDebugModeStillStopsAndRestartsThePollThread)
{
    StartDebugLink();
    int stops = 0;
    QObject::connect(&form->DebugLink(), &TDebugLink::LinkCleared, [&stops] { ++stops; });
    SetAssistant(false);
    Ctx().TerminalOpened = true;
    LibraryCalls().clear();
    messages->answer(MessageResult::No);
    Command("MainMenuItemOSUpdate")->trigger();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(form->DebugLink().IsRunning());
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_EQ(LibraryCalls(), (QStringList{"Hide terminal", "Show terminal"}));
    Ctx().TerminalOpened = false;
}

TEST_F(CommCommandsTest, RemoteMaintenanceOpensTheDialerUnlessATransferRuns)
{
    Ctx().CommInProgress = true;
    Command("MainMenuItemRemote")->trigger();
    EXPECT_TRUE(LibraryCalls().filter("dialer").isEmpty());
    Ctx().CommInProgress = false;
    Command("MainMenuItemRemote")->trigger();
    EXPECT_EQ(LibraryCalls().filter("dialer"), QStringList{"Open dialer"});
    EXPECT_FALSE(Ctx().CommInProgress);
}

TEST_F(CommCommandsTest, TerminalAndScopeOpenTheirWindowsOnceAtATime)
{
    StartDebugLink();
    Command("MainMenuItemTerminal")->trigger();
    Command("MainToolButtonScope")->trigger();
    EXPECT_EQ(LibraryCalls(), (QStringList{"Show terminal", "Show scope"}));
    Ctx().ShowInProgress = true;   // the first command is still opening its window
    Command("MainMenuItemTerminal")->trigger();
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(LibraryCalls().size(), 2);
    Ctx().ShowInProgress = false;
}

TEST_F(CommCommandsTest, TheTerminalOfAProjectWithoutAFileAsksToSaveFirst)
{
    Command("MainMenuItemClose")->trigger();
    NewProject();
    StartDebugLink();
    Command("MainMenuItemTerminal")->trigger();
    EXPECT_EQ(Boxes(), QStringList{Box(270, 271)});
    EXPECT_TRUE(LibraryCalls().filter("terminal").isEmpty());
}

}   // namespace

// The card configuration and the saved variables are sent as the open
// windows show them: taken back first, and a window that refuses (it has
// said why) sends nothing.
TEST_F(CommCommandsTest, SendingTakesTheOpenWindowsBackFirstAndARefusalSendsNothing)
{
    static bool refuse = false;
    Libraries().Setup.HandBack = [](uint8_t slot) {
        LibraryCalls() << QStringLiteral("HandBack %1").arg(slot);
        return !(refuse && slot == 0);
    };
    // A project without saved variables sends none: its case shows the
    // take-back and the refusal alone.
    const struct {
        const char* item;
        std::optional<M> code;
    } cases[] = {{"MainMenuItemSendSetup", M::msgWriteParams}, {"MainMenuItemSendVariables", std::nullopt}};
    for (const auto& c : cases) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(c.item) + (refused ? ", refused" : ""));
            refuse = refused;
            LibraryCalls().clear();
            RunAnswering(c.item, {});
            EXPECT_EQ(LibraryCalls().value(0), "HandBack 0");
            EXPECT_EQ(LibraryCalls().contains("HandBack 11"), !refused);
            if (refused) {
                EXPECT_TRUE(RequestCodes().isEmpty());
            } else if (c.code) {
                EXPECT_TRUE(Sent(*c.code)) << int(*c.code);
            }
        }
    }
    Libraries().Setup.HandBack = nullptr;
}
