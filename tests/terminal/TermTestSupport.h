#pragma once
// What the terminal's tests share: a project in memory (cards, variables,
// tasks) with its project file and folder on disk, a host context that points
// at it, and a controller behind the host's SendMessageToThread: the
// simulator's controller model answering in-process (every request kept as
// its wire record), or nothing (every request fails).
#include "comm/sim/ControllerModel.h"
#include "model/host/HostContext.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "terminal/TermContext.h"
#include "tests/support/TestSupport.h"
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The controller the host's SendMessageToThread reaches in these tests.
struct TFakeController {
    TControllerModel Model;
    std::vector<QByteArray> Requests;   // each request's record, longueur bytes
    bool Silent = false;                // every exchange fails
    int FailNext = 0;                   // so many exchanges fail, then they succeed
};
TFakeController& Fake();
uint8_t FakeSend(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);

// Hex bytes "1F 04 00 01" of a record.
QString Hex(const QByteArray& bytes);
// The terminal's text of that number in the language of the tests.
QString TermText(int number);
// Runs the event loop until pred holds; false after `ms` milliseconds.
bool WaitUntil(const std::function<bool()>& pred, int ms = int(kWaitLimit.count()));

// Watch requests of each kind.
TDataRequest WatchCard(uint8_t cardInfoType, uint8_t slot);
TDataRequest WatchSaved(uint16_t number, uint8_t size);
TDataRequest WatchAddress(uint16_t offset, uint8_t size);

class TermTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The project DEMO: its file, its folder.
    QString Prj() const { return path(QStringLiteral("DEMO.PRJ")); }
    QString Folder() const { return path(QStringLiteral("DEMO.REP")); }
    void WriteMap(const QString& file, const QString& text);   // CRLF lines in the project folder

    // Project parts.
    TCard& AddCard(int slot, TModel model, const QString& name);
    TVar& AddVar(const QString& name, int type, int count, bool saved = false, int adress = 0, int len = 0);
    void AddTask(const QString& name, TActivation activation = TActivation::Automatic);
    // The fixture rack: a 16-input card INPUTS1 in A, an 8-input card INPUTS2
    // in B (its input 3 named START), the servo card AXE1 in C, the 8-output
    // card OUTPUTS in D (output 2 LAMP).
    void FixtureRack();
    // Writes the project file, the variable file and the card file.
    void SaveProject();
    // Saves the project and compiles it with our compiler (tools/qcompile),
    // each named task with an empty program.
    void CompileProject(const QStringList& taskTexts);

    THostContext host;
    THostContext* hostVar = &host;
    TCardList cardList;
    TVarList varList;
    TTaskList taskList;
    TCardList* cards = &cardList;
    TVarList* vars = &varList;
    TTaskList* tasks = &taskList;
    TTermContext context;
};
