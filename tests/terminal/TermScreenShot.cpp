// Draws the terminal window with both panels open into a picture (run under
// xvfb-run by hand): a project with a rack, variables and four tasks, the
// controller model answering in-process, a few commands typed at the prompt
// and watch entries shown. Usage: terminal-screenshot PROGRAM_FOLDER OUTPUT.png
#include "comm/sim/ControllerModel.h"
#include "model/project/CardList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include "terminal/TermConsole.h"
#include "terminal/TermMainForm.h"
#include "terminal/WatchList.h"
#include "tests/shell/ScreenGrab.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answer takes no argument that could carry the controller, so it finds it through this pointer.
// main sets it before the host gets Answer.
TControllerModel* model = nullptr;

// Answers at once from the model and returns 0, the result FakeSend in the terminal tests also
// gives for an exchange that went through.
uint8_t Answer(tInfoDuPC* request, tInfoVersPC* reply, uint16_t, uint8_t)
{
    *reply = model->answer(*request);
    return 0;
}

void AddTask(TTaskList& list, const char* name, TActivation activation)
{
    auto* t = new TTask;
    t->Name = QString::fromLatin1(name);
    t->Activation = activation;
    list.TTypedLinkList<TTask>::Add(t);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication takes the options it knows out of argc and argv first, so this counts only the
    // program's own arguments.
    if (argc < 3)
        return 2;
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    qputenv("QUILDER_HOME", dir.path().toLocal8Bit());
    SetLanguageRessource(QStringLiteral("KRDTER.STR"));
    const QString prj = dir.path() + QStringLiteral("/DEMO.PRJ");
    QDir().mkpath(dir.path() + QStringLiteral("/DEMO.REP"));
    QFile map(dir.path() + QStringLiteral("/DEMO.REP/DEMO.MAP"));
    map.open(QIODevice::WriteOnly);
    // The file is opened without Text mode, so the CRLF line ends go out as written. The two
    // addresses must match the requests for GAIN and LEVEL further down.
    map.write("\r\nVariable Mapping\r\n\r\nGAIN\t2000:0100\r\nLEVEL\t2000:0106\r\n\r\n");
    map.close();

    TControllerModel controller;
    model = &controller;
    tTypeBase gain;
    gain.setR(2.5);
    // Segment 2000 and offset 0100 give 0x2000 * 16 + 0x100 = 0x20100, so the model holds 2.5
    // where the map places GAIN.
    std::copy(gain.bytes.begin(), gain.bytes.end(), controller.memory.begin() + 0x20100);
    THostContext host;
    THostContext* hostVar = &host;
    TCardList cardList;
    changeModel(cardList.List[2], TModel::KXBCard);
    cardList.List[2].Name = QStringLiteral("AXE1");
    TVarList varList;
    auto* level = new TVar;
    level->Name = QStringLiteral("LEVEL");
    level->Size = 2;
    level->Len = 2;
    level->SetCount(1);
    varList.TTypedLinkList<TVar>::Add(level);
    TTaskList taskList;
    AddTask(taskList, "ALARM", TActivation::Event);
    AddTask(taskList, "MAIN", TActivation::Automatic);
    AddTask(taskList, "MOTION", TActivation::Automatic);
    AddTask(taskList, "DISPLAY", TActivation::Manual);
    TCardList* cards = &cardList;
    TVarList* vars = &varList;
    TTaskList* tasks = &taskList;
    host.ProjectFile = prj;
    host.SendMessageToThread = &Answer;
    host.withTvkData([](TTvkData& d) {
        d.ProgramStatus[0] = {TStatus::Running, 12};
        d.ProgramStatus[1] = {TStatus::Running, 48};
        d.ProgramStatus[2] = {TStatus::Suspended, 7};
        d.ProgramStatus[3] = {TStatus::Halted, 1};
        const uint16_t loads[] = {35, 125, 60, 0};
        // The loads stand behind the states: with four tasks, 4 + 2 + t fills entries 6 to 9, in
        // the order the tasks were added.
        for (int t = 0; t < 4; ++t)
            d.ProgramStatus[size_t(4 + 2 + t)].setCharge(loads[t]);
    });
    // The context holds the addresses of these pointer variables, not of the objects, so they have
    // to stay alive as long as the window uses them.
    TTermContext context{&hostVar, &cards, &vars, &tasks};
    // Made as the library makes it: the window frees itself when it closes.
    auto* window = new TTermMainForm(context);
    window->ShowWithPlacement();
    window->resize(760, 520);
    TDataRequest gainRequest;
    gainRequest.DataType = TDataType::AdressStatusType;
    // Offset first, then segment: this is 2000:0100.
    gainRequest.Adress = {0x100, 0x2000};
    gainRequest.AdressSize = 4;
    TDataRequest levelRequest = gainRequest;
    levelRequest.Adress = {0x106, 0x2000};
    levelRequest.AdressSize = 2;
    TDataRequest velRequest;
    velRequest.DataType = TDataType::VariableStatusType;
    // A parameter of the servo card: 113 = 2 * 40 + 32 + 1, with 2 the index of AXE1 in the card
    // list.
    velRequest.Number = 113;
    velRequest.VariableSize = 4;
    window->WatchList().Add(QStringLiteral("GAIN"), gainRequest);
    window->WatchList().Add(QStringLiteral("LEVEL"), levelRequest);
    window->WatchList().Add(QStringLiteral("VEL_P(AXE1)"), velRequest);
    for (const char* line : {"status", "print 2000:0100!", "run display", "print watchdog"}) {
        QTest::keyClicks(window->Console(), QString::fromLatin1(line));
        QTest::keyClick(window->Console(), Qt::Key_Return);
    }
    // The order of the Add calls fixes the places: GAIN is answer 0, LEVEL 1 and VEL_P 2. The
    // values are set by hand after the commands, right before the timer handler is called
    // directly.
    host.withTvkData([](TTvkData& d) {
        d.Answer.DataAnswerTab[0].setR(2.5);
        d.Answer.DataAnswerTab[1].setW(65535);
        d.Answer.DataAnswerTab[2].setR(1000);
    });
    window->TermTimerTimer();
    return GrabWhenDrawn(app, *window, QString::fromLocal8Bit(argv[2]));
}
