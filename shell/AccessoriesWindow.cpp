/*
 * Builds the accessories window and runs its traffic with the controller. The constructor creates
 * the controls, and the first show fills them from the host context and the PC's clock, then picks
 * the live or the offline look. A command button's click passes through RunRequests, which holds
 * the shared RessourcePrise flag while its requests run, and each Request sends one message
 * through the host's SendMessageToThread and waits for its result. The backlight takes no part in
 * that traffic: HandBack writes it into the card record of slot B. Closing is refused while a
 * command runs in debug mode, and otherwise hands the backlight back before the timer stops.
 */
#include "shell/AccessoriesWindow.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "shell/MainForm.h"
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Tags set on the window and six of its controls while they are built. OptionFormShow calls
// SetLanguage on these same seven objects by name, so a newly tagged control needs an entry in its
// list too.
enum : uint16_t {
    kTextCaption = 212,
    kTextClock = 213,
    kTextDate = 214,
    kTextHour = 215,
    kTextWrite = 216,
    kTextBackLight = 219,
    kTextRead = 220,
};
constexpr uint8_t kSlotB = 1;
constexpr uint16_t kRequestTimeOut = 10;
constexpr uint8_t kRequestRetry = 5;
// The taller window leaves 330 - 210 = 120 units below the clock and the watchdog. The backlight
// box takes 112 of them, the other 8 being the margin at the bottom.
constexpr int kHeightVesk640 = 330;
constexpr int kHeightOther = 210;
constexpr int kWatchDogPeriodMs = 200;
constexpr int kWidth = 420;
constexpr int kMargin = 8;
constexpr int kBackLightTop = kHeightOther;

// The two pictures of the watchdog state: 0 open (red), 1 closed (green).
QPixmap WatchDogPicture(int state)
{
    QPixmap picture(50, 30);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(state ? QColor(0, 160, 0) : QColor(200, 0, 0));
    painter.drawRoundedRect(QRectF(1, 1, 48, 28), 6, 6);
    painter.setPen(QPen(Qt::white, 3));
    // A closed contact is a level bar across the picture; an open one is a bar whose right end is
    // lifted from y 15 to y 6.
    if (state)
        painter.drawLine(10, 15, 40, 15);
    else
        painter.drawLine(10, 15, 34, 6);
    return picture;
}

void SetFieldColour(QSpinBox* field, const char* colour)
{
    // Qt's type selector also matches subclasses, so the rule reaches TArrowSpinEdit. Each call
    // replaces the field's whole style sheet, which lets Manual and Normal switch colours without
    // leaving an old rule behind.
    field->setStyleSheet(QStringLiteral("QSpinBox { background: %1; }").arg(QLatin1String(colour)));
}

}   // namespace

// QDate wants year, month, day, the reverse of this function's order. 29, 2, 2023 gives false and
// 29, 2, 2024 true; year 0, which the year field allows, is refused because QDate has no such
// year.
bool IsRealDate(int day, int month, int year) { return QDate::isValid(year, month, day); }

TArrowSpinEdit::TArrowSpinEdit(const char* name, int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    setRange(minimum, maximum);
    // Just the inner line edit is read-only. Making the spin box itself read-only would stop its
    // arrows as well.
    lineEdit()->setReadOnly(true);
}

TOptionForm::TOptionForm(TMainForm& main) : QWidget(&main, Qt::Tool), main_(main)
{
    setObjectName(QStringLiteral("OptionForm"));
    // Closing deletes the window, so a pointer from Open must not be kept beyond that; Current
    // finds the window again while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setTag(this, kTextCaption);
    setWindowTitle(QStringLiteral("Accessoires"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(kWatchDogPeriodMs);
    connect(timer_, &QTimer::timeout, this, &TOptionForm::TimerTimer);
    // The three Build calls come before the layout below, which looks up two of the boxes by
    // object name and uses backLightBox_, set by BuildBackLight.
    BuildClock();
    BuildWatchDog();
    BuildBackLight();
    // The clock and the watchdog fill the window's first 210 units; the
    // backlight box lies below them, in sight only in the taller window of
    // the 640 terminal.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("OptionPanelTop"));
    auto* row = new QHBoxLayout(top);
    // The layout moves both boxes from the window into the top panel. findChild searches through
    // all levels, so OptionFormShow still finds them by name afterwards.
    row->addWidget(findChild<QGroupBox*>(QStringLiteral("OptionGroupBoxTime")));
    row->addWidget(findChild<QGroupBox*>(QStringLiteral("GroupBox1")));
    top->setGeometry(0, 0, kWidth, kBackLightTop);
    // The box starts at y 210, exactly where the lower window ends, and measures 420 - 16 = 404 by
    // 330 - 210 - 8 = 112.
    backLightBox_->setGeometry(kMargin, kBackLightTop, kWidth - 2 * kMargin, kHeightVesk640 - kBackLightTop - kMargin);
    setFixedWidth(kWidth);
}

void TOptionForm::BuildClock()
{
    auto* box = new QGroupBox(QStringLiteral(" Horloge "), this);
    box->setObjectName(QStringLiteral("OptionGroupBoxTime"));
    setTag(box, kTextClock);
    // The day may stand at 0 and at 31 in any month, as the ranges of the fields know nothing of
    // each other. OptionBitBtnWriteClick checks the whole date before sending it.
    day_ = new TArrowSpinEdit("OptionSpinEditDay", 0, 31, box);
    month_ = new TArrowSpinEdit("OptionSpinEditMonth", 1, 12, box);
    year_ = new TArrowSpinEdit("OptionSpinEditYear", 0, 3000, box);
    hour_ = new TArrowSpinEdit("OptionSpinEditHour", 0, 23, box);
    minute_ = new TArrowSpinEdit("OptionSpinEditMinute", 0, 59, box);
    second_ = new TArrowSpinEdit("OptionSpinEditSecond", 0, 59, box);
    auto* date = new QLabel(QStringLiteral("Date"), box);
    date->setObjectName(QStringLiteral("OptionLabelDate"));
    setTag(date, kTextDate);
    auto* hour = new QLabel(QStringLiteral("Heure"), box);
    hour->setObjectName(QStringLiteral("OptionLabelHour"));
    setTag(hour, kTextHour);
    write_ = new QPushButton(QStringLiteral("Ecriture"), box);
    write_->setObjectName(QStringLiteral("OptionBitBtnWrite"));
    setTag(write_, kTextWrite);
    read_ = new QPushButton(QStringLiteral("Lecture"), box);
    read_->setObjectName(QStringLiteral("OptionBitBtnRead"));
    setTag(read_, kTextRead);
    auto* grid = new QGridLayout(box);
    grid->addWidget(date, 0, 0);
    grid->addWidget(day_, 0, 1);
    grid->addWidget(month_, 0, 3);
    grid->addWidget(year_, 0, 5);
    grid->addWidget(hour, 1, 0);
    grid->addWidget(hour_, 1, 1);
    const char* points[] = {"OptionLabelPoint1", "OptionLabelPoint2"};
    for (int i = 0; i < 2; ++i) {
        auto* point = new QLabel(QStringLiteral(":"), box);
        point->setObjectName(QLatin1String(points[i]));
        // The colons go to columns 2 and 4, between the hour in column 1, the minute in 3 and the
        // second in 5.
        grid->addWidget(point, 1, 2 + 2 * i);
    }
    grid->addWidget(minute_, 1, 3);
    grid->addWidget(second_, 1, 5);
    grid->addWidget(read_, 2, 1, 1, 2);
    grid->addWidget(write_, 2, 3, 1, 3);
    connect(read_, &QPushButton::clicked, this, &TOptionForm::OptionBitBtnReadClick);
    connect(write_, &QPushButton::clicked, this, &TOptionForm::OptionBitBtnWriteClick);
    read_->setFocus();
}

void TOptionForm::BuildWatchDog()
{
    auto* box = new QGroupBox(QStringLiteral(" Chien de garde "), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    // The label stays empty until the first timer tick, since TimerTimer is what gives it a
    // picture.
    image_ = new QLabel(box);
    image_->setObjectName(QStringLiteral("OptionImage"));
    image_->setFixedSize(50, 30);
    open_ = new QPushButton(QStringLiteral("Ouvre"), box);
    open_->setObjectName(QStringLiteral("OptionBitBtnOpen"));
    close_ = new QPushButton(QStringLiteral("Ferme"), box);
    close_->setObjectName(QStringLiteral("OptionBitBtnClose"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(image_, 0, Qt::AlignHCenter);
    column->addWidget(open_);
    column->addWidget(close_);
    connect(open_, &QPushButton::clicked, this, &TOptionForm::OptionBitBtnOpenClick);
    connect(close_, &QPushButton::clicked, this, &TOptionForm::OptionBitBtnCloseClick);
}

void TOptionForm::BuildBackLight()
{
    auto* box = new QGroupBox(QStringLiteral(" Rétro-éclairage "), this);
    box->setObjectName(QStringLiteral("OptionGroupBoxWatchDog"));
    setTag(box, kTextBackLight);
    backLightBox_ = box;
    // The choices lie in a panel of their own: the box's translation names
    // its own radio buttons, and these keep their fixed captions.
    auto* choices = new QWidget(box);
    choices->setObjectName(QStringLiteral("OptionPanelBackLight"));
    (new QVBoxLayout(box))->addWidget(choices);
    on_ = new QRadioButton(QStringLiteral("Allumé"), choices);
    on_->setObjectName(QStringLiteral("OptionRadioButtonOn"));
    automatic_ = new QRadioButton(QStringLiteral("Veille automatique"), choices);
    automatic_->setObjectName(QStringLiteral("OptionRadioButtonAuto"));
    // This is the state OptionFormShow counts on: it checks another button for a stored 0 or 1,
    // and for other values merely sets the minutes.
    automatic_->setChecked(true);
    // The minutes start at 2 because 0 and 1 already mean off and on in the same stored number.
    // The upper end, 60000, still fits the record's 16 bits.
    auto_ = new TArrowSpinEdit("OptionSpinEditAuto", 2, 60000, choices);
    auto_->setValue(20);
    auto* minutes = new QLabel(QStringLiteral("min"), choices);
    minutes->setObjectName(QStringLiteral("Label1"));
    off_ = new QRadioButton(QStringLiteral("Eteint"), choices);
    off_->setObjectName(QStringLiteral("OptionRadioButtonOff"));
    auto* grid = new QGridLayout(choices);
    grid->addWidget(on_, 0, 0);
    grid->addWidget(automatic_, 1, 0);
    grid->addWidget(auto_, 1, 1);
    grid->addWidget(minutes, 1, 2);
    grid->addWidget(off_, 2, 0);
    // The clicked signal comes from the user's clicks, not from setChecked, so code that checks a
    // button has to show or hide the minutes itself, as OptionFormShow does.
    connect(on_, &QRadioButton::clicked, auto_, &QWidget::hide);
    connect(off_, &QRadioButton::clicked, auto_, &QWidget::hide);
    connect(automatic_, &QRadioButton::clicked, auto_, &QWidget::show);
}

TOptionForm* TOptionForm::Current(TMainForm& main)
{
    // A closed window is hidden at once but deleted later by the event loop, so it can still be
    // among the children. The test for visibility keeps Open from bringing back a window about to
    // vanish.
    for (TOptionForm* form : main.findChildren<TOptionForm*>(QStringLiteral("OptionForm")))
        if (form->isVisible())
            return form;
    return nullptr;
}

TOptionForm* TOptionForm::Open(TMainForm& main)
{
    TOptionForm* form = Current(main);
    if (!form)
        form = new TOptionForm(main);
    // For a new window this leads through showEvent to OptionFormShow, which fills the fields. A
    // window already open keeps what its fields hold.
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// The record of slot B is the backlight's only when it is an 8-output card.
bool TOptionForm::BackLightKept() const
{
    const TCardList* cards = main_.HostContext().CardList;
    return cards && cards->List[kSlotB].Model == TModel::KXFCard;
}

void TOptionForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can get several show events in its life. Filling the fields again would overwrite
    // the user's backlight choice and the clock values, so this happens on the first one alone.
    if (!shownOnce_) {
        shownOnce_ = true;
        OptionFormShow();
    }
}

void TOptionForm::OptionFormShow()
{
    THostContext& host = main_.HostContext();
    backLightBox_->setEnabled(BackLightKept());
    if (BackLightKept()) {
        const uint16_t value = host.CardList->List[kSlotB].KXF.BackLight;
        if (value == 1 || value == 0) {
            (value == 1 ? on_ : off_)->setChecked(true);
            auto_->hide();
        } else {
            // setValue cuts to the field's range: a stored 30 shows as 30, a stored 65000 as
            // 60000.
            auto_->setValue(value);
        }
        // Taken from the controls, not from the record, and after they are set, so that it holds
        // the cut value which HandBack compares with.
        shownBackLight_ = ChosenBackLight();
    }
    setFixedHeight(host.CompilerOptions.Vesk == TVesk::Vesk640 ? kHeightVesk640 : kHeightOther);
    // Centred on the main window, now that its height is known.
    move(main_.frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    SetLanguage(this);
    for (QObject* control : std::initializer_list<QObject*>{findChild<QGroupBox*>(QStringLiteral("OptionGroupBoxTime")),
                                                            findChild<QLabel*>(QStringLiteral("OptionLabelDate")),
                                                            findChild<QLabel*>(QStringLiteral("OptionLabelHour")),
                                                            read_, write_, backLightBox_})
        SetLanguage(control);
    // The clock is read once for all six fields, so date and time belong to the same instant even
    // at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    day_->setValue(now.date().day());
    month_->setValue(now.date().month());
    year_->setValue(now.date().year());
    hour_->setValue(now.time().hour());
    minute_->setValue(now.time().minute());
    second_->setValue(now.time().second());
    host.OptionOpened = true;
    // Debug mode may already be on when the window opens, so the look is chosen here from its
    // present state.
    if (host.DebugMode)
        Manual();
    else
        Normal();
}

void TOptionForm::Manual()
{
    read_->setEnabled(true);
    write_->setEnabled(true);
    for (QSpinBox* field : {day_, month_, year_, hour_, minute_, second_})
        SetFieldColour(field, "lime");
    // The first picture comes one period later, after 200 ms.
    timer_->start();
}

void TOptionForm::Normal()
{
    // The last watchdog picture stays in sight. Open and Close remain enabled, but RunRequests
    // answers them with a beep outside debug mode.
    timer_->stop();
    read_->setEnabled(false);
    write_->setEnabled(false);
    for (QSpinBox* field : {day_, month_, year_, hour_, minute_, second_})
        SetFieldColour(field, "white");
}

bool TOptionForm::TimerActive() const { return timer_->isActive(); }

void TOptionForm::TimerTimer()
{
    // The status is read inside the callback and taken out as a plain bool, so the drawing happens
    // after withTvkData has returned.
    const bool closed = main_.HostContext().withTvkData([](TTvkData& d) { return d.TvkStatus.WatchDog; });
    watchDogShown_ = closed ? 1 : 0;
    image_->setPixmap(WatchDogPicture(watchDogShown_));
    image_->repaint();
}

bool TOptionForm::Request(tMessagePC code, const std::function<void(tInfoDuPC&)>& fill, tInfoVersPC& reply)
{
    THostContext& host = main_.HostContext();
    if (!host.SendMessageToThread)
        return false;
    tInfoDuPC request;
    request.typeMessage = code;
    // Messages without data pass an empty function, and calling an empty std::function would
    // throw.
    if (fill)
        fill(request);
    // The length is worked out from the request itself, so it comes after the type and the fields
    // are set.
    request.longueur = uint16_t(requestLength(request));
    // A result of 0 counts as success; callers use the reply's fields only then.
    return host.SendMessageToThread(&request, &reply, kRequestTimeOut, kRequestRetry) == 0;
}

bool TOptionForm::RunRequests(std::initializer_list<QPushButton*> disabled, const std::function<void()>& requests)
{
    THostContext& host = main_.HostContext();
    if (!host.DebugMode || host.RessourcePrise) {
        beep();
        return false;
    }
    // The flag is taken before the first request and given back after the last, so a group such as
    // time and date runs as one unit. A return added in between would leave the line taken.
    host.RessourcePrise = true;
    // The list must include the Read button, as FormCloseQuery takes its disabled state in debug
    // mode as the sign of a command under way.
    for (QPushButton* button : disabled)
        button->setEnabled(false);
    requests();
    for (QPushButton* button : disabled)
        button->setEnabled(true);
    host.RessourcePrise = false;
    return true;
}

void TOptionForm::OptionBitBtnReadClick()
{
    RunRequests({read_, write_}, [this] {
        tInfoVersPC reply;
        // Time and date are separate requests: if one fails, its three fields keep their values
        // and the other is still tried.
        if (Request(tMessagePC::msgGetTime, {}, reply)) {
            hour_->setValue(reply.heure);
            minute_->setValue(reply.minute);
            second_->setValue(reply.seconde);
        }
        if (Request(tMessagePC::msgGetDate, {}, reply)) {
            day_->setValue(reply.jour);
            month_->setValue(reply.mois);
            year_->setValue(reply.annee);
        }
    });
}

void TOptionForm::OptionBitBtnWriteClick()
{
    // An impossible date would set the controller's calendar wrong.
    if (!IsRealDate(day_->value(), month_->value(), year_->value())) {
        beep();
        return;
    }
    RunRequests({read_, write_}, [this] {
        tInfoVersPC reply;
        // The time goes first and the date follows whatever the outcome. The field values are read
        // when each request is filled, just before it is sent.
        Request(
            tMessagePC::msgSetTime,
            [this](tInfoDuPC& r) {
                r.heure = uint16_t(hour_->value());
                r.minute = uint16_t(minute_->value());
                r.seconde = uint16_t(second_->value());
            },
            reply);
        Request(
            tMessagePC::msgSetDate,
            [this](tInfoDuPC& r) {
                r.jour = uint16_t(day_->value());
                r.mois = uint16_t(month_->value());
                r.annee = uint16_t(year_->value());
            },
            reply);
    });
}

void TOptionForm::OptionBitBtnOpenClick()
{
    RunRequests({read_, write_, open_, close_}, [this] {
        tInfoVersPC reply;
        // The picture is not touched here; it follows the reported status at a later timer tick.
        Request(tMessagePC::msgResetCN_OK, {}, reply);
    });
}

void TOptionForm::OptionBitBtnCloseClick()
{
    RunRequests({read_, write_, open_, close_}, [this] {
        tInfoVersPC reply;
        Request(tMessagePC::msgSetCN_OK, {}, reply);
    });
}

uint16_t TOptionForm::ChosenBackLight() const
{
    // The three meanings share one number without clashing: on gives 1, off gives 0, and the
    // minutes field cannot go below 2.
    return on_->isChecked() ? 1 : off_->isChecked() ? 0 : uint16_t(auto_->value());
}

bool TOptionForm::FormCloseQuery() const { return !main_.HostContext().DebugMode || read_->isEnabled(); }

void TOptionForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        // Ignoring the event keeps the window open with its timer running and nothing handed back.
        event->ignore();
        return;
    }
    OptionFormClose();
    event->accept();
}

// Only a choice the user changed is stored: a stored value beyond the
// field's range is shown cut to it, and looking must not store the cut.
void TOptionForm::HandBack()
{
    THostContext& host = main_.HostContext();
    const uint16_t value = ChosenBackLight();
    // Before the first show the controls hold their built-in 20 minutes while shownBackLight_ is
    // 0, which would pass for a change; shownOnce_ rules that out. A stored 65000 shown as 60000
    // and left alone equals shownBackLight_ and stays 65000.
    if (!shownOnce_ || !BackLightKept() || value == shownBackLight_)
        return;
    uint16_t& stored = host.CardList->List[kSlotB].KXF.BackLight;
    // The project is marked modified only when the record really gets another value.
    if (value != stored) {
        stored = value;
        host.CardList->Modified = true;
    }
    // The stored choice becomes the new reference, so a second call, such as the one at closing,
    // finds no change.
    shownBackLight_ = value;
}

void TOptionForm::OptionFormClose()
{
    THostContext& host = main_.HostContext();
    HandBack();
    host.OptionOpened = false;
    // The window object outlives its closing for a moment, so the timer is stopped here and not
    // left to the destructor.
    timer_->stop();
}
