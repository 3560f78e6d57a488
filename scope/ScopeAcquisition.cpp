// The acquisition sequence: Start (configuration and start sent under the
// host's request flag), the 100 ms tick that shows the controller's scope
// state and reads a full record back, Stop, and the re-arming of "Auto".
//
// A start whose configuration the controller did not take is a failed start:
// a beep and no start request, so the controller never records with an old
// configuration. A readout reads the points and variables of the
// configuration the controller took. A failed readout request is told once,
// with its reason: nothing new is drawn (the picture, the samples, the points
// and the variables stay those of the last good readout, never a mix), the
// record is released if the controller still answers, the state text says
// the readout failed until the next start, Start is offered again, and no
// tick reads again until then (a record the controller can neither give nor
// clear is not read over and over, a message box each time). The flags taken (ReadingOut,
// the host's RessourcePrise, the disabled Start button, the stopped timer) are
// given back on every way out.
#include "comm/CommLink.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "scope/ScopeDialog.h"
#include "scope/ScopeRestore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {
constexpr int kDefaultTimeOut = 10;
constexpr int kClearRetry = 5;

// Why a request failed, from the request routine's result.
uint16_t failureReason(uint8_t result)
{
    switch (result) {
    case kCommNoReply: return ScopeText::ReasonTimeOut;
    case kCommBadFrame:
    case kCommWrongReply: return ScopeText::ReasonBadReply;
    default: return ScopeText::ReasonLinkLost;   // the port, the line or debug mode is gone
    }
}
} // namespace

uint8_t TScopeDialog::send(tMessagePC code, const char* key, int defTimeOut, int defRetry, tInfoVersPC& reply)
{
    tInfoDuPC request;
    request.typeMessage = code;
    request.longueur = tInfoDuPC::kHeaderSize;
    if (code == tMessagePC::msgConfigScope) {
        request.configScope = Config;
        request.longueur = tInfoDuPC::kHeaderSize + tConfigScope::kSize;
    }
    int timeOut = defTimeOut, retry = defRetry;
    if (key) {
        timeOut = GetTimeOut(QString::fromLatin1(key), defTimeOut);
        retry = GetRetry(QString::fromLatin1(key), defRetry);
    }
    const FnSendMessage sendMessage = host().SendMessageToThread;
    if (!sendMessage)
        return 1;
    return sendMessage(&request, &reply, uint16_t(timeOut), uint8_t(retry));
}

tEtatScope TScopeDialog::scopeStatus() const
{
    return host().withTvkData([](TTvkData& d) { return d.ScopeStatus; });
}

void TScopeDialog::setScopeStatus(tEtatScope state)
{
    host().withTvkData([state](TTvkData& d) { d.ScopeStatus = state; });
}

void TScopeDialog::bindStart()
{
    stopBound_ = false;
    StartSpeedButton->setText(QStringLiteral("Start"));
}

void TScopeDialog::bindStop()
{
    stopBound_ = true;
    StartSpeedButton->setText(QStringLiteral("Stop"));
}

void TScopeDialog::StartSpeedButtonClick()
{
    const TBusy busy(this);
    if (host().RessourcePrise || !host().DebugMode) {
        beep();
        return;
    }
    host().RessourcePrise = true;
    StartSpeedButton->setEnabled(false);
    TRestore release([this] {
        StartSpeedButton->setEnabled(true);
        host().RessourcePrise = false;
    });
    try {
        BuildConfig();
    } catch (const EConfig&) {
        return;
    }
    readoutFailed_ = false;
    tInfoVersPC reply;
    if (send(tMessagePC::msgConfigScope, "msgConfigScope", kDefaultTimeOut, 2, reply) != 0) {
        beep();
        return;
    }
    SentConfig = Config;
    SentDecode = Decode;
    if (send(tMessagePC::msgStartScope, "msgStartScope", kDefaultTimeOut, 2, reply) != 0)
        beep();
}

void TScopeDialog::StopSpeedButtonClick()
{
    const TBusy busy(this);
    if (!host().RessourcePrise && host().DebugMode) {
        host().RessourcePrise = true;
        StartSpeedButton->setEnabled(false);
        TRestore release([this] {
            StartSpeedButton->setEnabled(true);
            host().RessourcePrise = false;
        });
        tInfoVersPC reply;
        send(tMessagePC::msgStopScope, "msgStopScope", kDefaultTimeOut, 2, reply);
    } else if (scopeStatus() == tEtatScope::plein) {
        StopRequested = true;
    } else {
        beep();
    }
}

// Every third tick the state text, the dX and dY mode labels and the selected
// channel's label blink.
void TScopeDialog::blink()
{
    if (BlinkCount % 3 == 0) {
        BlinkCount = 0;
        const bool shown = !StateLabel->text().isEmpty();
        StateLabel->setText(shown ? QString() : StateText);
        const QString off = QStringLiteral("color: black; background: black;");
        const QString on = QStringLiteral("color: red; background: black;");
        if (MeasureX)
            dXLabel->setStyleSheet(shown ? off : on);
        if (MeasureY)
            dYLabel->setStyleSheet(shown ? off : on);
        for (int c = 1; c <= kScopeChannels; ++c) {
            const bool selected = ChannelLabel[size_t(c)]->property("variable").toInt() == SelectedVariable &&
                                  ChannelLabel[size_t(c)]->isEnabled();
            const QColor colour = kChannelColours[size_t(c - 1)];
            if (shown && selected)
                ChannelLabel[size_t(c)]->setStyleSheet(QStringLiteral("color: black;"));
            else if (!shown && (selected || SelectedVariable == 0))
                ChannelLabel[size_t(c)]->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        }
    }
    ++BlinkCount;
}

void TScopeDialog::ManualTimerTimer()
{
    const TBusy busy(this);
    ReadingOut = true;
    ManualTimer->stop();
    TRestore end([this] {
        if (TimerAllowed)
            ManualTimer->start();
        ReadingOut = false;
    });
    try {
        blink();
        if (scopeStatus() == tEtatScope::vide) {
            bindStart();
            if (AutoBitCheckBox->isChecked() && StartSpeedButton->isEnabled())
                StartSpeedButtonClick();
        }
        // A failed readout is shown until the next start.
        if (!readoutFailed_) {
            switch (scopeStatus()) {
            case tEtatScope::vide: StateText = ReadString(ScopeText::StateEmpty); break;
            case tEtatScope::attenteDeclenchement: StateText = ReadString(ScopeText::StateWaitTrigger); break;
            case tEtatScope::attentePlein: StateText = ReadString(ScopeText::StateWaitFull); break;
            case tEtatScope::plein: readout(); break;
            }
        }
    } catch (const std::exception& error) {
        // The flags are given back by the guards; the user learns what failed.
        showMessage(QString::fromLocal8Bit(error.what()), windowTitle(), MessageStyle::Ok | MessageStyle::IconError);
    }
}

void TScopeDialog::readout()
{
    StopRequested = false;
    if (host().RessourcePrise || !host().DebugMode)
        return;
    host().RessourcePrise = true;
    bindStop();
    TRestore release([this] {
        StartSpeedButton->setEnabled(true);
        host().RessourcePrise = false;
    });
    tInfoVersPC reply;
    const int n = SentConfig.nbVariable;
    if (n == 0) {   // nothing to read: the record is only released
        send(tMessagePC::msgClearScope, nullptr, kDefaultTimeOut, kClearRetry, reply);
        setScopeStatus(tEtatScope::vide);
        return;
    }
    // The samples are read beside the ones shown, which they replace only
    // when the readout ends without a failure.
    const uint16_t points = SentConfig.nbPoints;
    auto fresh = std::make_unique<TScopeSamples>(Samples);
    const int requests = readoutRequests(points, n);
    uint8_t failure = 0;
    for (int q = 1; q <= requests; ++q) {
        const bool first = q == 1;
        failure = send(first ? tMessagePC::msgFirstScopeAcq : tMessagePC::msgNextScopeAcq,
                       first ? "msgFirstScopeAcq" : "msgNextScopeAcq", kDefaultTimeOut, 5, reply);
        if (failure != 0)
            break;
        if (q % 2 == 0) {
            StateLabel->setText(ReadString(ScopeText::StateReading) +
                                QString::number(q * 500 * n / points) + QStringLiteral(" %"));
            QCoreApplication::processEvents();
        }
        storeReply(*fresh, n, q, reply);
        if (StopRequested)
            break;
    }
    if (failure != 0) {
        readoutFailed_ = true;
        StateText = ReadString(ScopeText::ReadoutFailed);
        StateLabel->setText(StateText);
        bindStart();
        AutoBitCheckBox->setChecked(false);
        setControlsForAuto();
    } else {
        StateLabel->setText(ReadString(ScopeText::StateReading) + QStringLiteral("100 %"));
    }
    // The record is released; the state is empty only when the controller
    // said so.
    if (send(tMessagePC::msgClearScope, nullptr, kDefaultTimeOut, kClearRetry, reply) == 0)
        setScopeStatus(tEtatScope::vide);
    release.run();
    if (failure != 0) {
        // The samples shown are read with the variables they were read with.
        ShownVariables = drawnVariables_;
        Decode = drawnDecode_;
        const QString text = ReadString(ScopeText::ReadoutFailed);
        showMessage(text + QLatin1Char('\n') + ReadString(failureReason(failure)), text,
                    MessageStyle::Ok | MessageStyle::IconError);
        return;
    }
    Samples = *fresh;
    ShownPoints = points;
    ShownVariables = drawnVariables_ = uint8_t(n);
    Decode = drawnDecode_ = SentDecode;
    PaintOnScreen();
}
