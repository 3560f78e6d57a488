/*
 * Gives the link tests their fixture and a way to build a small project on disk. SetUp swaps the
 * program's host for one owned by the test, shortens the time-outs and fills the rack; TearDown
 * puts the former host back. After a transfer, tests read the outcome through the recorded message
 * boxes and through the requests parsed again from the raw frames received.
 */
#include "tests/link/LinkTestSupport.h"

#include "model/protocol/Frame.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QProcess>

namespace {

// Every key a transfer reads its time-out from.
const char* const kKeys[] = {"msgReadParams", "msgWriteParams", "msgSavedVarSet", "msgRAZdefautSaveTable",
                             "msgGotoUserFlash", "msgUserRomProg", "msgRestartSystem", "msgRestartSysteme",
                             "msgStopSysteme", "msgRamToBank", "msgBankOk", "msgGotoProgFlash",
                             "msgSetSavedVar", "msgGetSavedVar"};

} // namespace

void LinkTest::SetUp()
{
    CommTest::SetUp();
    // Entry points are copied one by one: one that is not listed here keeps whatever THostContext
    // gives it by default.
    const THostContext& k = krdcom();
    host.OpenCommDialog = k.OpenCommDialog;
    host.ShowCommDialog = k.ShowCommDialog;
    host.HideCommDialog = k.HideCommDialog;
    host.CloseCommDialog = k.CloseCommDialog;
    host.SetRTS = k.SetRTS;
    host.ResetRTS = k.ResetRTS;
    host.SetProgressBar = k.SetProgressBar;
    host.SendMessageToTvk = k.SendMessageToTvk;
    host.SetStatus = k.SetStatus;
    host.SetButton = k.SetButton;
    host.SendChar = k.SendChar;
    host.ReceiveChar = k.ReceiveChar;
    host.CarIn = k.CarIn;
    host.CarOut = k.CarOut;
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    // Must be read before SetHost, or TearDown would restore the test's own host.
    previous_ = Host();
    SetHost(&host);
    setTimeOuts(5);
    presetRack(cards);
}

void LinkTest::setTimeOuts(int tenths)
{
    // Each key gets the suffix, so 5 writes msgBankOkTimeOut=5, or 500 ms. A later call overwrites
    // the values SetUp wrote.
    IniFile ini(home() + QStringLiteral("/QLN.INI"));
    for (const char* key : kKeys)
        ini.writeInteger(QStringLiteral("Communication"), QString::fromLatin1(key) + QStringLiteral("TimeOut"), tenths);
}

void LinkTest::TearDown()
{
    // The host is a member of the fixture, so the program must stop pointing at it before the
    // fixture is destroyed.
    SetHost(previous_);
    CommTest::TearDown();
}

void LinkTest::placeCard(TCardList& list, int slot, TModel model, const QString& name)
{
    // A reference, so name and model are already set in the list itself when InitCard runs on the
    // slot.
    TCard& card = list.List[size_t(slot)];
    card.Name = name;
    changeModel(card, model);
    list.InitCard(slot);
}

void LinkTest::presetRack(TCardList& list)
{
    list.Clear();
    placeCard(list, 0, TModel::KXDCard, QStringLiteral("Inputs"));
    placeCard(list, 1, TModel::KXFCard, QStringLiteral("Outputs"));
    placeCard(list, 2, TModel::KXNCard, QStringLiteral("Serial3"));
}

QString LinkTest::onlyBox() const
{
    const auto& shown = boxes.shown();
    if (shown.empty())
        return QString();
    if (shown.size() > 1)
        return QStringLiteral("<%1 boxes>").arg(shown.size());
    return shown[0].text + QStringLiteral(" | ") + shown[0].caption;
}

QString LinkTest::text(uint16_t number)
{
    const QString t = ReadString(number);
    // The failure is not fatal: the test goes on with the empty text.
    EXPECT_FALSE(t.isEmpty()) << "language text " << number;
    return t;
}

QList<tInfoDuPC> LinkTest::requests() const
{
    QList<tInfoDuPC> out;
    for (const QByteArray& frame : received()) {
        int consumed = 0;
        QByteArray record;
        // Frames that do not parse are skipped, so an index in the result may differ from the
        // frame's index in received().
        if (parseFrame(frame, kMessageFrame, &consumed, &record) != TFrameStatus::Ok)
            continue;
        tInfoDuPC q;
        if (readRequest(record, q))
            out << q;
    }
    return out;
}

int LinkTest::requestsOf(tMessagePC code) const
{
    int n = 0;
    // Repeats are not merged: a request received three times counts as three.
    for (const tInfoDuPC& q : requests())
        n += q.typeMessage == code;
    return n;
}

QString compiledProject(const QString& folder, const QString& name)
{
    const QString prj = folder + QLatin1Char('/') + name + QStringLiteral(".PRJ");
    QDir().mkpath(folder + QLatin1Char('/') + name + QStringLiteral(".REP"));
    writeFile(prj, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n");
    writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
    QProcess qcompile;
    qcompile.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {prj});
    // A compile that fails or takes over 60 s is recorded as a test failure, yet the path is still
    // returned.
    EXPECT_TRUE(qcompile.waitForFinished(60000));
    EXPECT_EQ(qcompile.exitCode(), 0) << qcompile.readAllStandardOutput().toStdString();
    return prj;
}
