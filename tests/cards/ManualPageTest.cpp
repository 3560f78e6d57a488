// The manual page of the axis dialogs, in a frame of its own, with a recording
// double in place of the motion commands: the scaled speed, the refusal of an
// invalid delay, a press and release of "+" inside one tick, the keys through
// the project file, and a tick inside a field's edit; then the page inside
// the stepper and SSI servo dialogs: their records scaled, the stepper's
// outputs through their inversions.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CardFrame.h"
#include "cards/ManualPage.h"
#include "cards/ServoDialog.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace cards;

namespace {

// A command with its arguments. The defaulted comparison covers each argument, so one EXPECT_EQ on
// the arguments also catches a value that should not have been set.
struct Call {
    TMotion command;
    TMotionArgs args;
    friend bool operator==(const Call&, const Call&) = default;
};

// Records the motion commands instead of the placeholder.
class RecordingMotion {
public:
    // SetMotionHandler returns the handler it replaces, which is kept for the destructor. The new
    // handler captures this, so the object must stay in place while it is installed. The tests
    // declare it before the frame: locals are destroyed in reverse order, so the frame goes first
    // and cannot call a recorder that is gone.
    RecordingMotion()
    {
        previous_ = SetMotionHandler([this](THostContext&, TMotion c, const TMotionArgs& a) { calls.push_back({c, a}); });
    }
    ~RecordingMotion() { SetMotionHandler(previous_); }
    std::vector<Call> calls;

private:
    TMotionHandler previous_;
};

// A frame that holds nothing but a notebook with the manual page.
class ManualFrame : public TCardFrame {
public:
    // The tab order matters: the field's page is index 0 and the manual page index 1, which is the
    // number both specs give in page. The page gets the profile through a function, so a test may
    // fill in profile after the frame is built and the next command scales with the new numbers.
    explicit ManualFrame(const TManualSpec& spec) : TCardFrame(frameSpec())
    {
        auto* layout = new QVBoxLayout(this);
        notebook_ = new QTabWidget(this);
        notebook_->setObjectName(QStringLiteral("Notebook"));
        auto* field = new QLineEdit(QStringLiteral("1"));
        field->setObjectName(QStringLiteral("FieldEdit"));
        notebook_->addTab(field, QStringLiteral("Axe"));
        page = new TManualPage(*this, spec, [this] { return profile; });
        notebook_->addTab(page, QStringLiteral("Manuel"));
        layout->addWidget(notebook_);
        // An ordinary field that takes 0 to 10 and is written as a byte, but is stored in no
        // record. It gives the tests an edit, and a live write, that run next to the manual page.
        BindField(field, TEditField{"FieldEdit", 0, 10, false, TWrite::Byte, 2, TStore::Nothing, TRefusal::BeepAndFocus,
                                    TFocus::Form, TFocus::Form, false});
    }
    void LoadFromCard() override {}
    void StoreToCard() override {}
    QList<TPrintLine> PrintLines() override { return {}; }
    QTabWidget* Notebook() const override { return notebook_; }

    TManualPage* page = nullptr;
    TMotionProfile profile;

private:
    // Static because it runs while the base class is still being constructed, before any member of
    // this class exists.
    static TFrameSpec frameSpec()
    {
        TFrameSpec s;
        s.placement = false;
        return s;
    }
    QTabWidget* notebook_ = nullptr;
};

// The page with six modes, whose controls have the NewServo names. Everything but the page index
// stays at the spec's defaults.
TManualSpec sixModes()
{
    TManualSpec s;
    s.page = 1;
    return s;
}

// The shorter page, with controls such as MoveSpeedEdit and StartButton, a single position and no
// delay. It also names two loop buttons.
TManualSpec fourModes()
{
    TManualSpec s;
    s.sixModes = false;
    s.page = 1;
    s.forceOutput = 0;
    s.loopOnName = "LoopButton";
    s.loopOffName = "UnLoopButton";
    return s;
}

class ManualPageTest : public CardsTest {
protected:
    // Builds a frame bound to a slot and to class rank 3. The default slot is 2, so a command that
    // mixes up slot and rank is caught by its axis. The frame is shown and made active because
    // focus is needed by some tests, and ReadKeys comes last to fill the controls from the slot's
    // section of the project file.
    std::unique_ptr<ManualFrame> Make(const TManualSpec& spec, int slot = 2)
    {
        Place(slot, TModel::KXMCard);
        auto f = std::make_unique<ManualFrame>(spec);
        f->Bind(uint8_t(slot), 3, &hostVariable, &listVariable, QString());
        f->page->JogTimer()->stop();   // the test runs the ticks itself
        f->show();
        QApplication::setActiveWindow(f.get());
        f->page->ReadKeys(host.ProjectFile);
        return f;
    }
    // Finds a control by type and object name, and gives null when there is none of that type. One
    // test relies on this to tell a spin box from a line edit.
    template <class T>
    static T* Child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
};

} // namespace

// Changing a spin box sends nothing by itself; the next JogTick sends what has changed. The value
// is the record's figure x percentage x resolution / (unit per revolution x 100).
TEST_F(ManualPageTest, APercentageChangeSendsTheScaledValueAtTheNextTick)
{
    RecordingMotion motion;
    auto f = Make(sixModes());
    // In order: velocity 100, acceleration 40, deceleration 60, encoder resolution 200, unit per
    // revolution 5. The first three differ, so a percentage applied to the wrong one gives a wrong
    // product.
    f->profile = {100, 40, 60, 200, 5};
    Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->setValue(20);
    EXPECT_TRUE(motion.calls.empty()) << "a change only raises its flag";
    f->page->JogTick();
    ASSERT_EQ(motion.calls.size(), 1u);
    EXPECT_EQ(motion.calls[0].command, TMotion::SetMoveSpeed);
    EXPECT_EQ(motion.calls[0].args.axis, 3) << "the class rank";
    EXPECT_DOUBLE_EQ(motion.calls[0].args.value, 800);   // 100 x 20 x 200 / (5 x 100)

    // Two changes before one tick are both served by it, acceleration first. The deceleration
    // works out as 60 x 10 x 200 / 500 = 240.
    Child<QSpinBox>(f.get(), "NewServoEditMoveAcc")->setValue(25);
    Child<QSpinBox>(f.get(), "NewServoEditMoveDec")->setValue(10);
    f->page->JogTick();
    ASSERT_EQ(motion.calls.size(), 3u);
    EXPECT_EQ(motion.calls[1].command, TMotion::SetMoveAcc);
    EXPECT_DOUBLE_EQ(motion.calls[1].args.value, 400);   // 40 x 25 x 200 / 500
    EXPECT_EQ(motion.calls[2].command, TMotion::SetMoveDec);
    EXPECT_DOUBLE_EQ(motion.calls[2].args.value, 240);
    f->page->JogTick();
    EXPECT_EQ(motion.calls.size(), 3u) << "each flag is served once";
}

// Any bad number stops the whole command before the motion handler is called, and the user is led
// to the field at fault. 70000 is past the largest delay, 65535, and "1,5" is refused because the
// decimal sign is a point.
TEST_F(ManualPageTest, AnInvalidFieldBeepsTwiceAndCallsNothing)
{
    struct Case {
        const char* field;
        QString text;
    };
    const Case cases[] = {
        {"NewServoEditMoveTempo", QStringLiteral("70000")},
        {"NewServoEditMoveTempo", QStringLiteral("-1")},
        {"NewServoEditMovePosition1", QStringLiteral("abc")},
        {"NewServoEditMovePosition2", QStringLiteral("1,5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RecordingMotion motion;
        auto f = Make(sixModes());
        // The cycle is the mode that uses both positions and the delay, so a bad text in any of
        // the three fields has to stop it.
        Child<QCheckBox>(f.get(), "NewServoBitCheckBoxCycleMove")->click();
        Child<QLineEdit>(f.get(), c.field)->setText(c.text);
        f->page->SetLive(true);
        CountingBeeps beeps;
        Child<QPushButton>(f.get(), "NewServoBitBtnStart")->click();
        EXPECT_EQ(beeps.count(), 2);
        EXPECT_TRUE(motion.calls.empty());
        // The frame opens on page 0, so index 1 shows that the refusal turned to the manual page.
        // The text at fault is also selected, ready to be typed over.
        EXPECT_EQ(f->Notebook()->currentIndex(), 1) << "the manual page is shown";
        EXPECT_EQ(Child<QLineEdit>(f.get(), c.field)->selectedText(), c.text);
    }
    RecordingMotion motion;
    auto f = Make(sixModes());
    f->page->SetLive(true);
    // 0 lies inside the spin box's range and can be entered, but no command accepts it as a speed.
    // Even Stop is held back.
    Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->setValue(0);
    CountingBeeps beeps;
    Child<QPushButton>(f.get(), "NewServoBitBtnStop")->click();
    EXPECT_EQ(beeps.count(), 2) << "a speed of 0";
    EXPECT_TRUE(motion.calls.empty());
}

// A percentage typed past 0..100 stays as typed and is named at its field:
// neither the tick nor a command sends it, or the number it was cut to.
TEST_F(ManualPageTest, APercentagePastItsRangeIsShownAsTypedNamedAndNotSent)
{
    // Rows differ in the button as well as the field, so both Start and Stop are shown to check
    // the percentages, also on the page with four modes.
    const struct {
        bool six;
        const char* field;
        const char* typed;
        const char* button;
    } cases[] = {
        {true, "NewServoEditMoveSpeed", "700", "NewServoBitBtnStart"},
        {true, "NewServoEditMoveAcc", "101", "NewServoBitBtnStop"},
        {true, "NewServoEditMoveDec", "1000", "NewServoBitBtnStart"},
        {false, "MoveSpeedEdit", "250", "StartButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        RecordingMotion motion;
        auto f = Make(c.six ? sixModes() : fourModes());
        // The page has to be on view, as a widget on a hidden tab cannot take the focus or be
        // typed into.
        f->Notebook()->setCurrentIndex(1);
        f->page->SetLive(true);
        auto* field = Child<TRangeSpinBox>(f.get(), c.field);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        // The keys are needed here: setValue would clamp the number to the range, and the refused
        // text would never exist.
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "shown as typed";
        EXPECT_TRUE(field->Refusal().contains(QString::fromLatin1(c.typed))) << field->Refusal().toStdString();
        // Typing was a change, so the tick has something to look at, but it must skip a field that
        // is in refusal.
        f->page->JogTick();
        EXPECT_TRUE(motion.calls.empty()) << "the tick sends no refused percentage";
        // Set up only now, so the messages counted below come from the button and not from the
        // typing or the tick.
        RecordingMessages messages;
        auto* button = Child<QPushButton>(f.get(), c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_TRUE(motion.calls.empty()) << "the command sends nothing";
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, field->Refusal());
        // The focus may arrive through the event loop, so the check is repeated until it holds.
        // The cast gives both sides the same pointer type, which the macro's comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
    }
}

// A number that stops a command is named in one box (the text as typed, the
// field, what it takes) and nothing is sent; blanks around a typed number
// are no part of it.
TEST_F(ManualPageTest, ANumberThatStopsACommandIsNamedAndOneWithBlanksAroundIsSent)
{
    // The refusal text has three parts: the text as typed, the field's caption, and what the field
    // takes. The delay has a range of whole numbers, so 2.5 is refused as well as 70000, while a
    // position may be any number.
    const struct {
        const char* field;
        const char* typed;
        const char* refusal;   // nullptr: Start sends the cycle
    } cases[] = {
        {"NewServoEditMoveTempo", "70000",
         "« 70000 » n'est pas pris : le champ « Commandes - Tempo » prend un nombre entier de 0 à 65535."},
        {"NewServoEditMoveTempo", "2.5",
         "« 2.5 » n'est pas pris : le champ « Commandes - Tempo » prend un nombre entier de 0 à 65535."},
        {"NewServoEditMovePosition1", "abc",
         "« abc » n'est pas pris : le champ « Commandes - Position P1 » prend un nombre."},
        {"NewServoEditMoveSpeed", "0",
         "« 0 » n'est pas pris : le champ « Commandes - Vitesse % » prend un nombre entier supérieur à 0 "
         "et d'au plus 100."},
        {"NewServoEditMovePosition1", " 12.5 ", nullptr},
        {"NewServoEditMoveTempo", "250 ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
        RecordingMotion motion;
        auto f = Make(sixModes());
        Child<QCheckBox>(f.get(), "NewServoBitCheckBoxCycleMove")->click();
        // The speed is a spin box and the other fields are line edits, so the search by type
        // decides how the value is entered. The text with its blanks reaches only the line edits.
        if (auto* spin = Child<QSpinBox>(f.get(), c.field))
            spin->setValue(QString::fromLatin1(c.typed).toInt());
        else
            Child<QLineEdit>(f.get(), c.field)->setText(QString::fromLatin1(c.typed));
        f->page->SetLive(true);
        RecordingMessages messages;
        Child<QPushButton>(f.get(), "NewServoBitBtnStart")->click();
        if (c.refusal) {
            EXPECT_TRUE(motion.calls.empty());
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.refusal));
        } else {
            // The blanks are dropped before the number is read: " 12.5 " is sent as position 12.5,
            // and "250 " as a delay of 250.
            EXPECT_TRUE(messages.shown().empty());
            ASSERT_EQ(motion.calls.size(), 1u);
            EXPECT_EQ(motion.calls[0].command, TMotion::MoveCycle);
            if (QString::fromLatin1(c.field).contains(QStringLiteral("Tempo")))
                EXPECT_EQ(motion.calls[0].args.delay, 250);
            else
                EXPECT_DOUBLE_EQ(motion.calls[0].args.position, 12.5);
        }
    }
}

// Covers the cycle and the forced set-point, each with its full set of values. The modes exclude
// each other, so ticking Cycle unticks Absolute, the default.
TEST_F(ManualPageTest, StartSendsEachCheckedModeInItsOrder)
{
    RecordingMotion motion;
    auto f = Make(sixModes());
    f->page->SetLive(true);
    Child<QLineEdit>(f.get(), "NewServoEditMovePosition1")->setText(QStringLiteral("12.5"));
    Child<QLineEdit>(f.get(), "NewServoEditMovePosition2")->setText(QStringLiteral("-3"));
    Child<QLineEdit>(f.get(), "NewServoEditMoveTempo")->setText(QStringLiteral("250"));
    Child<QCheckBox>(f.get(), "NewServoBitCheckBoxCycleMove")->click();
    EXPECT_FALSE(Child<QCheckBox>(f.get(), "NewServoBitCheckBoxAbsoluteMove")->isChecked()) << "one mode at a time";
    Child<QPushButton>(f.get(), "NewServoBitBtnStart")->click();
    ASSERT_EQ(motion.calls.size(), 1u);
    EXPECT_EQ(motion.calls[0].command, TMotion::MoveCycle);
    // The braces set the axis, which is the slot number 2 here. The three percentages are the
    // page's defaults and go out as they are, unlike the scaled values the tick sends. The whole
    // record is compared, so any other argument must have kept its default.
    TMotionArgs cycle{2};
    cycle.position = 12.5;
    cycle.position2 = -3;
    cycle.delay = 250;
    cycle.speed = 10;
    cycle.acc = 50;
    cycle.dec = 50;
    EXPECT_EQ(motion.calls[0].args, cycle);

    motion.calls.clear();
    // One step is 0.1, so -9.9 goes to -10.0, the lower bound. A further step beeps and leaves the
    // text alone.
    Child<QLineEdit>(f.get(), "NewServoEditConsigne")->setText(QStringLiteral("-9.9"));
    Child<QAbstractButton>(f.get(), "NewServoSpinButtonConsigneDown")->click();
    EXPECT_EQ(Child<QLineEdit>(f.get(), "NewServoEditConsigne")->text(), QStringLiteral("-10.0"));
    {
        CountingBeeps beeps;
        Child<QAbstractButton>(f.get(), "NewServoSpinButtonConsigneDown")->click();
        EXPECT_EQ(beeps.count(), 1) << "the bound";
        EXPECT_EQ(Child<QLineEdit>(f.get(), "NewServoEditConsigne")->text(), QStringLiteral("-10.0"));
    }
    Child<QPushButton>(f.get(), "NewServoBitBtnForce")->click();
    ASSERT_EQ(motion.calls.size(), 1u);
    EXPECT_EQ(motion.calls[0].command, TMotion::ForceOutput);
    EXPECT_EQ(motion.calls[0].args.output, 1);
    // A forced output names the axis by class rank 3, whereas the cycle above named it by slot 2.
    EXPECT_EQ(motion.calls[0].args.axis, 3);
    EXPECT_DOUBLE_EQ(motion.calls[0].args.value, -10);
    // setText gets past the bound that held the step button, so the command has to check the
    // set-point itself. The count stays at the one call already made.
    Child<QLineEdit>(f.get(), "NewServoEditConsigne")->setText(QStringLiteral("-10.5"));
    Child<QPushButton>(f.get(), "NewServoBitBtnForce")->click();
    EXPECT_EQ(motion.calls.size(), 1u) << "a set-point out of range is not sent";
}

// A click shorter than the tick's period must not lose either half. If only the last state of the
// button were kept, the axis would never start, or would start and not be stopped.
TEST_F(ManualPageTest, APressAndReleaseInsideOneTickMoveThenStop)
{
    for (const TManualSpec& spec : {sixModes(), fourModes()}) {
        SCOPED_TRACE(spec.sixModes);
        RecordingMotion motion;
        auto f = Make(spec);
        f->page->SetLive(true);
        auto* plus = Child<QPushButton>(f.get(), spec.sixModes ? "NewServoBitBtnPlusInfini" : "PlusInfiniButton");
        auto* minus = Child<QPushButton>(f.get(), spec.sixModes ? "NewServoBitBtnMoinsInfini" : "MoinsInfiniButton");
        // The signals are sent directly, so the press and the release are certain to fall before
        // the tick. The press locks the opposite button at once, and the release locks this one
        // too, so that no new jog can begin before the stop has gone out.
        emit plus->pressed();
        EXPECT_FALSE(minus->isEnabled());
        emit plus->released();
        EXPECT_FALSE(plus->isEnabled());
        EXPECT_TRUE(motion.calls.empty());
        // One tick serves both, in the order move, then stop. The buttons come back only after the
        // stop.
        f->page->JogTick();
        ASSERT_EQ(motion.calls.size(), 2u);
        EXPECT_EQ(motion.calls[0].command, TMotion::MoveInfinite);
        EXPECT_EQ(motion.calls[0].args.direction, 1);
        EXPECT_EQ(motion.calls[0].args.axis, 2) << "the slot";
        EXPECT_EQ(motion.calls[0].args.speed, 10);
        EXPECT_EQ(motion.calls[1].command, TMotion::StopAxis);
        EXPECT_TRUE(plus->isEnabled() && minus->isEnabled()) << "enabled once the stop is sent";
    }
}

// The tick sets Busy while it sends, and must then restore what it found rather than simply clear
// it. Clearing it would make an edit in progress look finished.
TEST_F(ManualPageTest, ATickInsideAFieldEditLeavesTheDialogBusy)
{
    RecordingMotion motion;
    auto f = Make(sixModes());
    f->profile = {100, 100, 100, 1000, 10};
    // Taking the focus is enough to start the edit in this frame, hence the check on Busy before
    // anything is typed.
    Focus(Child<QLineEdit>(f.get(), "FieldEdit"));
    ASSERT_TRUE(f->Busy());
    Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->setValue(30);
    bool busyDuringCommand = false;
    // Swaps the recorder for a probe that reads Busy while the command is being sent. The returned
    // recorder must be put back before the test ends: the probe refers to locals, and
    // RecordingMotion's destructor expects to be undoing its own installation.
    const TMotionHandler recorder = SetMotionHandler([&](THostContext&, TMotion, const TMotionArgs&) {
        busyDuringCommand = f->Busy();
    });
    f->page->JogTick();
    SetMotionHandler(recorder);
    EXPECT_TRUE(busyDuringCommand);
    EXPECT_TRUE(f->Busy()) << "the edit's Busy is given back";
    Key(Child<QLineEdit>(f.get(), "FieldEdit"), Qt::Key_Escape);
    EXPECT_FALSE(f->Busy());
    // The counterpart: with no edit open, the tick leaves Busy down.
    f->page->JogTick();
    EXPECT_FALSE(f->Busy());
}

namespace {
// The page's keys written into its slot's section, as the project writes them.
void WriteKeys(const TManualPage& page, const QString& projectFile, uint8_t slot)
{
    IniFile ini(projectFile);
    // The keys are written in the order the page lists them, and the section keeps that order,
    // which the round trip test checks. Slot 2 has the section "SLOT C" and slot 4 "SLOT E".
    for (const auto& k : page.Keys())
        ini.writeString(ManualSection(slot), k.key, k.text);
}
} // namespace

TEST_F(ManualPageTest, TheKeysRoundTripThroughTheProjectFile)
{
    // Comes before the first Make, which reads the keys from the project file.
    MakeProjectFile();
    {
        auto f = Make(sixModes());
        EXPECT_TRUE(Child<QCheckBox>(f.get(), "NewServoBitCheckBoxAbsoluteMove")->isChecked()) << "the default";
        EXPECT_FALSE(Child<QCheckBox>(f.get(), "NewServoBitCheckBoxPlusInfiniMove")->isChecked());
        Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->setValue(33);
        Child<QSpinBox>(f.get(), "NewServoEditMoveAcc")->setValue(44);
        Child<QSpinBox>(f.get(), "NewServoEditMoveDec")->setValue(55);
        Child<QLineEdit>(f.get(), "NewServoEditMovePosition1")->setText(QStringLiteral("1.5"));
        // The position is kept as text, not as a number, so an unfinished entry survives saving
        // and is only refused when a command needs it.
        Child<QLineEdit>(f.get(), "NewServoEditMovePosition2")->setText(QStringLiteral("not a number"));
        Child<QLineEdit>(f.get(), "NewServoEditMoveTempo")->setText(QStringLiteral("120"));
        Child<QCheckBox>(f.get(), "NewServoBitCheckBoxHomeMove")->click();
        WriteKeys(*f->page, host.ProjectFile, 2);
    }
    const IniFile ini(host.ProjectFile);
    EXPECT_EQ(ini.readString(QStringLiteral("SLOT C"), QStringLiteral("Vel")), QStringLiteral("33"));
    EXPECT_EQ(ini.readString(QStringLiteral("SLOT C"), QStringLiteral("Home")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("SLOT C"), QStringLiteral("Absolute")), QStringLiteral("0"));
    // The whole list is compared, so a missing key, an extra one or a change of order fails. The
    // modes are stored as one key each, 1 for the ticked one and 0 for the rest.
    EXPECT_EQ(ini.readSection(QStringLiteral("SLOT C")),
              (QStringList{"Vel", "Acc", "Dec", "Position1", "Position2", "Delay", "Relative", "Absolute", "PlusInfini",
                           "MoinsInfini", "Cycle", "Home"}));

    RecordingMotion motion;
    // A second frame, made after the first has been destroyed, so its values can only come from
    // the file.
    auto f = Make(sixModes());
    EXPECT_EQ(Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->value(), 33);
    EXPECT_EQ(Child<QSpinBox>(f.get(), "NewServoEditMoveAcc")->value(), 44);
    EXPECT_EQ(Child<QSpinBox>(f.get(), "NewServoEditMoveDec")->value(), 55);
    EXPECT_EQ(Child<QLineEdit>(f.get(), "NewServoEditMovePosition2")->text(), QStringLiteral("not a number"));
    EXPECT_EQ(Child<QLineEdit>(f.get(), "NewServoEditMoveTempo")->text(), QStringLiteral("120"));
    EXPECT_TRUE(Child<QCheckBox>(f.get(), "NewServoBitCheckBoxHomeMove")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(f.get(), "NewServoBitCheckBoxAbsoluteMove")->isChecked());
    // ReadKeys moves the spin boxes from their defaults to 33, 44 and 55, but that must not count
    // as a change by the user. Otherwise opening a dialog would send speeds to the axis.
    f->page->JogTick();
    EXPECT_TRUE(motion.calls.empty()) << "reading the keys raises no change";

    // The four-mode form keeps its own eight keys.
    auto four = Make(fourModes(), 4);
    Child<QLineEdit>(four.get(), "MovePositionEdit")->setText(QStringLiteral("7"));
    WriteKeys(*four->page, host.ProjectFile, 4);
    // The ini object was made before this section was written and still has to find it. The
    // shorter page has one Position key and no Delay, Cycle or Home.
    EXPECT_EQ(ini.readSection(QStringLiteral("SLOT E")),
              (QStringList{"Vel", "Acc", "Dec", "Position", "Relative", "Absolute", "PlusInfini", "MoinsInfini"}));
}

// The positions and the delay are kept as typed, as the project file gives
// them back: a text with blanks at its ends, or one the file cannot hold
// whole, is not lost with the former value kept in its place.
TEST_F(ManualPageTest, ThePositionsAndTheDelayAreWrittenAsTheProjectFileGivesThemBack)
{
    MakeProjectFile();
    // The second column is what is typed, the third what the file gives back. Blanks and tabs at
    // the ends are dropped, a text is cut after 255 characters, and a character the file's code
    // page lacks becomes "?".
    const struct {
        const char* what;
        QString typed;
        QString stored;
    } cases[] = {
        {"a number", "-12.5", "-12.5"},
        {"blanks at both ends", "  7 ", "7"},
        {"a tab at the end", "8\t", "8"},
        {"not a number yet", "1.", "1."},
        {"256 digits: the first 255", QString(256, u'9'), QString(255, u'9')},
        {"a character outside Windows-1252", QString::fromUtf8("5\xe4\xb8\xad"), "5?"},
    };
    const std::pair<const char*, const char*> sixModeFields[] = {{"NewServoEditMovePosition1", "Position1"},
                                                                 {"NewServoEditMovePosition2", "Position2"},
                                                                 {"NewServoEditMoveTempo", "Delay"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [edit, key] : sixModeFields) {
            SCOPED_TRACE(key);
            {
                auto f = Make(sixModes());
                // All three fields are first saved as "1". If the second save were skipped for a
                // difficult text, the file would still hold "1" and the comparison would show it.
                for (const auto& [other, unused] : sixModeFields)
                    Child<QLineEdit>(f.get(), other)->setText(QStringLiteral("1"));
                WriteKeys(*f->page, host.ProjectFile, 2);
                Child<QLineEdit>(f.get(), edit)->setText(c.typed);
                WriteKeys(*f->page, host.ProjectFile, 2);
            }
            // The fallback "missing" cannot be mistaken for any stored text, so an absent key is
            // told apart from an empty one.
            EXPECT_EQ(IniFile(host.ProjectFile).readString(QStringLiteral("SLOT C"), QLatin1String(key), "missing"),
                      c.stored);
            // Reading back into a new page must give the stored form, not the typed one, so the
            // dialog and the file agree after reopening.
            auto f = Make(sixModes());
            EXPECT_EQ(Child<QLineEdit>(f.get(), edit)->text(), c.stored);
        }
        {
            // The same two saves for the single position of the page with four modes, in slot 4,
            // which has its own section.
            auto four = Make(fourModes(), 4);
            Child<QLineEdit>(four.get(), "MovePositionEdit")->setText(QStringLiteral("1"));
            WriteKeys(*four->page, host.ProjectFile, 4);
            Child<QLineEdit>(four.get(), "MovePositionEdit")->setText(c.typed);
            WriteKeys(*four->page, host.ProjectFile, 4);
        }
        EXPECT_EQ(IniFile(host.ProjectFile).readString(QStringLiteral("SLOT E"), QStringLiteral("Position"), "missing"),
                  c.stored);
    }
}

// The same rule as for an edit, but in the middle of a live write: the tick runs while the request
// is waiting, and must not end the Busy that the write holds.
TEST_F(ManualPageTest, ATickDuringALiveWriteLeavesTheDialogBusy)
{
    RecordingMotion motion;
    host.DebugMode = true;
    host.SendMessageToThread = &ProbeLine::Send;
    auto f = Make(sixModes());
    f->profile = {100, 100, 100, 1000, 10};
    f->SwitchToManual();
    // The change is made before the write starts, so that the tick inside it has a command to
    // send.
    Child<QSpinBox>(f.get(), "NewServoEditMoveSpeed")->setValue(30);
    bool busyAfterTick = false;
    // ProbeLine::Send runs this while the request is under way. It refers to locals of the test,
    // so it is cleared again as soon as the key has been handled.
    ProbeLine::During = [&] {
        f->page->JogTick();   // the request waits and the jog timer ticks meanwhile
        busyAfterTick = f->Busy();
    };
    auto* field = Child<QLineEdit>(f.get(), "FieldEdit");
    // 5 lies within the field's 0 to 10, so Return goes on to the write instead of stopping at the
    // range check.
    Type(field, QStringLiteral("5"));
    Key(field, Qt::Key_Return);
    ProbeLine::During = nullptr;
    EXPECT_EQ(motion.calls.size(), 1u) << "the tick ran inside the write";
    EXPECT_TRUE(busyAfterTick) << "the write's Busy outlives the tick";
    EXPECT_FALSE(f->Busy()) << "the write ends it";
}

// The stepper and the SSI servo carry the page in their dialogs: the scaled
// commands read their own records, and the stepper's outputs their inversions.
TEST_F(ManualPageTest, TheStepperAndSsiServoScaleFromTheirOwnRecords)
{
    struct Case {
        TModel model;
        const char* speed;
    } cases[] = {{TModel::KXQCard, "NewServoEditMoveSpeed"}, {TModel::KXLCard, "MoveSpeedEdit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        RecordingMotion motion;
        Place(0, c.model);
        TCard& r = list.List[0];
        // A card holds a record for each model side by side. Both are filled alike, so the two
        // rows share one setup and the same expected 800, and the dialog has to read the one of
        // its own model.
        r.KXQ.DefaultVelocity = r.KXL.DefaultVelocity = 100;
        r.KXQ.EncoderResolution = r.KXL.EncoderResolution = 200;
        r.KXQ.UnitPerRevolution = r.KXL.UnitPerRevolution = 5;
        // The cast gives null if the model were opened with another kind of dialog, and the
        // assertion then stops the test before the pointer is used.
        auto* d = qobject_cast<TServoDialog*>(Open(0));
        ASSERT_TRUE(d);
        d->Manual()->JogTimer()->stop();   // the test runs the ticks itself
        Control<QSpinBox>(0, QString::fromLatin1(c.speed))->setValue(20);
        d->Manual()->JogTick();
        ASSERT_EQ(motion.calls.size(), 1u);
        EXPECT_EQ(motion.calls[0].command, TMotion::SetMoveSpeed);
        EXPECT_EQ(motion.calls[0].args.axis, d->ClassOrdinal());
        EXPECT_DOUBLE_EQ(motion.calls[0].args.value, 800);   // 100 x 20 x 200 / (5 x 100)
        // The next row puts another model into slot 0, so this dialog has to be closed and its
        // deletion carried through first.
        library.Delete(0);
        Settle();
    }
}

// The command carries the box's state after the inversion. Ticked without inversion gives true,
// unticked with inversion gives true, ticked with inversion gives false.
TEST_F(ManualPageTest, TheStepperOutputsAreSentThroughTheirInversions)
{
    RecordingMotion motion;
    Place(0, TModel::KXQCard);
    TCardFrame* d = Open(0);
    auto* enable = Control<QCheckBox>(0, QStringLiteral("NewServoBitCheckBoxEnable"));
    auto* iLimit = Control<QCheckBox>(0, QStringLiteral("NewServoBitCheckBoxILimit"));
    enable->click();
    ASSERT_EQ(motion.calls.size(), 1u);
    EXPECT_EQ(motion.calls[0].command, TMotion::EnableAxis);
    EXPECT_EQ(motion.calls[0].args.axis, d->ClassOrdinal());
    EXPECT_TRUE(motion.calls[0].args.state);
    // Setting an inversion changes the record but sends no motion command: after these two clicks
    // and the two below, the count goes from 1 to 3.
    Control<QCheckBox>(0, QStringLiteral("NewServoCheckBoxEnableInvert"))->click();
    Control<QCheckBox>(0, QStringLiteral("NewServoCheckBoxILimitInvert"))->click();
    EXPECT_TRUE(list.List[0].KXQ.EnableInvert && list.List[0].KXQ.ILimitInvert);
    enable->click();   // unticked, inverted: on
    iLimit->click();   // ticked, inverted: off
    ASSERT_EQ(motion.calls.size(), 3u);
    EXPECT_EQ(motion.calls[1].command, TMotion::EnableAxis);
    EXPECT_TRUE(motion.calls[1].args.state);
    EXPECT_EQ(motion.calls[2].command, TMotion::LimitCurrent);
    EXPECT_FALSE(motion.calls[2].args.state);
}

// Repeats the Busy check in a real stepper dialog, with the acceleration in place of the speed.
// Setting the spin box from code leaves the focus where it is, so the edit in NewServoEditTHigh is
// still open when the tick runs.
TEST_F(ManualPageTest, AStepperTickInsideAFieldEditLeavesTheDialogBusy)
{
    RecordingMotion motion;
    Place(0, TModel::KXQCard);
    auto* d = qobject_cast<TServoDialog*>(Open(0));
    d->Manual()->JogTimer()->stop();
    Focus(Control<QLineEdit>(0, QStringLiteral("NewServoEditTHigh")));
    ASSERT_TRUE(d->Busy());
    Control<QSpinBox>(0, QStringLiteral("NewServoEditMoveAcc"))->setValue(30);
    d->Manual()->JogTick();
    EXPECT_EQ(motion.calls.size(), 1u);
    EXPECT_TRUE(d->Busy()) << "the edit's Busy is given back";
    Key(Control<QLineEdit>(0, QStringLiteral("NewServoEditTHigh")), Qt::Key_Escape);
    EXPECT_FALSE(d->Busy());
}
