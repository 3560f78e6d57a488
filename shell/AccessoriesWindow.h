#pragma once
// The accessories window: the controller's real-time clock (read and set),
// its watchdog contact (open, close and its live state) and the backlight of
// the operator terminal, which the project keeps in the 8-output card record
// of slot B. The clock and watchdog commands work only in debug mode, through
// the locked request routine; the backlight is project data only.
//
// Guarantees:
// - one window at a time: opening it again brings the open one to the front;
// - the watchdog picture follows the status mailbox exactly while the window
//   is live (Manual starts its timer, Normal stops it), whether the window
//   was opened before or during debug mode;
// - the window belongs to the open project: the project takes its choice
//   back and closes it when it closes, so that it never shows one project's
//   value nor stores it into the next;
// - the backlight is read and written only when slot B holds an 8-output
//   card; with any other model the choice is disabled and the record is left
//   alone;
// - Write sends no impossible date (day 0, 31 April, 29 February of a common
//   year): it beeps instead.
#include "model/protocol/Messages.h"
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QPushButton;
class QRadioButton;
class QLabel;
class QTimer;
class TMainForm;

// A spin edit changed only by its arrows.
class TArrowSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    TArrowSpinEdit(const char* name, int minimum, int maximum, QWidget* parent);
};

// True for a date the calendar has (day 1.., month 1..12).
bool IsRealDate(int day, int month, int year);

class TOptionForm : public QWidget {
    Q_OBJECT
public:
    explicit TOptionForm(TMainForm& main);

    // Opens the window, or brings the open one to the front.
    static TOptionForm* Open(TMainForm& main);
    // The window while one is open.
    static TOptionForm* Current(TMainForm& main);
    // The backlight choice into slot B's record when the user changed it, as
    // the window's close stores it; the project takes it back through this
    // before it saves, compiles or closes, and the later close stores it no
    // more.
    void HandBack();

    void Manual();   // live look: the clock buttons usable, the fields lime, the watchdog shown
    void Normal();   // offline look

    void OptionBitBtnReadClick();
    void OptionBitBtnWriteClick();
    void OptionBitBtnOpenClick();
    void OptionBitBtnCloseClick();
    void TimerTimer();

    // The watchdog picture shown last (0 or 1; -1 before any).
    int WatchDogShown() const { return watchDogShown_; }
    bool TimerActive() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildClock();
    void BuildBackLight();
    void BuildWatchDog();
    void OptionFormShow();
    bool FormCloseQuery() const;
    void OptionFormClose();
    bool BackLightKept() const;
    // The backlight value the choice stands for (1 on, 0 off, else minutes).
    uint16_t ChosenBackLight() const;
    // The request gate of the four command buttons: false (with a beep) when
    // debug mode is off or the line is taken.
    bool RunRequests(std::initializer_list<QPushButton*> disabled, const std::function<void()>& requests);
    // One request through the locked routine; true when its reply came.
    bool Request(tMessagePC code, const std::function<void(tInfoDuPC&)>& fill, tInfoVersPC& reply);

    TMainForm& main_;
    TArrowSpinEdit *day_, *month_, *year_, *hour_, *minute_, *second_, *auto_;
    QPushButton *read_, *write_, *open_, *close_;
    QRadioButton *on_, *automatic_, *off_;
    QWidget* backLightBox_;
    QLabel* image_;
    QTimer* timer_;
    int watchDogShown_ = -1;
    bool shownOnce_ = false;
    uint16_t shownBackLight_ = 0;   // the choice as shown: closing stores only a change of it
};
