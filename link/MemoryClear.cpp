/*
 * Erases the controller by streaming a two-byte code from a timer while a modal dialog waits for
 * the user. Both entry points go through runClearWindow, which opens the port, fills in the form's
 * fields and runs its event loop; the timer's ticks do the writing inside that loop. The link
 * stays open afterwards, so EraseAndConfirm can question the controller over it before closing.
 */
#include "link/MemoryClear.h"

#include "link/LinkSupport.h"
#include "platform/IniFile.h"
#include "platform/UserHome.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The baud rate QLN.INI [Ports] gives the port (38400 without a setting).
int baudOf(uint8_t port)
{
    const IniFile ini(userFile(QStringLiteral("QLN.INI")));
    // The floor of 10 keeps the byte rate, baud / 10, at 1 or more even for a zero or negative
    // setting.
    return std::max(ini.readInteger(QStringLiteral("Ports"), QStringLiteral("COM%1Baud").arg(port), 38400), 10);
}

} // namespace

TClearForm::TClearForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClearForm"));
    setWindowTitle(QStringLiteral("Effacement en cours..."));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    MessageLabel = new QLabel(
        QStringLiteral("Alimentez de nouveau la TVK et appuyez sur Ok à l'apparition du ''c'' sur l'afficheur STATUS"),
        this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MessageLabel);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    ClearTimer = new QTimer(this);
    ClearTimer->setObjectName(QStringLiteral("ClearTimer"));
    ClearTimer->setInterval(1);
    connect(ClearTimer, &QTimer::timeout, this, &TClearForm::Tick);
    // Ticks may come from here on, but they write nothing until Start is set.
    ClearTimer->start();
    clock_.start();
}

void TClearForm::showEvent(QShowEvent* event)
{
    const QString caption = LinkText(240);
    const QString message = LinkText(239);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!message.isEmpty())
        MessageLabel->setText(message);
    // Clock and byte count restart together, since Tick compares one with the other.
    clock_.restart();
    written_ = 0;
    QDialog::showEvent(event);
}

void TClearForm::Tick()
{
    if (!Start)
        return;
    constexpr int bytes = 2 * kClearPairsPerTick;
    const qint64 carried = clock_.elapsed() * BytesPerSecond / 1000;
    // At 3840 bytes/s, 100 ms carry 384 bytes. With nothing carried yet, twelve ticks pass (480
    // bytes); a thirteenth would make 520, above 512, and is skipped.
    if (line::CarOut() > 0 || written_ + bytes - carried > kClearQueueBytes) {
        ++TicksSkipped;
        return;
    }
    const char second = User ? 'U' : 'S';
    for (int i = 0; i < kClearPairsPerTick; ++i) {
        line::SendChar('E');
        line::SendChar(second);
    }
    // Taking the larger value drops unused line time, so a stalled timer is not followed by a
    // burst.
    written_ = std::max(written_, carried) + bytes;
    ++TicksSent;
}

namespace {

// Opens the link and shows the window until OK; false, with no window, when
// the port did not open (told in a box with tell). The link stays open.
bool runClearWindow(uint8_t port, bool user, bool tell, const std::function<void()>& notice = {})
{
    if (!(tell ? OpenOrTell(port) : line::Open(port)))
        return false;
    if (notice)
        notice();
    TClearForm form;
    form.User = user;
    form.BytesPerSecond = baudOf(port) / 10;
    form.Start = true;
    // The dialog's result is ignored: closing the window another way counts the same as OK.
    form.exec();
    form.Start = false;
    return true;
}

// The controller's program name reads erased. The communication window
// shows the wait, which lasts all the tries when the controller is silent.
bool programErased()
{
    line::Show();
    line::Status(QStringLiteral("Check"));
    tInfoDuPC q = MakeRequest(tMessagePC::msgGetTvkInfo);
    tInfoVersPC a;
    // The name is looked at only after a successful request, so a silent controller counts as not
    // erased.
    const bool erased = RequestIgnoringResult(q, a, "msgGetTvkInfo", 10, 5) && a.TvkInfo.ProgramName.blank();
    line::Hide();
    return erased;
}

} // namespace

bool EraseController(uint8_t port, bool user)
{
    const bool shown = runClearWindow(port, user, false);
    line::Close();
    return shown;
}

TEraseOutcome EraseAndConfirm(uint8_t port, bool user, const std::function<void()>& notice)
{
    TEraseOutcome outcome = TEraseOutcome::NoPort;
    if (runClearWindow(port, user, true, notice))
        outcome = user && programErased() ? TEraseOutcome::Confirmed : TEraseOutcome::Sent;
    line::Close();
    return outcome;
}
