// The dial and hang-up sequences of the dialer window, as lists of steps.
#include "dialer/Comms.h"
#include "dialer/DialForm.h"
#include "dialer/DialLibrary.h"
#include "dialer/DialNumber.h"
#include "dialer/DialTexts.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

// The connection wait keeps at most this much of what the modem says.
constexpr int kMaxReply = TComPort::kMaxText;
// Every other wait keeps at most this much of the end of what the modem said:
// far more than any answer, so that the transcript shows a long reply whole
// and the final answer after it is still read.
constexpr qsizetype kKeptReply = 16 * 1024;
// One read of what waits takes at most this much (keeping its end), so that
// a line that never stops talking cannot hold the window.
constexpr qsizetype kMostRead = 64 * 1024;

// The modem's final answers to a dial that did not connect, besides the busy
// line of the settings: each ends the connection wait at once.
const QByteArray kFailedDialAnswers[] = {"NO CARRIER", "NO DIALTONE", "NO DIAL TONE", "NO ANSWER", "ERROR"};

} // namespace

void TDialForm::DialButtonDialClick()
{
    if (running_)
        return;
    const TDialNumber number = ParseDialNumber(DialEdit->text());
    if (!number.Accepted()) {
        RefuseNumber(number);
        return;
    }
    if (number.Dial.isEmpty()) {
        DialEdit->setFocus();
        beep();
        return;
    }
    dial_ = ReadDialSettings(DialEdit->text(), number.Dial);
    if (!dial_.Overlong.Key.isEmpty()) {
        RefuseCommand(dial_.Overlong);
        return;
    }
    if (dial_.OverlongNumber > 0) {
        RefuseLongNumber(dial_.OverlongNumber);
        return;
    }
    SetRunningButtons(true);
    continueOnError_ = dial_.ContinueOnError;
    hangingUp_ = false;
    if (!Begin(true))
        return;
    const TDialSettings& d = dial_;
    Run({OpenStep(),
         SendStep(d.Init1TimeOut, d.Init1, dialtext::Initialising, false), EchoStep(d.Init1, TEcho::Contains),
         ReplyStep(d.Ok, 0), SendStep(d.Init2TimeOut, d.Init2, dialtext::Initialising, true),
         EchoStep(d.Init2, TEcho::Contains), ReplyStep(d.Ok, dialtext::Initialised),
         SendStep(d.DialTimeOut, d.Dial, dialtext::Dialling, true), EchoStep(d.Dial, TEcho::Contains),
         ConnectionStep()});
}

void TDialForm::DialButtonHangupClick()
{
    if (running_)
        return;
    hangup_ = ReadHangupSettings();
    if (!hangup_.Overlong.Key.isEmpty()) {
        RefuseCommand(hangup_.Overlong);
        return;
    }
    SetRunningButtons(true);
    continueOnError_ = hangup_.ContinueOnError;
    hangingUp_ = true;
    if (!Begin(false))
        return;
    const THangupSettings& h = hangup_;
    Run({OpenStep(), SendStep(h.CommandTimeOut, h.Command, dialtext::EscapeSent, false), GuardStep(),
         AcceptStep(h.Ok, h.HangupOk, TAccept::Quiet), SendStep(h.HangupTimeOut, h.Hangup, dialtext::HangupSent, true),
         EchoStep(h.Hangup, TEcho::Same), GuardStep(), AcceptStep(h.HangupOk, h.Ok, TAccept::HungUp)});
}

// A number with a character no dial string holds is refused before anything
// is written or sent: the character is selected and named.
void TDialForm::RefuseNumber(const TDialNumber& number)
{
    DialLabelStatus->clear();
    DialEdit->setFocus();
    DialEdit->setSelection(number.BadAt, number.BadLength);
    ShowMessageBox(ReadString(dialtext::BadNumber).arg(number.BadCharacter(DialEdit->text())), Caption(),
                   MessageStyle::Ok | MessageStyle::IconWarning);
}

// A command that one send cannot carry whole (a number too long for the
// dial command, or a setting) is refused like a bad character: before
// anything is written or sent, with its key and length.
void TDialForm::RefuseCommand(const TOverlongCommand& command)
{
    DialLabelStatus->clear();
    DialEdit->setFocus();
    ShowMessageBox(ReadString(dialtext::CommandTooLong).arg(QString::fromLatin1(command.Key)).arg(command.Size).arg(kMaxCommand),
                   Caption(), MessageStyle::Ok | MessageStyle::IconWarning);
}

// A number longer than the settings file keeps is refused like a command too
// long: the next showing would offer it cut, and a dial of that would send
// other digits.
void TDialForm::RefuseLongNumber(int size)
{
    DialLabelStatus->clear();
    DialEdit->setFocus();
    ShowMessageBox(ReadString(dialtext::NumberTooLong).arg(size).arg(IniFile::kMaxValue), Caption(),
                   MessageStyle::Ok | MessageStyle::IconWarning);
}

// Opens the transcript in the folder of the call's project; a transcript
// that cannot be opened is reported, and the sequence does not start (the
// buttons come back). A call belongs to the project open when its dial began:
// its hang-up writes there only while that project is still the open one,
// under the name it has now (Save As keeps the project; a hang-up with no
// dial before it ends a call of the open project). With no
// such project there is no folder to write into: the sequence runs without a
// transcript.
bool TDialForm::Begin(bool dialing)
{
    if (dialing) {
        callSession_ = Host().ProjectOpened ? std::optional(Host().ProjectSession) : std::nullopt;
        callDialled_ = true;
    }
    const QString project = CallProject();
    if (project.isEmpty()) {
        transcript_.Open(QString());
        return true;
    }
    if (transcript_.Open(project))
        return true;
    SetRunningButtons(false);
    DialLabelStatus->clear();
    ShowMessageBox(ReadString(dialtext::TranscriptFailed).arg(transcript_.Path()), Caption(),
                   MessageStyle::Ok | MessageStyle::IconError);
    return false;
}

QString TDialForm::CallProject() const
{
    const QString open = Host().ProjectOpened ? Host().ProjectFile : QString();
    return !callDialled_ || callSession_ == Host().ProjectSession ? open : QString();
}

void TDialForm::Run(std::vector<TStepFn> steps)
{
    steps_ = std::move(steps);
    pc_ = 0;
    running_ = true;
    Advance();
}

// Runs the steps from the current one until one waits or the sequence ends.
// Called from the click, the timer, the port's data and a cancel; never
// re-entered (a message box of the sequence lets events through).
void TDialForm::Advance()
{
    if (!running_ || advancing_)
        return;
    advancing_ = true;
    try {
        for (; pc_ < steps_.size(); ++pc_) {
            const TStep step = steps_[pc_]();
            if (step == TStep::Wait) {
                advancing_ = false;
                return;
            }
            if (step == TStep::Leave)
                break;
        }
    } catch (const EComPort& e) {
        DialLabelStatus->clear();   // the box says what happened; no step's status stays
        ShowMessageBox(e.Message(), Caption(), MessageStyle::Ok | MessageStyle::IconError);
    }
    Finish();
    advancing_ = false;
    emit SequenceEnded();
}

void TDialForm::Finish()
{
    Log(transcript::Closing, QByteArray::number(Host().CommPC));
    const bool written = transcript_.Close();
    DialComPort->ClosePort();
    steps_.clear();
    running_ = false;
    hangingUp_ = false;
    SetRunningButtons(false);
    if (!written)
        ShowMessageBox(ReadString(dialtext::TranscriptFailed).arg(transcript_.Path()), Caption(),
                       MessageStyle::Ok | MessageStyle::IconError);
}

void TDialForm::SetRunningButtons(bool running)
{
    DialButtonDial->setEnabled(!running);
    DialButtonHangup->setEnabled(!running);
    if (!running)
        DialButtonClose->setText(ReadString(dialtext::Close));
}

TDialForm::TStepFn TDialForm::OpenStep()
{
    return [this] {
        Log(transcript::Opening, QByteArray::number(Host().CommPC));
        DialButtonClose->setText(ReadString(dialtext::Cancel));
        Abort = false;
        reply_.clear();
        connected_ = busy_ = false;
        DialComPort->Port = TPortType(Host().CommPC - 1);
        DialComPort->OpenPort();
        DialComPort->PurgeOutput();
        DialComPort->PurgeInput();
        return TStep::Next;
    };
}

TDialForm::TStepFn TDialForm::SendStep(int ticks, const QByteArray& command, int status, bool purge)
{
    return [this, ticks, command, status, purge] {
        Ticks = ticks;
        Status(status);
        Log("<", command);
        if (purge)
            DialComPort->PurgeInput();
        DialComPort->WriteText(command, true);
        return TStep::Next;
    };
}

// The echo wait ends once the command's length is queued, at the time-out or
// on a cancel. Then an echo must contain the command; the hang-up command's
// echo must be the command itself, and says so.
TDialForm::TStepFn TDialForm::EchoStep(const QByteArray& command, TEcho check)
{
    return [this, command, check] {
        const bool arrived = DialComPort->InQueue() >= uint32_t(command.size());
        if (!arrived && Ticks > 0 && !Abort)
            return TStep::Wait;
        if (Abort)
            return Canceled();
        if (!arrived)
            return NoAnswer(dialtext::NoAnswer);
        const QByteArray echo = ReadBytes(int(command.size()));
        Log(">", echo);
        if (check == TEcho::Contains)
            return echo.contains(command) ? TStep::Next : Wrong(transcript::NotContained + command);
        if (echo != command)
            return Wrong(transcript::Different);
        Log(transcript::Ok);
        Status(dialtext::HungUp);
        return TStep::Next;
    };
}

// The reply wait reads what comes (keeping its end) and ends once the bytes
// read so far hold the reply (however the modem splits it, and however much
// came before it), at the time-out or on a cancel. It goes
// on with the time-out of the echo wait before it.
TDialForm::TStepFn TDialForm::ReplyStep(const QByteArray& ok, int passStatus)
{
    return [this, ok, passStatus] {
        reply_ = (reply_ + ReadWaiting(kKeptReply)).right(kKeptReply);
        const bool held = reply_.contains(ok);
        if (!held && Ticks > 0 && !Abort)
            return TStep::Wait;
        if (Abort)
            return Canceled();
        const QByteArray reply = std::exchange(reply_, QByteArray());
        if (reply.isEmpty())
            return NoAnswer(dialtext::NoAnswer);
        Log(">", reply);
        if (!held)
            return Wrong(transcript::NotContained + ok);
        if (passStatus)
            Status(passStatus);
        return TStep::Next;
    };
}

// The connection wait: what the modem says is gathered (its last 255 bytes,
// so that a final answer after long other output is still seen) until it
// holds the connect reply, the busy reply or another final answer of the
// modem, or the dial time runs out. A final answer other than the busy
// line goes to the transcript and the status as the modem said it.
TDialForm::TStepFn TDialForm::ConnectionStep()
{
    return [this] {
        answer_.clear();
        auto goesOn = [this] { return Ticks > 0 && !connected_ && !Abort; };
        if (goesOn()) {
            Status(dialtext::Dialling, QString::number(Ticks / 10));
            if (DialComPort->InQueue() > 0)
                reply_ = (reply_ + ReadWaiting(kMaxReply)).right(kMaxReply);
            if (reply_.contains(dial_.Connect)) {
                Log(transcript::Connected);
                Status(dialtext::Connected);
                connected_ = true;
                DialerCallUp({DialEdit->text(), Host().CommPC});
            }
            if (reply_.contains(dial_.Busy)) {
                Ticks = 0;
                busy_ = true;
            }
            for (const QByteArray& answer : kFailedDialAnswers)
                if (answer_.isEmpty() && reply_.contains(answer)) {
                    Ticks = 0;
                    answer_ = answer;
                }
            if (goesOn())
                return TStep::Wait;
        }
        if (Abort)
            return Canceled();
        if (connected_)
            return TStep::Next;
        if (busy_) {
            Log(transcript::Busy);
            Status(dialtext::Busy);
        } else if (!answer_.isEmpty()) {
            Log(">", reply_);
            Log(transcript::Error + answer_);
            Status(dialtext::ModemAnswer, QString::fromLatin1(answer_));
        } else {
            Log(transcript::NoAnswer);
            Status(dialtext::NoConnection);
        }
        return TStep::Leave;
    };
}

// The guard wait lets the whole time-out pass (the modem needs the silence
// around an escape sequence), unless the user cancels.
TDialForm::TStepFn TDialForm::GuardStep()
{
    return [this] {
        if (Ticks > 0 && !Abort)
            return TStep::Wait;
        return Abort ? Canceled() : TStep::Next;
    };
}

// After a guard wait, what the modem said must hold one of two accepted
// replies (the error line names them in the order given); after the hang-up
// command an accepted reply is written and shown.
TDialForm::TStepFn TDialForm::AcceptStep(const QByteArray& first, const QByteArray& second, TAccept accept)
{
    return [this, first, second, accept] {
        const QByteArray reply = ReadWaiting(kKeptReply);
        Log(">", reply);
        if (!reply.contains(first) && !reply.contains(second))
            return Wrong(transcript::NotContained + first + transcript::Or + second);
        if (accept == TAccept::HungUp) {
            Log(transcript::Ok);
            Status(dialtext::HungUp);
            DialerCallDown();
        }
        return TStep::Next;
    };
}

TDialForm::TStep TDialForm::Canceled()
{
    Log(transcript::Canceled);
    Status(dialtext::Canceled);
    return TStep::Leave;
}

TDialForm::TStep TDialForm::NoAnswer(int status)
{
    Log(transcript::NoAnswer);
    Status(status);
    return continueOnError_ ? TStep::Next : TStep::Leave;
}

// A wrong echo or reply: its line, and the status of the step marked wrong.
TDialForm::TStep TDialForm::Wrong(const QByteArray& line)
{
    Log(line);
    DialLabelStatus->setText(DialLabelStatus->text() + QLatin1Char(' ') + ReadString(dialtext::WrongAnswer));
    return continueOnError_ ? TStep::Next : TStep::Leave;
}

// Reads count bytes, in pieces no longer than a read takes.
QByteArray TDialForm::ReadBytes(int count)
{
    QByteArray bytes;
    while (bytes.size() < count) {
        QByteArray piece;
        if (DialComPort->ReadText(piece, int(count - bytes.size()), true) <= 0)
            break;
        bytes += piece;
    }
    return bytes;
}

// Reads every byte waiting, in pieces, until the input queue is empty, and
// gives the last `keep` of them: the modem's final answer ends what it says,
// however much the remote side sent before it (data that arrives during the
// guard time of an escape is the usual case). At most kMostRead bytes are
// read at once, so a modem that never stops talking cannot hold the window.
QByteArray TDialForm::ReadWaiting(qsizetype keep)
{
    QByteArray bytes;
    qsizetype read = 0;
    for (uint32_t waiting = DialComPort->InQueue(); waiting > 0 && read < kMostRead;
         waiting = DialComPort->InQueue()) {
        QByteArray piece;
        if (DialComPort->ReadText(piece, int(std::min<uint32_t>(waiting, TComPort::kMaxText)), true) <= 0)
            break;
        read += piece.size();
        bytes += piece;
        if (bytes.size() > 2 * keep)
            bytes = bytes.right(keep);
    }
    return bytes.right(keep);
}

// Each line goes where the call's project is now: a project closed or
// replaced while the sequence runs gets nothing more.
void TDialForm::Log(const QByteArray& line)
{
    if (transcript_.IsOpen())
        transcript_.Follow(CallProject());
    transcript_.Line(line);
}

void TDialForm::Log(const char* line, const QByteArray& bytes)
{
    Log(QByteArray(line) + bytes);
}

void TDialForm::Status(int text, const QString& suffix)
{
    QString status = ReadString(uint16_t(text));
    if (!suffix.isEmpty())
        status += QLatin1Char(' ') + suffix;
    DialLabelStatus->setText(status);
}
