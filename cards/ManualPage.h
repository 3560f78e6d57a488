#pragma once
// The manual page of the axis dialogs: one component in two forms.
// - Six modes (new-series servo, stepper): positions P1 and P2 and a delay,
//   the modes "+ Infini", "- Infini", "Absolu P1", "Relatif P1", "Cycle P1/2"
//   and "Home", controls named as the new series names them (NewServo...).
// - Four modes (first-series servo, SSI servo): one position, the modes
//   Absolu, Relatif, "+ Infini", "- Infini", controls named as the first
//   series names them (MovePositionEdit, StartButton ...).
// Around the modes: the speed, acceleration and deceleration percentages
// (spin edits 0..100), Start and Stop, the "+" and "-" jog buttons, the loop
// buttons, and per dialog a Raz button, the set-point group with its stepper
// and Force, a Home button, or the Enable and ILimit outputs.
//
// Every command first checks the page (the failing field's page shown, a beep,
// the field focused and selected) and on a refusal beeps once more, says why
// the field's number is refused, and calls nothing. The jog buttons and the percentage changes only raise pending
// flags; a 100 ms timer, running for the page's whole life, serves them in the
// order plus, minus, stop, speed, acceleration, deceleration, each command
// with the dialog's Busy held and then given back as it was (so a tick inside
// a field's edit or a live write does not end it). The speed, acceleration
// and deceleration commands get the record's default value converted from
// axis units into encoder points and weighted by the percentage, rounded to
// the 6-byte real.
//
// The page's settings live in the project file, section "SLOT " + the slot's
// letter: read before the record is loaded (the flags their changes raise are
// cleared afterwards), written when the dialog hides. Without a project file
// the defaults stand and nothing is written.
#include "cards/CardFrame.h"
#include "cards/Commands.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TRangeSpinBox;
class QTimer;

namespace cards {

class TCardFrame;

// The record values the scaled commands read, at the moment of the tick.
struct TMotionProfile {
    double DefaultVelocity = 0;
    double DefaultAcceleration = 0;
    double DefaultDeceleration = 0;
    double EncoderResolution = 0;
    double UnitPerRevolution = 0;
};

struct TManualSpec {
    bool sixModes = true;        // else four modes and the first series' names
    int page = 7;                // the notebook page of the manual page
    bool raz = true;             // a Raz button in the status group
    bool force = true;           // the set-point group
    uint8_t forceOutput = 1;     // ForceOutput's first argument
    bool homeButton = false;     // first series: Home button and home state
    bool outputs = false;        // stepper: Enable and ILimit boxes
    // The loop group: its text, the loop buttons' names and texts.
    int loopGroupText = 123;
    const char* loopOnName = "NewServoBitBtnLoop";
    int loopOnText = 112;
    const char* loopOffName = "NewServoBitBtnUnloop";
    int loopOffText = 111;
    // The Enable and ILimit inversions of the record (stepper).
    std::function<bool()> enableInvert, iLimitInvert;
};

class TManualPage : public QWidget {
    Q_OBJECT
public:
    TManualPage(TCardFrame& frame, const TManualSpec& spec, std::function<TMotionProfile()> profile);

    // The status group: the dialog puts its status controls in its grid.
    QGroupBox* StateGroup() const { return stateGroup_; }
    QGridLayout* StateGrid() const { return stateGrid_; }
    // The loop state box (in the loop group) and, first series, the home state.
    QCheckBox* LoopState() const { return loopState_; }
    QCheckBox* HomeState() const { return homeState_; }
    // Stepper outputs: they also show the status bits.
    QCheckBox* EnableBox() const { return enable_; }
    QCheckBox* ILimitBox() const { return iLimit_; }
    // The set-point edit (coloured with the live look).
    QLineEdit* ConsigneEdit() const { return consigne_; }

    // The project file's keys of the slot into the controls, then the
    // pending flags cleared; and the keys the controls show, as written.
    void ReadKeys(const QString& projectFile);
    QList<TCardFrame::TProjectKey> Keys() const;
    // The command buttons and the jog buttons, enabled only live.
    void SetLive(bool live);
    // The pending flags (tests).
    void ClearPending();
    QTimer* JogTimer() const { return jogTimer_; }
    // One tick of the jog timer, as the timer runs it.
    void JogTick();

private:
    struct TModeBox {
        QCheckBox* box;
        const char* key;
    };
    void Build();
    QWidget* BuildCommands();
    QWidget* BuildLoop();
    QWidget* BuildConsigne();
    void CheckManualPage();
    // A command handler: the page checked (a refusal beeps once more, says in
    // a box why a typed number is refused, and ends it), the command buttons
    // disabled around the command.
    void RunCommand(const std::function<void()>& command);
    void Send(TMotion command, TMotionArgs args);
    TMotionArgs Percentages(uint8_t axis) const;
    void Start();
    void StepConsigne(int direction);
    void Force();
    void JogDown(bool plus);
    void JogUp();
    void SelectMode(QCheckBox* box);
    void SendScaled(TMotion command, double defaultValue, int percent);
    QString Section() const;
    QList<std::pair<QCheckBox*, QString>> ModeKeys() const;

    TCardFrame& frame_;
    TManualSpec spec_;
    QString refusal_;   // why the last page check refused a typed number
    std::function<TMotionProfile()> profile_;
    QGroupBox* stateGroup_ = nullptr;
    QGridLayout* stateGrid_ = nullptr;
    QLineEdit* position1_ = nullptr;
    QLineEdit* position2_ = nullptr;
    QLineEdit* delay_ = nullptr;
    TRangeSpinBox* speed_ = nullptr;
    TRangeSpinBox* acc_ = nullptr;
    TRangeSpinBox* dec_ = nullptr;
    QCheckBox* plusMode_ = nullptr;
    QCheckBox* minusMode_ = nullptr;
    QCheckBox* absoluteMode_ = nullptr;
    QCheckBox* relativeMode_ = nullptr;
    QCheckBox* cycleMode_ = nullptr;
    QCheckBox* homeMode_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* jogPlus_ = nullptr;
    QPushButton* jogMinus_ = nullptr;
    QPushButton* raz_ = nullptr;
    QPushButton* loopOn_ = nullptr;
    QPushButton* loopOff_ = nullptr;
    QPushButton* force_ = nullptr;
    QPushButton* home_ = nullptr;
    QLineEdit* consigne_ = nullptr;
    QCheckBox* loopState_ = nullptr;
    QCheckBox* homeState_ = nullptr;
    QCheckBox* enable_ = nullptr;
    QCheckBox* iLimit_ = nullptr;
    QList<QCheckBox*> modes_;
    QList<QAbstractButton*> commandButtons_;
    QTimer* jogTimer_ = nullptr;
    bool jogPlusPending_ = false, jogMinusPending_ = false, jogStopPending_ = false;
    bool speedChangePending_ = false, accChangePending_ = false, decChangePending_ = false;
};

// The section of a slot's manual settings: "SLOT A" for slot 0.
QString ManualSection(uint8_t slot);

} // namespace cards
