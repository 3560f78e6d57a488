/*
 * Builds the manual page of an axis from a spec and turns its clicks and edits into motion
 * commands for the frame's host. Command buttons go through RunCommand, which checks the fields,
 * locks the buttons and runs a handler that ends in Send. Jog buttons and percentage edits only
 * raise flags, and JogTick later sends what they ask for, so the two paths meet again at Send.
 * ReadKeys fills the controls from the project file and then drops the raised flags, while Keys
 * returns the controls' values in the same key names.
 */
#include "cards/ManualPage.h"

#include "cards/CardFrame.h"
#include "model/dialogs/TypedNumber.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace cards {

namespace {

// Text numbers handed to named() and ReadString(). A suffix 4 or 6 marks a label with its own
// number in the four-mode and the six-mode form, such as the speed label with 114 and 198.
enum : int {
    kStateText = 107, kRazText = 110, kCommandsText = 113, kMoveGroupText = 117, kInfiniText = 120,
    kStartText = 121, kStopText = 122, kConsigneText = 143, kForceText = 125, kHelpText = 3,
    kPositionText = 108, kSpeedText4 = 114, kAccText4 = 115, kDecText4 = 116,
    kP1Text = 193, kP2Text = 194, kTempoText = 195, kAccText6 = 196, kDecText6 = 197, kSpeedText6 = 198,
    kAbsoluteText = 199, kRelativeText = 200, kOutputsText = 136,
};
// A number a field refused: %1 the text, %2 the field's name, %3 and %4 its range.
constexpr uint16_t kNumberNotTakenText = 4500;

// A press or a changed percentage waits for the next tick, so it can reach the host about this
// much later.
constexpr int kJogInterval = 100;   // ms
// Both ends count as valid: Force accepts -10 and 10, and StepConsigne refuses to step outward
// from them.
constexpr double kConsigneLimit = 10;

QString infini(const char* sign)
{
    QString text = ReadString(kInfiniText);
    // Without a text for this number the built-in word is used, so the mode boxes always get a
    // caption after their sign: infini("+ ") then gives "+ Infini".
    if (text.isEmpty())
        text = QStringLiteral("Infini");
    return QString::fromLatin1(sign) + text;
}

} // namespace

// Plain addition picks the letter, so slot 3 gives "SLOT D" and slots 0 to 25 stay within A to Z.
// Settings are looked up under this exact text, so another format would no longer find the ones
// already saved.
QString ManualSection(uint8_t slot) { return QStringLiteral("SLOT ") + QChar(u'A' + slot); }

// The spec is copied, but the frame is held by reference and must outlive the page. The profile
// callback may be empty; its callers then use a profile of zeros.
TManualPage::TManualPage(TCardFrame& frame, const TManualSpec& spec, std::function<TMotionProfile()> profile)
    : frame_(frame), spec_(spec), profile_(std::move(profile))
{
    setObjectName(spec_.sixModes ? QStringLiteral("NewServoManualPage") : QStringLiteral("ManualPage"));
    // The widgets must exist before the first tick, which reads the three spin boxes without
    // testing for null.
    Build();
    jogTimer_ = new QTimer(this);
    jogTimer_->setObjectName(spec_.sixModes ? QStringLiteral("NewServoTimerJog") : QStringLiteral("TimerJog"));
    jogTimer_->setInterval(kJogInterval);
    connect(jogTimer_, &QTimer::timeout, this, &TManualPage::JogTick);
    jogTimer_->start();
}

// Lays out the page: state, loop, set-point and one optional group go down the left column, and
// the commands fill the right one over three rows. Parts the spec leaves out keep null pointers,
// so code outside this method has to test them or the spec first.
void TManualPage::Build()
{
    const bool six = spec_.sixModes;
    auto* grid = new QGridLayout(this);
    stateGroup_ = named(new QGroupBox(QStringLiteral(" Etat ")), six ? "NewServoGroupBoxState" : "StateGroupBox", kStateText);
    stateGrid_ = new QGridLayout(stateGroup_);
    if (spec_.raz) {
        raz_ = named(new QPushButton(QStringLiteral("Raz")), six ? "NewServoBitBtnRaz" : "RazButton", kRazText);
        stateGrid_->addWidget(raz_, 20, 0);   // below whatever status the dialog puts above
        connect(raz_, &QPushButton::clicked, this, [this] {
            RunCommand([this] { Send(TMotion::ResetPosition, TMotionArgs{frame_.Slot()}); });
        });
        // RunCommand and SetLive walk this list to lock and unlock the buttons. A new command
        // button that is not appended stays clickable while a command runs.
        commandButtons_.append(raz_);
    }
    grid->addWidget(stateGroup_, 0, 0);
    grid->addWidget(BuildCommands(), 0, 1, 3, 1);
    grid->addWidget(BuildLoop(), 1, 0);
    if (spec_.force)
        grid->addWidget(BuildConsigne(), 2, 0);
    if (spec_.homeButton) {
        auto* group = named(new QGroupBox(QStringLiteral(" Home ")), "HomeGroupBox");
        auto* g = new QHBoxLayout(group);
        home_ = named(new QPushButton(QStringLiteral("Home")), "HomeButton");
        homeState_ = named(new QCheckBox(QStringLiteral("Off")), "HomeState");
        ShowOnly(homeState_);
        g->addWidget(home_);
        g->addWidget(homeState_);
        connect(home_, &QPushButton::clicked, this, [this] { RunCommand([this] { Send(TMotion::MoveHome, {}); }); });
        commandButtons_.append(home_);
        grid->addWidget(group, 3, 0);
    }
    // This group takes the same grid cell as the Home group above, so a spec should ask for one of
    // the two at most.
    if (spec_.outputs) {
        auto* group = named(new QGroupBox(QStringLiteral("Sorties")), "NewServoGroupBoxSorties", kOutputsText);
        auto* g = new QHBoxLayout(group);
        enable_ = named(new QCheckBox(QStringLiteral("Enable")), "NewServoBitCheckBoxEnable");
        iLimit_ = named(new QCheckBox(QStringLiteral("ILimit")), "NewServoBitCheckBoxILimit");
        g->addWidget(enable_);
        g->addWidget(iLimit_);
        // Wires an output box to its command. The inversion callback is copied into the handlers
        // and asked at each click, so a change of the record's polarity takes effect without
        // rebuilding the page.
        auto output = [this](QCheckBox* box, TMotion command, const std::function<bool()>& invert) {
            connect(box, &QCheckBox::clicked, this, [this, box, command, invert] {
                RunCommand([this, box, command, invert] {
                    TMotionArgs a{frame_.ClassOrdinal()};
                    // The comparison flips the state when the inversion is on: a ticked box with
                    // inversion true sends false, an unticked one sends true. An empty callback
                    // counts as no inversion.
                    a.state = box->isChecked() != (invert && invert());
                    Send(command, a);
                });
            });
        };
        output(enable_, TMotion::EnableAxis, spec_.enableInvert);
        output(iLimit_, TMotion::LimitCurrent, spec_.iLimitInvert);
        grid->addWidget(group, 3, 0);
    }
    // Row 4 is empty and takes the spare height, which keeps the groups together at the top.
    grid->setRowStretch(4, 1);
}

// Builds the fields, the mode boxes and the Start, Stop and jog buttons. The two helpers below
// advance the shared row counter, so the order of their calls is the order on screen.
QWidget* TManualPage::BuildCommands()
{
    const bool six = spec_.sixModes;
    auto* group = named(new QGroupBox(six ? QStringLiteral(" Commandes ") : QStringLiteral(" Déplacement ")),
                        six ? "NewServoGroupBoxParameter" : "ParameterGroupBox", kCommandsText);
    auto* g = new QGridLayout(group);
    int row = 0;
    auto edit = [&](const char* label, const char* labelName, int tag, const char* name) {
        g->addWidget(named(new QLabel(QString::fromUtf8(label)), labelName, tag), row, 0);
        auto* e = named(new QLineEdit(QStringLiteral("0")), name);
        g->addWidget(e, row++, 1);
        return e;
    };
    // Adds a percentage field whose edits raise the given flag. The pointer is kept by the
    // connection, so it must point to a member of the page and not to a local variable.
    auto spin = [&](const char* label, const char* labelName, int tag, const char* name, int value, bool* pending) {
        g->addWidget(named(new QLabel(QString::fromUtf8(label)), labelName, tag), row, 0);
        // The field's name for the refusal message comes from the language text, and from the
        // built-in label when that gives nothing.
        QString fieldName = FieldNameOf(ReadString(uint16_t(tag)));
        if (fieldName.isEmpty())
            fieldName = FieldNameOf(QString::fromUtf8(label));
        auto* s = named(new TRangeSpinBox(nullptr, 0, 100, fieldName, ReadString(kNumberNotTakenText)), name);
        // The value is set before the connection is made, so the starting value raises no flag and
        // causes no command.
        s->setValue(value);
        connect(s, &QSpinBox::valueChanged, this, [pending] { *pending = true; });
        g->addWidget(s, row++, 1);
        return s;
    };
    if (six) {
        position1_ = edit("Position P1 :", "NewServoLabelMovePosition1", kP1Text, "NewServoEditMovePosition1");
        position2_ = edit("Position P2 :", "NewServoLabelMovePosition2", kP2Text, "NewServoEditMovePosition2");
        delay_ = edit("Tempo :", "NewServoLabelMoveTempo", kTempoText, "NewServoEditMoveTempo");
        acc_ = spin("Accélération % :", "NewServoLabelMoveAcc", kAccText6, "NewServoEditMoveAcc", 50, &accChangePending_);
        dec_ = spin("Décélération % :", "NewServoLabelMoveDec", kDecText6, "NewServoEditMoveDec", 50, &decChangePending_);
        speed_ = spin("Vitesse % :", "NewServoLabelMoveSpeed", kSpeedText6, "NewServoEditMoveSpeed", 10, &speedChangePending_);
    } else {
        position1_ = edit("Position", "MovePositionLabel", kPositionText, "MovePositionEdit");
        speed_ = spin("Vitesse", "MoveSpeedLabel", kSpeedText4, "MoveSpeedEdit", 10, &speedChangePending_);
        acc_ = spin("Accélération", "MoveAccLabel", kAccText4, "MoveAccEdit", 50, &accChangePending_);
        dec_ = spin("Décélération", "MoveDecLabel", kDecText4, "MoveDecEdit", 50, &decChangePending_);
    }

    // The modes: one choice among the boxes.
    QGridLayout* m = g;
    // Six modes continue in the group's own grid below the fields. Four modes get a nested group
    // with its own grid, so their rows start again at 0.
    int modeRow = row;
    if (!six) {
        auto* moveGroup = named(new QGroupBox(QStringLiteral(" Mouvement ")), "MoveGroupBox", kMoveGroupText);
        m = new QGridLayout(moveGroup);
        g->addWidget(moveGroup, row++, 0, 1, 2);
        modeRow = 0;
    }
    // Adds a mode box and registers it in modes_. Check boxes do not exclude each other by
    // themselves; SelectMode does it for the boxes in that list. It hangs on clicked, which Qt
    // emits for user action and not for setChecked, so changing the other boxes does not call it
    // again.
    auto mode = [&](const QString& caption, const char* name, int tag, int r, int c) {
        auto* box = named(new QCheckBox(caption), name, tag);
        m->addWidget(box, r, c);
        modes_.append(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { SelectMode(box); });
        return box;
    };
    if (six) {
        plusMode_ = mode(infini("+ "), "NewServoBitCheckBoxPlusInfiniMove", 0, modeRow, 0);
        minusMode_ = mode(infini("- "), "NewServoBitCheckBoxMoinsInfiniMove", 0, modeRow, 1);
        absoluteMode_ = mode(QStringLiteral("Absolu P1"), "NewServoBitCheckBoxAbsoluteMove", kAbsoluteText, modeRow + 1, 0);
        relativeMode_ = mode(QStringLiteral("Relatif P1"), "NewServoBitCheckBoxRelativeMove", kRelativeText, modeRow + 1, 1);
        cycleMode_ = mode(QStringLiteral("Cycle P1/2"), "NewServoBitCheckBoxCycleMove", 0, modeRow + 2, 0);
        homeMode_ = mode(QStringLiteral("Home"), "NewServoBitCheckBoxHomeMove", 0, modeRow + 2, 1);
        row = modeRow + 3;
    } else {
        absoluteMode_ = mode(QStringLiteral("Absolu"), "AbsoluteMove", 0, 0, 0);
        relativeMode_ = mode(QStringLiteral("Relatif"), "RelativeMove", 0, 0, 1);
        plusMode_ = mode(infini("+ "), "PlusInfiniMove", 0, 1, 0);
        minusMode_ = mode(infini("- "), "MoinsInfiniMove", 0, 1, 1);
    }
    plusMode_->setChecked(true);   // the design's choice, replaced by the keys' defaults

    start_ = named(new QPushButton(QStringLiteral("Start")), six ? "NewServoBitBtnStart" : "StartButton", kStartText);
    stop_ = named(new QPushButton(QStringLiteral("Stop")), six ? "NewServoBitBtnStop" : "StopButton", kStopText);
    jogPlus_ = named(new QPushButton(QStringLiteral("+")), six ? "NewServoBitBtnPlusInfini" : "PlusInfiniButton");
    jogMinus_ = named(new QPushButton(QStringLiteral("-")), six ? "NewServoBitBtnMoinsInfini" : "MoinsInfiniButton");
    QGridLayout* b = six ? g : m;
    // The first free row: after the three mode rows in the six-mode grid, or row 2 of the nested
    // grid, where the modes fill rows 0 and 1.
    const int buttonRow = six ? row : 2;
    b->addWidget(start_, buttonRow, 0);
    b->addWidget(stop_, buttonRow, 1);
    b->addWidget(jogPlus_, buttonRow + 1, 0);
    b->addWidget(jogMinus_, buttonRow + 1, 1);
    // The jog buttons stay out of the list because their enabled state follows the press and the
    // pending stop, which RunCommand would overwrite.
    commandButtons_.append({start_, stop_});
    connect(start_, &QPushButton::clicked, this, [this] { RunCommand([this] { Start(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] {
        RunCommand([this] { Send(TMotion::StopAxis, TMotionArgs{frame_.Slot()}); });
    });
    // Pressed and released are used instead of clicked because the axis is to move for as long as
    // the button is held.
    connect(jogPlus_, &QPushButton::pressed, this, [this] { JogDown(true); });
    connect(jogMinus_, &QPushButton::pressed, this, [this] { JogDown(false); });
    connect(jogPlus_, &QPushButton::released, this, &TManualPage::JogUp);
    connect(jogMinus_, &QPushButton::released, this, &TManualPage::JogUp);
    return group;
}

// The button names and texts come from the spec and not from the six-mode flag, so two dialogs of
// the same form can differ here. The check box only shows the loop state; the two buttons send the
// commands.
QWidget* TManualPage::BuildLoop()
{
    const bool six = spec_.sixModes;
    auto* group = named(new QGroupBox(QStringLiteral(" Asservissement ")), six ? "NewServoGroupBoxLoop" : "LoopGroupBox",
                        spec_.loopGroupText);
    auto* g = new QGridLayout(group);
    loopState_ = named(new QCheckBox, six ? "NewServoBitCheckBoxLoop" : "LoopState");
    ShowOnly(loopState_);
    loopOn_ = named(new QPushButton(QStringLiteral("Asservi")), spec_.loopOnName, spec_.loopOnText);
    loopOff_ = named(new QPushButton(QStringLiteral("Débrayé")), spec_.loopOffName, spec_.loopOffText);
    g->addWidget(loopState_, 0, 0, 1, 2);
    g->addWidget(loopOn_, 1, 0);
    g->addWidget(loopOff_, 1, 1);
    commandButtons_.append({loopOn_, loopOff_});
    connect(loopOn_, &QPushButton::clicked, this, [this] {
        RunCommand([this] { Send(TMotion::LoopAxis, TMotionArgs{frame_.ClassOrdinal()}); });
    });
    connect(loopOff_, &QPushButton::clicked, this, [this] {
        RunCommand([this] { Send(TMotion::UnloopAxis, TMotionArgs{frame_.ClassOrdinal()}); });
    });
    return group;
}

// The arrows only change the text in the edit, and nothing reaches the host until Force is
// clicked. That is why force_ alone joins the command buttons.
QWidget* TManualPage::BuildConsigne()
{
    const bool six = spec_.sixModes;
    auto* group = named(new QGroupBox(QStringLiteral(" Consigne ")), six ? "NewServoGroupBoxConsigne" : "ConsigneGroupBox",
                        kConsigneText);
    auto* g = new QGridLayout(group);
    consigne_ = named(new QLineEdit(QStringLiteral("0")), six ? "NewServoEditConsigne" : "ConsigneEdit");
    auto* spin = named(new QWidget, six ? "NewServoSpinButtonConsigne" : "ConsigneButton");
    auto* s = new QVBoxLayout(spin);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    auto* up = new QToolButton;
    up->setObjectName(spin->objectName() + QStringLiteral("Up"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setObjectName(spin->objectName() + QStringLiteral("Down"));
    down->setArrowType(Qt::DownArrow);
    s->addWidget(up);
    s->addWidget(down);
    force_ = named(new QPushButton(QStringLiteral("Force")), six ? "NewServoBitBtnForce" : "ForceButton", kForceText);
    g->addWidget(consigne_, 0, 0);
    g->addWidget(spin, 0, 1);
    g->addWidget(force_, 0, 2);
    commandButtons_.append(force_);
    connect(up, &QToolButton::clicked, this, [this] { StepConsigne(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepConsigne(-1); });
    connect(force_, &QPushButton::clicked, this, [this] { RunCommand([this] { Force(); }); });
    return group;
}

// ---------------------------------------------------------------------------
// The page check and the commands.

void TManualPage::CheckManualPage()
{
    // Every command takes the page's percentages: none is sent while a field
    // holds a number it refused.
    refusal_.clear();
    // On this path refusal_ stays empty, so RunCommand beeps but opens no message box of its own.
    if (RefuseHeldNumber(this, frame_.windowTitle()))
        throw EValid("Refused number");
    // A field refused is named, for RunCommand to say, then failed as the
    // page's check fails it.
    const auto fail = [this](QWidget* field, const QString& typed, bool whole, double low, double high, bool lowOpen,
                             const char* message) {
        // The text is stored before FailField is called, so it is ready for RunCommand whichever
        // way that call leaves.
        refusal_ = NotTakenText(typed, frame_.FieldCaption(field), whole, low, high, lowOpen);
        frame_.FailField(field, spec_.page, message);
    };
    const char* position = "Invalid position";
    // position2_ is null with four modes and is skipped. A position has no range of its own:
    // whatever parses as a number passes.
    for (QLineEdit* edit : {position1_, position2_})
        if (edit && !parseReal(TypedNumberText(edit->text())))
            fail(edit, edit->text(), false, -kAnyNumber, kAnyNumber, false, position);
    if (delay_) {
        const std::optional<long long> d = parseInteger(delay_->text());
        // The delay must be a whole number from 0 to 65535, both included: 65535 passes and 65536
        // is refused.
        if (!d || *d < 0 || *d > 65535)
            fail(delay_, delay_->text(), true, 0, 65535, false, "Invalid delay");
    }
    const std::pair<QSpinBox*, const char*> spins[] = {
        {speed_, "Invalid speed"}, {acc_, "Invalid acc"}, {dec_, "Invalid dec"}};
    for (const auto& [spin, message] : spins) {
        const std::optional<double> v = parseReal(spin->text());
        // Zero is refused although the spin boxes start at 0, so 1 is the lowest percentage a
        // command accepts. The true passed as lowOpen tells the message that the lower bound
        // itself is excluded.
        if (!v || *v <= 0)
            fail(spin, spin->text(), true, 0, spin->maximum(), true, message);
    }
}

// Wraps the handler of every button in commandButtons_ and of the two output boxes. The command
// runs inside this call, so the controls are locked until it returns.
void TManualPage::RunCommand(const std::function<void()>& command)
{
    try {
        CheckManualPage();
    } catch (const EValid&) {
        beep();
        // The text is empty when the check failed on a held number, and then the beep is all that
        // is added here.
        if (!refusal_.isEmpty())
            ShowMessageBox(refusal_, frame_.windowTitle(), MessageStyle::IconWarning);
        return;
    }
    // If the command lets events through while it runs, a second click must not start another
    // command inside the first.
    for (QAbstractButton* b : commandButtons_)
        b->setEnabled(false);
    // Both output boxes are created together in Build, so testing one of them covers both.
    if (enable_) {
        enable_->setEnabled(false);
        iLimit_->setEnabled(false);
    }
    command();
    for (QAbstractButton* b : commandButtons_)
        b->setEnabled(true);
    if (enable_) {
        enable_->setEnabled(true);
        iLimit_->setEnabled(true);
    }
}

// The single way out to the host; with no host the command is dropped silently. Callers choose the
// axis number: moves, stop and reset carry the frame's Slot(), while loop, outputs, force and the
// scaled settings carry ClassOrdinal(). The two must not be swapped when a command is added.
void TManualPage::Send(TMotion command, TMotionArgs args)
{
    THostContext* host = frame_.Host();
    if (!host)
        return;
    Motion(*host, command, args);
}

// Collects the page's fields into one argument set for Start and the jog.
TMotionArgs TManualPage::Percentages(uint8_t axis) const
{
    TMotionArgs a{axis};
    a.speed = speed_->value();
    a.acc = acc_->value();
    a.dec = dec_->value();
    // Text that does not parse counts as 0 here. Start has just had the page checked, but a jog
    // tick comes later than its check and reads whatever the field holds by then.
    a.position = parseReal(TypedNumberText(position1_->text())).value_or(0);
    // With four modes there is no second position and no delay, so those members keep the defaults
    // of TMotionArgs.
    if (position2_)
        a.position2 = parseReal(TypedNumberText(position2_->text())).value_or(0);
    if (delay_)
        a.delay = int32_t(leadingInteger(TypedNumberText(delay_->text())));
    return a;
}

// Sends the command of the ticked mode. The tests do not exclude each other; they rely on one box
// being ticked, which SelectMode ensures after a click. With no box ticked nothing is sent.
void TManualPage::Start()
{
    const uint8_t slot = frame_.Slot();
    TMotionArgs a = Percentages(slot);
    if (plusMode_->isChecked()) {
        a.direction = 1;
        Send(TMotion::MoveInfinite, a);
    }
    if (minusMode_->isChecked()) {
        a.direction = 0;
        Send(TMotion::MoveInfinite, a);
    }
    // The same argument set is reused, so a direction set by the infinite moves above must not
    // carry over into the moves below.
    a.direction = 0;
    if (absoluteMode_->isChecked())
        Send(TMotion::MoveAbsolute, a);
    if (relativeMode_->isChecked())
        Send(TMotion::MoveRelative, a);
    // The Home and Cycle boxes exist only with six modes, hence the null tests. Home takes just
    // the axis and none of the page's values.
    if (homeMode_ && homeMode_->isChecked())
        Send(TMotion::MoveHome, TMotionArgs{slot});
    if (cycleMode_ && cycleMode_->isChecked())
        Send(TMotion::MoveCycle, a);
}

void TManualPage::Force()
{
    const std::optional<double> v = parseReal(consigne_->text());
    // CheckManualPage does not look at the set-point, so its range is tested here: 10 is sent,
    // 10.5 is not.
    if (!v || *v < -kConsigneLimit || *v > kConsigneLimit)
        return;   // nothing is sent and nothing is said
    TMotionArgs a{frame_.ClassOrdinal()};
    a.output = spec_.forceOutput;
    a.value = *v;
    Send(TMotion::ForceOutput, a);
}

// Moves the set-point by 0.1 up or down. Text that is no number, or a value already at the limit
// in that direction, gives a beep and selects the text for retyping.
void TManualPage::StepConsigne(int direction)
{
    const std::optional<double> v = parseReal(consigne_->text());
    // Only the limit ahead is tested, so a typed 12 can still be stepped down but not up.
    const bool room = v && (direction > 0 ? *v < kConsigneLimit : *v > -kConsigneLimit);
    if (!room) {
        beep();
        consigne_->setFocus();
        consigne_->selectAll();
        return;
    }
    // Each step starts from the shown text and writes back one decimal, so binary rounding errors
    // do not add up: 0.2 becomes 0.3, and 9.9 becomes 10.0.
    consigne_->setText(formatFixed(*v + 0.1 * direction, 1));
}

void TManualPage::SelectMode(QCheckBox* box)
{
    // Clicking the box that is already ticked unticks it first, and this loop ticks it again, so a
    // click cannot leave the page without a mode.
    for (QCheckBox* m : modes_)
        TCardFrame::SetCheckedQuietly(m, m == box);
}

// ---------------------------------------------------------------------------
// The jog.

void TManualPage::JogDown(bool plus)
{
    // Unlike RunCommand, a refusal here does not show the stored text. When the check passes, the
    // opposite button is disabled so that one direction at a time can be asked for, and the move
    // itself waits for the next tick.
    try {
        CheckManualPage();
    } catch (const EValid&) {
        beep();
        return;
    }
    (plus ? jogMinus_ : jogPlus_)->setEnabled(false);
    (plus ? jogPlusPending_ : jogMinusPending_) = true;
}

void TManualPage::JogUp()
{
    try {
        CheckManualPage();
    } catch (const EValid&) {
        beep();
        return;
    }
    // Both buttons stay disabled until JogTick has sent the stop, so a new jog cannot be asked for
    // while the stop of the last one is still waiting.
    jogPlus_->setEnabled(false);
    jogMinus_->setEnabled(false);
    jogStopPending_ = true;
}

// Converts a default given in axis units into encoder points and weights it by the percentage.
// With a default of 20, 50 percent, a resolution of 4096 and 10 units per revolution, it is 20 *
// 50 * 4096 / (10 * 100) = 4096.
void TManualPage::SendScaled(TMotion command, double defaultValue, int percent)
{
    const TMotionProfile p = profile_ ? profile_() : TMotionProfile{};
    // In extended precision, then to the 6-byte real the command carries; a
    // value it cannot hold (no unit per revolution) is not sent.
    const long double scaled = (long double)defaultValue * percent * p.EncoderResolution /
                               ((long double)p.UnitPerRevolution * 100);
    const std::optional<double> value = roundToReal48(double(scaled));
    if (!value) {
        beep();
        return;
    }
    TMotionArgs a{frame_.ClassOrdinal()};
    a.value = *value;
    Send(command, a);
}

// Serves the raised flags in a fixed order, one command at a time. Serving the moves before the
// stop matters: a press and release within one period raise both flags, and the axis must end up
// stopped.
void TManualPage::JogTick()
{
    // The timer rests while the commands run, so a tick cannot start inside another one if a
    // command lets events through.
    jogTimer_->stop();
    // Becomes null if the page is destroyed during a command, which the code below tests before it
    // touches members again.
    const QPointer<TManualPage> self(this);
    auto serve = [&](bool& flag, const std::function<void()>& command) {
        // The page is tested first because the flag is one of its members.
        if (!self || !flag)
            return;
        TCardFrame::TBusyHold hold(frame_);
        // Cleared before the command runs, so a change made during the command raises the flag
        // again and is served at the next tick instead of being lost.
        flag = false;
        command();
    };
    const uint8_t slot = frame_.Slot();
    serve(jogPlusPending_, [&] {
        TMotionArgs a = Percentages(slot);
        a.direction = 1;
        Send(TMotion::MoveInfinite, a);
    });
    serve(jogMinusPending_, [&] { Send(TMotion::MoveInfinite, Percentages(slot)); });
    serve(jogStopPending_, [&] {
        Send(TMotion::StopAxis, TMotionArgs{slot});
        jogPlus_->setEnabled(true);
        jogMinus_->setEnabled(true);
    });
    const TMotionProfile p = profile_ ? profile_() : TMotionProfile{};
    // A field holding a refused number sends nothing: its value is not the
    // one it shows.
    auto percentage = [&](bool& flag, TRangeSpinBox* field, TMotion command, double defaultValue) {
        // The request is dropped and not kept for later: the percentage is sent only after the
        // field's value changes again.
        if (!field->Refusal().isEmpty())
            flag = false;
        // The field is read when the flag is served, so several edits within one period lead to
        // one command with the latest value.
        serve(flag, [&] { SendScaled(command, defaultValue, field->value()); });
    };
    percentage(speedChangePending_, speed_, TMotion::SetMoveSpeed, p.DefaultVelocity);
    percentage(accChangePending_, acc_, TMotion::SetMoveAcc, p.DefaultAcceleration);
    percentage(decChangePending_, dec_, TMotion::SetMoveDec, p.DefaultDeceleration);
    if (self)
        jogTimer_->start();
}

void TManualPage::ClearPending()
{
    jogPlusPending_ = jogMinusPending_ = jogStopPending_ = false;
    speedChangePending_ = accChangePending_ = decChangePending_ = false;
}

void TManualPage::SetLive(bool live)
{
    // The jog buttons are not in this list, so they are set separately below.
    for (QAbstractButton* b : commandButtons_)
        b->setEnabled(live);
    jogPlus_->setEnabled(live);
    jogMinus_->setEnabled(live);
}

// ---------------------------------------------------------------------------
// The project file's keys.

// The mode boxes' keys, in the order they are read and written.
QList<std::pair<QCheckBox*, QString>> TManualPage::ModeKeys() const
{
    QList<std::pair<QCheckBox*, QString>> keys = {{relativeMode_, QStringLiteral("Relative")},
                                                  {absoluteMode_, QStringLiteral("Absolute")},
                                                  {plusMode_, QStringLiteral("PlusInfini")},
                                                  {minusMode_, QStringLiteral("MoinsInfini")}};
    // These two boxes are null with four modes, and callers use each box in the list without a
    // test, so they are added only when they exist.
    if (spec_.sixModes)
        keys.append({{cycleMode_, QStringLiteral("Cycle")}, {homeMode_, QStringLiteral("Home")}});
    return keys;
}

QString TManualPage::Section() const { return ManualSection(frame_.Slot()); }

// Loads the slot's settings into the controls. A missing key gives its default: speed 10,
// acceleration and deceleration 50, positions and delay 0, and the Absolute mode. With no file
// only the modes are reset, to Absolute, and the other fields keep what they show.
void TManualPage::ReadKeys(const QString& projectFile)
{
    if (!projectFile.isEmpty() && QFileInfo::exists(projectFile)) {
        const IniFile ini(projectFile);
        const QString s = Section();
        speed_->setValue(ini.readInteger(s, QStringLiteral("Vel"), 10));
        acc_->setValue(ini.readInteger(s, QStringLiteral("Acc"), 50));
        dec_->setValue(ini.readInteger(s, QStringLiteral("Dec"), 50));
        if (spec_.sixModes) {
            position1_->setText(ini.readString(s, QStringLiteral("Position1"), QStringLiteral("0")));
            position2_->setText(ini.readString(s, QStringLiteral("Position2"), QStringLiteral("0")));
            delay_->setText(ini.readString(s, QStringLiteral("Delay"), QStringLiteral("0")));
        } else {
            position1_->setText(ini.readString(s, QStringLiteral("Position"), QStringLiteral("0")));
        }
        // Each box is read from its own key and SelectMode is not involved, so having a single
        // ticked mode depends on the keys that were written.
        for (const auto& [box, key] : ModeKeys())
                TCardFrame::SetCheckedQuietly(box, ini.readBool(s, key, box == absoluteMode_));
    } else {
        for (QCheckBox* m : modes_)
            TCardFrame::SetCheckedQuietly(m, m == absoluteMode_);
    }
    // Setting the spin boxes raised their flags as an edit would. Left standing, they would make
    // the next tick send speed, acceleration and deceleration although the user changed nothing.
    ClearPending();
}

QList<TCardFrame::TProjectKey> TManualPage::Keys() const
{
    // A percentage the field refused is not the user's: the file keeps its own.
    QList<TCardFrame::TProjectKey> keys;
    // A field with a refusal adds no key to the list, while the other percentages are still
    // returned.
    for (const auto& [key, field] : {std::pair{"Vel", speed_}, std::pair{"Acc", acc_}, std::pair{"Dec", dec_}})
        if (field->Refusal().isEmpty())
            keys.append({QLatin1String(key), QString::number(field->value())});
    if (spec_.sixModes)
        keys.append({{QStringLiteral("Position1"), IniFile::keptText(position1_->text())},
                     {QStringLiteral("Position2"), IniFile::keptText(position2_->text())},
                     {QStringLiteral("Delay"), IniFile::keptText(delay_->text())}});
    else
        keys.append({QStringLiteral("Position"), IniFile::keptText(position1_->text())});
    // Unticked modes are written as 0 and not left out. ReadKeys takes a missing Absolute key as
    // ticked, so omitting it would bring back Absolute beside the saved mode.
    for (const auto& [box, key] : ModeKeys())
        keys.append({key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    return keys;
}

} // namespace cards
