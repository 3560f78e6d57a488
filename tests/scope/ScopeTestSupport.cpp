/*
 * Builds the fixture that the oscilloscope tests run on and the helpers that drive its window.
 * SetUp prepares the program folder, rack and recorders before opening the library on them, and
 * TearDown undoes this in reverse. The Choose helpers set the controls as a user would, leaving
 * the test to start a recording or build the configuration.
 */
#include "tests/scope/ScopeTestSupport.h"
#include "scope/ScopeLibrary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <thread>

void FillTestRack(TCardList& rack)
{
    struct Slot { int slot; TModel model; const char* name; };
    const Slot rackCards[] = {{0, TModel::KXDCard, "In16"},  {1, TModel::KXFCard, "Out8"}, {2, TModel::KXCCard, "In8"},
                          {3, TModel::KXGCard, "Out16"}, {4, TModel::KXECard, "In24"}, {5, TModel::KXBCard, "Servo"},
                          {6, TModel::KXACard, "Encoder"}};
    for (const Slot& s : rackCards) {
        TCard& card = rack.List[size_t(s.slot)];
        card.Model = s.model;
        card.Name = QString::fromLatin1(s.name);
    }
    rack.List[2].KXC.InputName[4] = QStringLiteral("Door");
    rack.List[3].KXG.Bloc2Name = QStringLiteral("Valves");
}

bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    return waitUntil(pred, limit);
}

// Unlike WaitUntil, this has no condition to end it early: the nested loop handles events until
// the timer quits it.
void RunEventsFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

void ScopeTest::SetUp()
{
    QuilderTest::SetUp();
    QDir().mkpath(program() + "/GFX");
    QFile::copy(sourcePath("assets/GFX/Screen.bmp"), program() + "/GFX/Screen.bmp");
    FillTestRack(rack);
    messages = std::make_unique<RecordingMessages>();
    beeps = std::make_unique<CountingBeeps>();
    // The library receives the addresses of the fixture's own pointers, so host and rack must
    // outlive its use of them.
    ScopeOpen(&hostPtr, &rackPtr);
}

void ScopeTest::TearDown()
{
    ScopeHide();
    // Objects given to deleteLater are destroyed here, while the recorders still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    beeps.reset();
    messages.reset();
    QuilderTest::TearDown();
}

TScopeDialog* ScopeTest::ShowWindow()
{
    ScopeShow();
    TScopeDialog* w = ScopeWindow();
    QCoreApplication::processEvents();
    return w;
}

QString ScopeTest::WriteProject(const QString& text)
{
    const QString file = path("DEMO.PRJ");
    QString crlf = text;
    // Pass text with bare \n only; an existing \r\n would become \r\r\n.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    writeFile(file, crlf.toLatin1());
    host.ProjectFile = file;
    return file;
}

void ScopeTest::ChooseChannel(TScopeDialog* w, int channel, int cardEntry, int valueEntry)
{
    TChannelControls& k = w->Channel[size_t(channel)];
    k.tor->click();
    k.cards->setCurrentIndex(cardEntry);
    // The value entry counts within the chosen card's list, so the card goes first: entries 4 and
    // 19 mean input 16 of In24.
    w->CardComboBoxChange(channel);
    k.values->setCurrentIndex(valueEntry);
}

void ScopeTest::ChooseTrigger(TScopeDialog* w, int cardEntry, int valueEntry, const char* condition,
                              const QString& level)
{
    w->TriggerCardComboBox->setCurrentIndex(cardEntry);
    w->TriggerCardComboBoxChange();
    w->TriggerValueComboBox->setCurrentIndex(valueEntry);
    QRadioButton* button = w->findChild<QRadioButton*>(QString::fromLatin1(condition));
    // A failure leaves only this helper; the calling test carries on with the level unset.
    ASSERT_NE(button, nullptr);
    button->setChecked(true);
    w->TriggerLevelEdit->setText(level);
}
