#pragma once
// The dialer window TDialForm: a telephone number, Dial, Hangup and Close. Dial
// initialises the modem on the project's controller port with two commands,
// dials and waits for the connection; Hangup sends the escape sequence and the
// hang-up command. Every command and reply goes to the project's transcript.
//
// A sequence is a list of steps run from the event loop, never inside a nested
// one: each step either ends (the next one follows at once), leaves the
// sequence, or waits, and a waiting step is tried again at each 100 ms tick of
// DialTimer (which also counts Ticks down), at each arrival of bytes on the
// port and at a cancel. The sequence always ends with its closing line, the
// port closed and the buttons back.
#include "dialer/DialTranscript.h"
#include "dialer/ModemSettings.h"
#include "model/host/Libraries.h"
#include "model/services/RunningCommands.h"
#include "model/services/ScreenPlace.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TComPort;
struct TDialNumber;

class TDialForm : public QWidget {
    Q_OBJECT
public:
    TDialForm(THostRef mainFormAddress, QWidget* parent = nullptr);
    ~TDialForm() override;

    bool SequenceRunning() const { return running_; }
    TComPort* Port() const { return DialComPort; }

    void FormShow();
    void DialButtonDialClick();
    void DialButtonHangupClick();
    void DialButtonCloseClick();
    void DialTimerTimer();
    // Cancels a running sequence as the Close button does (nothing when none
    // runs; after the box when one of its boxes is up).
    void CancelSequence();
    // Lets a running sequence run to its end (within its time-outs), the
    // user's input held meanwhile; returns at once when none runs.
    void WaitForSequence();

signals:
    // A dial or hang-up sequence has ended (buttons back, port closed).
    void SequenceEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TStep { Next, Wait, Leave };
    enum class TEcho { Contains, Same };     // how an echo is checked
    enum class TAccept { Quiet, HungUp };    // what an accepted reply writes
    using TStepFn = std::function<TStep()>;

    void BuildWindow();
    void ApplyPlacement();
    void SavePlacement() const;
    TKeptPlace place_;   // the place kept in the user's configuration file
    THostContext& Host() const { return **MainFormAddress; }
    QString Caption() const;

    // Sequences (DialSequence.cpp).
    void RefuseNumber(const TDialNumber& number);
    void RefuseCommand(const TOverlongCommand& command);
    void RefuseLongNumber(int size);
    bool Begin(bool dialing);
    // The project whose transcript the call's lines go into now: the one
    // open when its dial began, while it is still open (under its name now);
    // empty when there is none.
    QString CallProject() const;
    void Run(std::vector<TStepFn> steps);
    void Advance();
    void Finish();
    TStepFn OpenStep();
    TStepFn SendStep(int ticks, const QByteArray& command, int status, bool purge);
    TStepFn EchoStep(const QByteArray& command, TEcho check);
    TStepFn ReplyStep(const QByteArray& ok, int passStatus);
    TStepFn ConnectionStep();
    TStepFn GuardStep();
    TStepFn AcceptStep(const QByteArray& first, const QByteArray& second, TAccept accept);
    TStep Canceled();
    TStep NoAnswer(int status);
    TStep Wrong(const QByteArray& line);
    QByteArray ReadBytes(int count);
    QByteArray ReadWaiting(qsizetype keep);
    void Log(const QByteArray& line);
    void Log(const char* line, const QByteArray& bytes);
    void Status(int text, const QString& suffix = QString());
    void SetRunningButtons(bool running);

    QLabel* DialImage = nullptr;
    QLabel* DialLabelNumber = nullptr;
    QLineEdit* DialEdit = nullptr;
    QPushButton* DialButtonDial = nullptr;
    QPushButton* DialButtonHangup = nullptr;
    QPushButton* DialButtonClose = nullptr;
    QLabel* DialLabelStatus = nullptr;
    TComPort* DialComPort = nullptr;
    QTimer* DialTimer = nullptr;

    TDialSettings dial_;
    THangupSettings hangup_;
    bool continueOnError_ = false;
    int Ticks = 0;
    bool Abort = false;
    THostRef MainFormAddress;

    std::vector<TStepFn> steps_;
    size_t pc_ = 0;
    bool running_ = false;
    bool closed_ = false;   // its close ran: its place is written
    bool advancing_ = false;
    QByteArray reply_;          // the bytes read so far by a reply or connection wait
    bool connected_ = false;
    bool busy_ = false;
    QByteArray answer_;         // the modem's final answer to a dial that failed
    TDialTranscript transcript_;
    // The project open when this window's last dial began (none: no project
    // was), known by the host's project session so that Save As keeps it:
    // the call's transcript is that project's, under its present name.
    std::optional<uint32_t> callSession_;
    bool callDialled_ = false;
    bool hangingUp_ = false;   // the running sequence is a hang-up
    // A project's Close and the program's Quit cancel a running dial before
    // they ask anything, so that its closing lines go into the project while
    // it is still open. A hang-up that has begun is never cut (the call would
    // stay up and the modem be left in command mode): it runs on, and the
    // window's close waits for its end.
    TRunningCommands stoppable_{[this] {
        if (!hangingUp_)
            CancelSequence();
    }};
};
