/*
 * Puts a terminal test's project and its controller in place. SetUp gives each test a fresh fake
 * controller, hooks FakeSend into the host and writes a minimal project file; the helpers then
 * fill the card, variable and task lists in memory. SaveProject writes those lists to disk, and
 * CompileProject saves first and then runs the compiler on the result. A test reads or steers the
 * exchanges through the controller that Fake returns.
 */
#include "tests/terminal/TermTestSupport.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

TFakeController& Fake()
{
    // One object for the whole process, made at the first call; SetUp overwrites it, so requests
    // and failure settings do not carry over from test to test.
    static TFakeController fake;
    return fake;
}

uint8_t FakeSend(tInfoDuPC* request, tInfoVersPC* reply, uint16_t, uint8_t)
{
    TFakeController& f = Fake();
    // Recorded before the failure checks, so failed tries count too: with FailNext at 2, two calls
    // return 2, the third answers, and Requests holds three records. While Silent is set, FailNext
    // is not used up.
    f.Requests.push_back(requestImage(*request).left(request->longueur));
    if (f.Silent)
        return 2;
    if (f.FailNext > 0) {
        --f.FailNext;
        return 2;
    }
    *reply = f.Model.answer(*request);
    return 0;
}

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QString TermText(int number) { return ReadString(uint16_t(number)); }

bool WaitUntil(const std::function<bool()>& pred, int ms)
{
    return waitUntil(pred, std::chrono::milliseconds(ms));
}

TDataRequest WatchCard(uint8_t cardInfoType, uint8_t slot)
{
    TDataRequest r;
    r.DataType = TDataType::CardStatusType;
    r.CardInfoType = cardInfoType;
    r.CardNumber = slot;
    return r;
}

TDataRequest WatchSaved(uint16_t number, uint8_t size)
{
    TDataRequest r;
    r.DataType = TDataType::VariableStatusType;
    r.Number = number;
    r.VariableSize = size;
    return r;
}

TDataRequest WatchAddress(uint16_t offset, uint8_t size)
{
    TDataRequest r;
    r.DataType = TDataType::AdressStatusType;
    r.Adress = {offset, 0x2000};
    r.AdressSize = size;
    return r;
}

void TermTest::SetUp()
{
    QuilderTest::SetUp();
    SetLanguageRessource(QStringLiteral("KRDTER.STR"));
    Fake() = TFakeController();
    host.SendMessageToThread = &FakeSend;
    host.ProjectFile = Prj();
    host.CardList = cards;
    host.VarList = vars;
    host.TaskList = tasks;
    context = {&hostVar, &cards, &vars, &tasks};
    QDir().mkpath(Folder());
    writeFile(Prj(), "[Config]\r\nNbTask=0\r\n");
}

void TermTest::TearDown() { QuilderTest::TearDown(); }

void TermTest::WriteMap(const QString& file, const QString& text)
{
    QString crlf = text;
    // The text must come with bare line feeds: a CRLF already in it would turn into CR CR LF.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    writeFile(Folder() + QLatin1Char('/') + file, crlf.toLatin1());
}

TCard& TermTest::AddCard(int slot, TModel model, const QString& name)
{
    TCard& c = cardList.List[size_t(slot)];
    changeModel(c, model);
    c.Name = name;
    return c;
}

TVar& TermTest::AddVar(const QString& name, int type, int count, bool saved, int adress, int len)
{
    auto* v = new TVar;
    v->Name = name;
    v->Size = uint8_t(type);
    // Only strings (type 5) use len; for the other types ElementLength decides and len is ignored.
    v->Len = uint8_t(type == 5 ? len : ElementLength(type));
    v->SetCount(count);
    v->Saved = saved;
    v->Adress = uint16_t(adress);
    v->Data = v->NewBlock(count);
    varList.TTypedLinkList<TVar>::Add(v);
    return *v;
}

void TermTest::AddTask(const QString& name, TActivation activation)
{
    auto* t = new TTask;
    t->Name = name;
    t->Activation = activation;
    taskList.TTypedLinkList<TTask>::Add(t);
}

void TermTest::FixtureRack()
{
    TCard& in1 = AddCard(0, TModel::KXDCard, QStringLiteral("INPUTS1"));
    in1.KXD.Bloc1Name = QStringLiteral("BLOCA");
    in1.KXD.Bloc2Name = QStringLiteral("BLOCB");
    for (int i = 0; i < 8; ++i) {
        in1.KXD.Bloc1InputName[size_t(i)] = QStringLiteral("A%1").arg(i + 1);
        in1.KXD.Bloc2InputName[size_t(i)] = QStringLiteral("B%1").arg(i + 1);
    }
    TCard& in2 = AddCard(1, TModel::KXCCard, QStringLiteral("INPUTS2"));
    for (int i = 0; i < 8; ++i)
        in2.KXC.InputName[size_t(i)] = QStringLiteral("C%1").arg(i + 1);
    // Input 3 has index 2, so this replaces the C3 from the loop.
    in2.KXC.InputName[2] = QStringLiteral("Start");
    AddCard(2, TModel::KXBCard, QStringLiteral("AXE1"));
    TCard& out = AddCard(3, TModel::KXFCard, QStringLiteral("OUTPUTS"));
    for (int i = 0; i < 8; ++i)
        out.KXF.OutputName[size_t(i)] = QStringLiteral("O%1").arg(i + 1);
    out.KXF.OutputName[1] = QStringLiteral("LAMP");
}

void TermTest::SaveProject()
{
    // Has to exist before the writes, so that a message box raised by one of them is recorded and
    // fails the last check.
    RecordingMessages boxes;
    ASSERT_TRUE(taskList.WriteToFile(Prj(), nullptr));
    ASSERT_TRUE(varList.WriteToFile(Prj(), nullptr));
    ASSERT_TRUE(cardList.WriteToFile(Prj()));
    ASSERT_TRUE(boxes.shown().empty());
}

void TermTest::CompileProject(const QStringList& taskTexts)
{
    SaveProject();
    // The strings are task names, not texts: MAIN gives DEMO.REP/MAIN.TSK with an empty program.
    for (const QString& task : taskTexts)
        writeFile(Folder() + QLatin1Char('/') + task + QStringLiteral(".TSK"), "PROG\r\nEND PROG\r\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The compiler is a separate process, so it gets the test's home folder through its
    // environment.
    env.insert(QStringLiteral("QUILDER_HOME"), home());
    p.setProcessEnvironment(env);
    p.start(binaryPath(QStringLiteral("tools/qcompile")), {Prj()});
    // Also false when the compiler could not be started.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}
