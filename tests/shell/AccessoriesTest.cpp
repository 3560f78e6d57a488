// The accessories window against the controller simulator: the clock read
// and written through the locked request routine in debug mode, the watchdog
// contact and its live picture, a beep outside debug mode, the backlight kept
// in the 8-output card of slot B, the window's height by terminal model, and
// the one window the main window tracks.
#include "model/project/CardList.h"
#include "shell/AccessoriesWindow.h"
#include "shell/DebugMode.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <chrono>

namespace {

template <typename Pred>
bool WaitUntil(Pred pred)
{
    return waitUntil(pred);
}

class AccessoriesTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    }
    TOptionForm* Open()
    {
        Command("MainMenuItemAccessoires")->trigger();
        return TOptionForm::Current(*form);
    }
    QSpinBox* Field(TOptionForm* w, const char* name) { return w->findChild<QSpinBox*>(name); }
    QPushButton* Button(TOptionForm* w, const char* name) { return w->findChild<QPushButton*>(name); }
    void SetDate(TOptionForm* w, int day, int month, int year, int hour = 10, int minute = 20, int second = 30)
    {
        Field(w, "OptionSpinEditDay")->setValue(day);
        Field(w, "OptionSpinEditMonth")->setValue(month);
        Field(w, "OptionSpinEditYear")->setValue(year);
        Field(w, "OptionSpinEditHour")->setValue(hour);
        Field(w, "OptionSpinEditMinute")->setValue(minute);
        Field(w, "OptionSpinEditSecond")->setValue(second);
    }
    // Requests of the clock and watchdog (the poll thread's own left out).
    QList<int> CommandCodes() const
    {
        QList<int> out;
        for (int code : RequestCodes())
            if ((code >= 5 && code <= 8) || code == 25 || code == 26)
                out << code;
        return out;
    }
    QDateTime ControllerClock()
    {
        return QDateTime::currentDateTime().addSecs(
            sim->withModel([](TControllerModel& m) { return m.clockOffsetSeconds; }));
    }
};

TEST_F(AccessoriesTest, ReadSendsTimeThenDateAndShowsTheControllersClock)
{
    const QDateTime target(QDate(2031, 3, 4), QTime(5, 6, 7));
    sim->withModel(
        [&target](TControllerModel& m) { m.clockOffsetSeconds = QDateTime::currentDateTime().secsTo(target); });
    StartDebugLink();
    TOptionForm* w = Open();
    Button(w, "OptionBitBtnRead")->click();
    EXPECT_EQ(CommandCodes(), (QList<int>{8, 7}));
    EXPECT_EQ(Field(w, "OptionSpinEditDay")->value(), 4);
    EXPECT_EQ(Field(w, "OptionSpinEditMonth")->value(), 3);
    EXPECT_EQ(Field(w, "OptionSpinEditYear")->value(), 2031);
    EXPECT_EQ(Field(w, "OptionSpinEditHour")->value(), 5);
    EXPECT_EQ(Field(w, "OptionSpinEditMinute")->value(), 6);
    EXPECT_NEAR(Field(w, "OptionSpinEditSecond")->value(), 7, 2);
    EXPECT_FALSE(Ctx().RessourcePrise);
    EXPECT_TRUE(Button(w, "OptionBitBtnRead")->isEnabled());
}

TEST_F(AccessoriesTest, AClockReadWithoutReplyLeavesTheFields)
{
    StartDebugLink();
    TOptionForm* w = Open();
    SetDate(w, 9, 9, 2009, 9, 9, 9);
    TSimFaults faults;
    faults.silence = -1;
    sim->setFaults(faults);
    Button(w, "OptionBitBtnRead")->click();
    EXPECT_EQ(Field(w, "OptionSpinEditDay")->value(), 9);
    EXPECT_EQ(Field(w, "OptionSpinEditHour")->value(), 9);
    EXPECT_EQ(Field(w, "OptionSpinEditYear")->value(), 2009);
}

TEST_F(AccessoriesTest, WriteSendsTimeThenDateAndSetsTheControllersClock)
{
    StartDebugLink();
    TOptionForm* w = Open();
    SetDate(w, 29, 2, 2028, 23, 58, 0);
    Button(w, "OptionBitBtnWrite")->click();
    EXPECT_EQ(CommandCodes(), (QList<int>{6, 5}));
    const QDateTime clock = ControllerClock();
    EXPECT_EQ(clock.date(), QDate(2028, 2, 29));
    EXPECT_NEAR(QTime(23, 58, 0).secsTo(clock.time()), 0, 3);
}

// Day 0, 31 April and 29 February of a common year would set the controller's
// calendar wrong: Write refuses them with a beep.
TEST_F(AccessoriesTest, WriteRefusesImpossibleDatesWithABeep)
{
    StartDebugLink();
    TOptionForm* w = Open();
    const struct {
        int day, month, year;
    } bad[] = {{0, 1, 2026}, {31, 4, 2026}, {29, 2, 2025}, {29, 2, 1900}};
    for (const auto& d : bad) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(d.day).arg(d.month).arg(d.year).toStdString());
        const int before = beeps->count();
        SetDate(w, d.day, d.month, d.year);
        Button(w, "OptionBitBtnWrite")->click();
        EXPECT_EQ(beeps->count(), before + 1);
        EXPECT_EQ(CommandCodes(), QList<int>{});
    }
    SetDate(w, 29, 2, 2000);
    Button(w, "OptionBitBtnWrite")->click();
    EXPECT_EQ(CommandCodes(), (QList<int>{6, 5}));
}

TEST_F(AccessoriesTest, OpenAndCloseDriveTheWatchdogAndItsPictureFollows)
{
    StartDebugLink();
    TOptionForm* w = Open();
    EXPECT_TRUE(w->TimerActive());
    ASSERT_TRUE(WaitUntil([w] { return w->WatchDogShown() == 1; }));
    Button(w, "OptionBitBtnOpen")->click();
    EXPECT_FALSE(sim->withModel([](TControllerModel& m) { return m.cnOk; }));
    EXPECT_TRUE(WaitUntil([w] { return w->WatchDogShown() == 0; }));
    Button(w, "OptionBitBtnClose")->click();
    EXPECT_TRUE(WaitUntil([w] { return w->WatchDogShown() == 1; }));
    EXPECT_EQ(CommandCodes(), (QList<int>{26, 25}));
}

TEST_F(AccessoriesTest, OutsideDebugModeEveryCommandButtonOnlyBeeps)
{
    TOptionForm* w = Open();
    for (const char* name : {"OptionBitBtnRead", "OptionBitBtnWrite", "OptionBitBtnOpen", "OptionBitBtnClose"}) {
        const int before = beeps->count();
        w->findChild<QPushButton*>(name)->setEnabled(true);
        w->findChild<QPushButton*>(name)->click();
        EXPECT_EQ(beeps->count(), before + 1) << name;
    }
    EXPECT_EQ(RequestsRead(), 0);
}

TEST_F(AccessoriesTest, ABusyLineOnlyBeeps)
{
    StartDebugLink();
    TOptionForm* w = Open();
    Ctx().RessourcePrise = true;
    Button(w, "OptionBitBtnRead")->click();
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(CommandCodes(), QList<int>{});
    Ctx().RessourcePrise = false;
}

TEST_F(AccessoriesTest, ClosingWithAutomaticStandbyStoresTheMinutesAndMarksTheCardsModified)
{
    TOptionForm* w = Open();
    w->findChild<QRadioButton*>("OptionRadioButtonAuto")->click();
    Field(w, "OptionSpinEditAuto")->setValue(300);
    Ctx().CardList->Modified = false;
    w->close();
    EXPECT_EQ(Ctx().CardList->List[1].KXF.BackLight, 300);
    EXPECT_TRUE(Ctx().CardList->Modified);
    EXPECT_FALSE(Ctx().OptionOpened);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = Open();
    EXPECT_EQ(Field(w, "OptionSpinEditAuto")->value(), 300);
    EXPECT_TRUE(w->findChild<QRadioButton*>("OptionRadioButtonAuto")->isChecked());
}

TEST_F(AccessoriesTest, OnAndOffAreStoredAsOneAndZero)
{
    const struct {
        const char* button;
        int value;
    } cases[] = {{"OptionRadioButtonOn", 1}, {"OptionRadioButtonOff", 0}};
    for (const auto& c : cases) {
        TOptionForm* w = Open();
        w->findChild<QRadioButton*>(c.button)->click();
        EXPECT_TRUE(Field(w, "OptionSpinEditAuto")->isHidden());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Ctx().CardList->List[1].KXF.BackLight, c.value);
    }
}

// Opening and closing the window changes nothing: a stored value beyond the
// minutes field's range (shown cut to 60000) stays as it is, and the project
// is not marked changed.
TEST_F(AccessoriesTest, LookingAtTheBacklightStoresNothing)
{
    for (const int stored : {65535, 60001, 60000, 300, 1, 0}) {
        SCOPED_TRACE(stored);
        Ctx().CardList->List[1].KXF.BackLight = uint16_t(stored);
        Ctx().CardList->Modified = false;
        TOptionForm* w = Open();
        EXPECT_EQ(Field(w, "OptionSpinEditAuto")->value(), stored > 1 ? std::min(stored, 60000) : 20);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Ctx().CardList->List[1].KXF.BackLight, stored);
        EXPECT_FALSE(Ctx().CardList->Modified);
    }
    // A change the user makes is stored.
    TOptionForm* w = Open();
    w->findChild<QRadioButton*>("OptionRadioButtonAuto")->click();
    Field(w, "OptionSpinEditAuto")->setValue(59999);
    w->close();
    EXPECT_EQ(Ctx().CardList->List[1].KXF.BackLight, 59999);
    EXPECT_TRUE(Ctx().CardList->Modified);
}

// The window opens centred on the main window.
TEST_F(AccessoriesTest, TheWindowOpensCentredOnTheMainWindow)
{
    form->setGeometry(100, 80, 900, 700);
    form->show();
    TOptionForm* w = Open();
    const QPoint offset = w->frameGeometry().center() - form->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// The backlight lives in the 8-output card's record only: with another model
// in slot B the same bytes belong to another record and are left alone.
TEST_F(AccessoriesTest, WithAnotherCardInSlotBTheBacklightIsDisabledAndLeftAlone)
{
    TCard& b = Ctx().CardList->List[1];
    changeModel(b, TModel::KXGCard);
    b.KXF.BackLight = 7;
    Ctx().CardList->Modified = false;
    TOptionForm* w = Open();
    EXPECT_FALSE(w->findChild<QGroupBox*>("OptionGroupBoxWatchDog")->isEnabled());
    w->close();
    EXPECT_EQ(b.KXF.BackLight, 7);
    EXPECT_FALSE(Ctx().CardList->Modified);
}

TEST_F(AccessoriesTest, TheWindowIs210HighUnlessTheTerminalIsA640)
{
    const struct {
        TVesk model;
        int height;
    } cases[] = {{TVesk::Vesk80, 210}, {TVesk::Vesk160, 210}, {TVesk::Vesk640, 330}};
    for (const auto& c : cases) {
        Ctx().CompilerOptions.Vesk = c.model;
        TOptionForm* w = Open();
        EXPECT_EQ(w->height(), c.height);
        // The backlight box lies below 210: in sight only in the taller window.
        const QRect box = w->findChild<QGroupBox*>("OptionGroupBoxWatchDog")->geometry();
        EXPECT_GE(box.top(), 210);
        EXPECT_EQ(w->findChild<QRadioButton*>("OptionRadioButtonOn")->text(), QString::fromUtf8("Allumé"));
        EXPECT_EQ(w->findChild<QGroupBox*>("OptionGroupBoxWatchDog")->title(), Text(219));
        EXPECT_EQ(box.bottom() < w->height(), c.height == 330);
        if (qEnvironmentVariableIsSet("QUILDER_GRAB"))
            w->grab().save(qEnvironmentVariable("QUILDER_GRAB") + QString::number(int(c.model)) + ".png");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The host tracks one window: a second command brings it to the front.
TEST_F(AccessoriesTest, OpeningAgainBringsTheOpenWindowToTheFront)
{
    TOptionForm* first = Open();
    Command("MainMenuItemDebugKV71RT")->trigger();
    EXPECT_EQ(TOptionForm::Current(*form), first);
    EXPECT_EQ(form->findChildren<TOptionForm*>().size(), 1);
}

// Manual starts the watchdog's timer and Normal stops it, so a window opened
// before debug mode shows the watchdog, and one left open after it stops.
TEST_F(AccessoriesTest, AWindowOpenedBeforeDebugModeFollowsItsStartAndEnd)
{
    SetAssistant(false);
    TOptionForm* w = Open();
    EXPECT_FALSE(w->TimerActive());
    EXPECT_FALSE(Button(w, "OptionBitBtnRead")->isEnabled());
    messages->answer(MessageResult::Ok);   // the program comparison
    messages->answer(MessageResult::No);   // no set-up read
    Command("MainMenuItemModeDebug")->trigger();
    ASSERT_TRUE(Ctx().DebugMode) << Shown();
    EXPECT_TRUE(w->TimerActive());
    EXPECT_TRUE(Button(w, "OptionBitBtnRead")->isEnabled());
    EXPECT_TRUE(WaitUntil([w] { return w->WatchDogShown() == 1; }));
    Command("MainMenuItemModeDebug")->trigger();
    EXPECT_FALSE(Ctx().DebugMode);
    EXPECT_FALSE(w->TimerActive());
    EXPECT_FALSE(Button(w, "OptionBitBtnRead")->isEnabled());
}

}   // namespace
