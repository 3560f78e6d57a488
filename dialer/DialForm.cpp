// The dialer window: its controls, showing, the timer, closing and placement.
#include "dialer/DialForm.h"

#include "dialer/Comms.h"
#include "dialer/DialLibrary.h"
#include "dialer/DialTexts.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/UserHome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

namespace {

const QString kPlacementSection = QStringLiteral("Dialer");
constexpr int kTickMs = 100;

// The window's picture: a telephone handset over a dial.
QPixmap DialPicture()
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(40, 40, 40));
    QPainterPath handset;
    handset.moveTo(4, 14);
    handset.cubicTo(10, 4, 30, 4, 36, 14);
    handset.lineTo(30, 18);
    handset.cubicTo(26, 13, 14, 13, 10, 18);
    handset.closeSubpath();
    p.drawPath(handset);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(20, 28), 10, 9);
    p.setBrush(Qt::black);
    for (int i = 0; i < 8; ++i) {
        const double a = (i * 40 - 60) * 3.14159265 / 180;
        p.drawEllipse(QPointF(20 + 6 * std::cos(a), 28 + 5.5 * std::sin(a)), 1.2, 1.2);
    }
    return picture;
}

template <class W>
W* place(QWidget* parent, const char* name, int tag, QRect geometry)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if (tag > 0)
        setTag(w, tag);
    w->setGeometry(geometry);
    return w;
}

} // namespace

TDialForm::TDialForm(THostRef mainFormAddress, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      MainFormAddress(mainFormAddress)
{
    setObjectName(QStringLiteral("DialForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setTag(this, dialtext::Caption);
    BuildWindow();
    ApplyPlacement();
}

TDialForm::~TDialForm()
{
    // A window freed without its close (the program quits and releases the
    // library) still ends its sequence first, so the transcript gets its
    // closing line, and keeps the place the user moved it to.
    CancelSequence();
    if (!closed_)
        SavePlacement();
}

void TDialForm::BuildWindow()
{
    setFixedSize(370, 122);
    DialImage = place<QLabel>(this, "DialImage", 0, {12, 12, 40, 40});
    DialImage->setPixmap(DialPicture());
    DialLabelNumber = place<QLabel>(this, "DialLabelNumber", dialtext::Number, {64, 14, 80, 17});
    DialLabelNumber->setText(QStringLiteral("Number : "));
    DialEdit = place<QLineEdit>(this, "DialEdit", 0, {148, 11, 210, 23});
    DialButtonDial = place<QPushButton>(this, "DialButtonDial", dialtext::Dial, {64, 48, 92, 25});
    DialButtonDial->setText(QStringLiteral("Dial"));
    DialButtonHangup = place<QPushButton>(this, "DialButtonHangup", dialtext::Hangup, {165, 48, 92, 25});
    DialButtonHangup->setText(QStringLiteral("Hangup"));
    DialButtonClose = place<QPushButton>(this, "DialButtonClose", dialtext::Close, {266, 48, 92, 25});
    DialButtonClose->setText(QStringLiteral("Close"));
    // The status line runs from the number's label to the Close button's right
    // edge, so that every status, with a wrong answer's mark behind it, shows
    // whole in either language.
    DialLabelStatus = place<QLabel>(this, "DialLabelStatus", 0, {64, 90, 294, 17});
    DialLabelStatus->setFixedSize(294, 17);
    connect(DialButtonDial, &QPushButton::clicked, this, &TDialForm::DialButtonDialClick);
    connect(DialButtonHangup, &QPushButton::clicked, this, &TDialForm::DialButtonHangupClick);
    connect(DialButtonClose, &QPushButton::clicked, this, &TDialForm::DialButtonCloseClick);

    // The modem's port: 38400 baud, 8N1, DTR and RTS on, reads that return at
    // once; its received characters move a waiting sequence on.
    DialComPort = new TComPort(this);
    DialComPort->setObjectName(QStringLiteral("DialComPort"));
    DialComPort->BaudRate = TBaudRate::br38400;
    DialComPort->Events = {TEvent::evRxChar};
    DialComPort->FlowControl.ControlDtr = TDtrFlowControl::dtrEnable;
    DialComPort->FlowControl.ControlRts = TRtsFlowControl::rtsEnable;
    DialComPort->OnRxChar = [this](TComPort*, uint32_t) { Advance(); };

    DialTimer = new QTimer(this);
    DialTimer->setObjectName(QStringLiteral("DialTimer"));
    connect(DialTimer, &QTimer::timeout, this, &TDialForm::DialTimerTimer);
    DialTimer->start(kTickMs);
}

QString TDialForm::Caption() const
{
    return ReadString(dialtext::Caption);
}

void TDialForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        place_.Shown(*this);
        FormShow();
    }
}

void TDialForm::FormShow()
{
    const TModemNumber number = ReadModemNumber();
    DialEdit->setText(number.Number);
    SetLanguageTree(this);
    // A number the settings file holds longer than a setting can is not
    // offered cut: the window says which key, and the file keeps it.
    if (!number.Whole)
        ShowMessageBox(ReadString(dialtext::SettingTooLong)
                           .arg(QLatin1String(kModemNumberKey), QLatin1String(kModemSection))
                           .arg(IniFile::kMaxValue),
                       Caption(), MessageStyle::Ok | MessageStyle::IconWarning);
    DialComPort->Port = TPortType(Host().CommPC - 1);
    try {
        DialComPort->OpenPort();
        DialComPort->ClosePort();
    } catch (const EComPort& e) {
        ShowMessageBox(e.Message(), Caption(), MessageStyle::Ok | MessageStyle::IconError);
    }
}

void TDialForm::DialTimerTimer()
{
    if (Ticks > 0)
        --Ticks;
    Advance();
}

void TDialForm::DialButtonCloseClick()
{
    if (running_) {
        CancelSequence();
        return;
    }
    close();
}

// While one of the sequence's boxes is up the cancel waits for the box: the
// sequence stops at its next step.
void TDialForm::CancelSequence()
{
    if (!running_)
        return;
    Abort = true;
    Advance();
}

// Escape is the Close button's key: it cancels a running sequence, and
// closes the window when none runs.
void TDialForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        DialButtonCloseClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDialForm::WaitForSequence()
{
    if (!running_ || advancing_)
        return;
    QEventLoop loop;
    connect(this, &TDialForm::SequenceEnded, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
}

// A close while a dial runs cancels it first; a hang-up runs to its end
// first (its lines go into the call's project, which the project's close
// still has open); a close while one of its message boxes is up waits for
// the box.
void TDialForm::closeEvent(QCloseEvent* event)
{
    if (advancing_) {
        event->ignore();
        return;
    }
    if (hangingUp_)
        WaitForSequence();
    CancelSequence();
    SavePlacement();
    closed_ = true;
    DialerClosed(this);
    event->accept();
}

void TDialForm::ApplyPlacement()
{
    const IniFile ini(userFile(QStringLiteral("QLN.INI")));
    if (ini.keyExists(kPlacementSection, QStringLiteral("Left")))
        place_.Restore(*this, QPoint(ini.readInteger(kPlacementSection, QStringLiteral("Left"), x()),
                                     ini.readInteger(kPlacementSection, QStringLiteral("Top"), y())));
}

// The place the user left: a window only put on screen keeps its stored
// place.
void TDialForm::SavePlacement() const
{
    const std::optional<QPoint> place = place_.PlaceToKeep(*this);
    if (!place)
        return;
    IniFile ini(userFile(QStringLiteral("QLN.INI")), FileSync::Unsynced);
    ini.writeInteger(kPlacementSection, QStringLiteral("Left"), place->x());
    ini.writeInteger(kPlacementSection, QStringLiteral("Top"), place->y());
}
