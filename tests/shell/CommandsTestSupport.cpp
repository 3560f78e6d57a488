/*
 * Sets up a main window whose commands run against real compiler and communication code but leave
 * traces a test can read. Calls to the replaced libraries are added to one shared list, requests
 * travel over the port mapping in the ini file to the simulator, and boxes are collected by the
 * base fixture. SetUp binds the real libraries, installs the recorders, then starts the simulator,
 * whose path the mapping needs. Tests then write and open a project, trigger commands and compare
 * the traces; TearDown stops the poll thread before anything it uses goes away.
 */
#include "tests/shell/CommandsTestSupport.h"
#include <QApplication>
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "model/protocol/Frame.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ShellNames.h"
#include "tests/support/LineWait.h"
#include <QAction>
#include <QDir>

// One list for the whole process, since the fakes capture nothing and need a global way to it. It
// outlives each test, so SetUp clears it.
QStringList& LibraryCalls()
{
    static QStringList calls;
    return calls;
}

namespace {

void Call(const QString& text) { LibraryCalls() << text; }

// Each library is reset before its entries are set, so functions not listed here, or replaced by
// an earlier test, return to their defaults. The compiler and communication entries are left as
// loaded.
void InstallFakeLibraries()
{
    TLibraries& l = Libraries();
    l.Task = TTaskLibrary{};
    l.Task.SetText = [](uint8_t t, const QString*, const QByteArray*) { Call(QStringLiteral("SetText(%1)").arg(t)); };
    // Returning false says that the editor has no changed text to hand back; a test of edited text
    // installs its own GetText.
    l.Task.GetText = [](uint8_t t, QByteArray*) {
        Call(QStringLiteral("GetText(%1)").arg(t));
        return false;
    };
    l.Task.DeleteText = [](uint8_t t) { Call(QStringLiteral("DeleteText(%1)").arg(t)); };
    l.Task.Show = [](uint8_t t, int32_t line) { Call(QStringLiteral("Show(%1,%2)").arg(t).arg(line)); };
    l.Task.ShowError = [](uint8_t t, int32_t position, const QString* message) {
        Call(QStringLiteral("ShowError(%1,%2,%3)").arg(t).arg(position).arg(*message));
    };
    l.Task.Print = [](uint8_t t) { Call(QStringLiteral("Print(%1)").arg(t)); };
    l.Task.Normal = [](uint8_t t) { Call(QStringLiteral("Normal(%1)").arg(t)); };
    l.Task.Manual = [](uint8_t t) { Call(QStringLiteral("Manual(%1)").arg(t)); };
    l.Task.Refresh = [](uint8_t t) { Call(QStringLiteral("Refresh(%1)").arg(t)); };
    l.Terminal = TTerminalLibrary{};
    l.Terminal.Show = [] { Call(QStringLiteral("Show terminal")); };
    l.Terminal.Hide = [] { Call(QStringLiteral("Hide terminal")); };
    l.Scope = TScopeLibrary{};
    l.Scope.Show = [] { Call(QStringLiteral("Show scope")); };
    l.Scope.Hide = [] { Call(QStringLiteral("Hide scope")); };
    l.Setup = TSetupLibrary{};
    l.Setup.Print = [](uint8_t slot) { Call(QStringLiteral("Print card %1").arg(slot)); };
    l.Setup.Manual = [] { Call(QStringLiteral("Manual cards")); };
    l.Setup.Normal = [] { Call(QStringLiteral("Normal cards")); };
    l.Setup.Show = [](uint8_t slot) { Call(QStringLiteral("Show card %1").arg(slot)); };
    l.Dialer = TDialerLibrary{};
    l.Dialer.Open = [](THostRef) { Call(QStringLiteral("Open dialer")); };
}

}   // namespace

void CommandsTest::SetUp()
{
    qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
    ProjectTest::SetUp();
    LibraryCalls().clear();
    CopyProgramTree();
    ASSERT_TRUE(form->Binder().LoadCommLibrary());
    ASSERT_TRUE(form->Binder().LoadCompilerLibrary());
    InstallFakeLibraries();
    sim = std::make_unique<TSimulator>();
    QString error;
    ASSERT_TRUE(sim->start(&error)) << error.toStdString();
    IniFile ini(Ini());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim->ptyPath()));
    // Short time-outs: a silent controller ends a request in a tenth of a second.
    for (const char* key : {"msgGetTvkInfo", "msgReadParams", "msgWriteParams", "msgRamToBank", "msgBankOk"}) {
        // Writes pairs such as msgBankOkTimeOut=1 and msgBankOkRetry=1. A test with slow replies
        // must raise its time-out afterwards: 20 gives two seconds, enough for a reply delayed by
        // 300 ms.
        ini.writeInteger(QStringLiteral("Communication"), QLatin1String(key) + QStringLiteral("TimeOut"), 1);
        ini.writeInteger(QStringLiteral("Communication"), QLatin1String(key) + QStringLiteral("Retry"), 1);
    }
}

void CommandsTest::TearDown()
{
    // TearDown also runs after a SetUp that failed early, so the window may not exist. The poll
    // thread stops first, while the libraries and the simulator are still there.
    if (form)
        form->DebugLink().StopCommThread();
    if (form && form->HostContext().CloseCommDialog)
        form->HostContext().CloseCommDialog();
    ProjectTest::TearDown();
    Libraries() = TLibraries{};
    sim.reset();
}

THostContext& CommandsTest::Ctx() const { return form->HostContext(); }

QString CommandsTest::OpenProjectWithTasks(const QList<std::pair<QString, QByteArray>>& tasks, const QString& name)
{
    // Two tasks give NbTask=2 with the sections [Task0] and [Task1].
    QStringList lines{"[Config]", QStringLiteral("NbTask=%1").arg(tasks.size())};
    for (int i = 0; i < tasks.size(); ++i)
        lines << QStringLiteral("[Task%1]").arg(i) << "Name=" + tasks[i].first << "Priority=0"
              << "Kind=0"
              << "Activation=0"
              << "Info=";
    const QString file = WriteProject(name + ".PRJ", lines);
    // The rack a new project presets, the one the transfers accept.
    QDir().mkpath(ProjectFolder(file));
    TCardList cards;
    const struct {
        int slot;
        TModel model;
        const char* name;
    } rack[] = {{0, TModel::KXDCard, "Inputs"}, {1, TModel::KXFCard, "Outputs"}, {2, TModel::KXNCard, "Serial3"}};
    for (const auto& c : rack) {
        cards.List[size_t(c.slot)].Name = QLatin1String(c.name);
        changeModel(cards.List[size_t(c.slot)], c.model);
        cards.InitCard(c.slot);
    }
    // EXPECT and not ASSERT, which can't be used in a function that returns a value.
    EXPECT_TRUE(cards.WriteToFile(file));
    // The texts, such as P.REP/MAIN.TSK, must be on disk before the project is opened.
    for (const auto& [task, text] : tasks)
        writeFile(path(name + ".REP/" + task + ".TSK"), text);
    OpenProject(file);
    return file;
}

// setChecked changes the state without emitting triggered, unlike a click.
void CommandsTest::SetAssistant(bool on) { Command(Names::MainMenuItemWizard)->setChecked(on); }

void CommandsTest::StartDebugLink()
{
    form->DebugLink().ClearCommState();
    ASSERT_TRUE(form->DebugLink().StartCommThread(1));
    // Set only after a successful start, and before SetDebugButtons brings the buttons in line
    // with it.
    Ctx().DebugMode = true;
    form->SetDebugButtons();
}

// Skips the controller's own frames and those that don't parse. The code is the record's first
// byte, read as unsigned so that 0x90 gives 144 and not -112.
QList<int> CommandsTest::RequestCodes() const
{
    waitLineRead(*sim);
    QList<int> codes;
    for (const TSimFrame& f : sim->frames()) {
        if (!f.fromProgram)
            continue;
        int consumed = 0;
        QByteArray record;
        if (parseFrame(f.bytes, kMessageFrame, &consumed, &record) == TFrameStatus::Ok && !record.isEmpty())
            codes << uint8_t(record[0]);
    }
    return codes;
}

int CommandsTest::RequestsRead() const
{
    // Without this wait, a count of 0 could just mean that the simulator had not read the line
    // yet.
    waitLineRead(*sim);
    return sim->requestCount();
}

QStringList CommandsTest::Boxes() const
{
    QStringList out;
    for (const ShownMessage& m : messages->shown())
        out << m.text + " | " + m.caption;
    return out;
}

QWidget* ShownTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}
