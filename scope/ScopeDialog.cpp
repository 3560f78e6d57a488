// The oscilloscope window's creation, showing, closing and the "Auto" box.
#include "scope/ScopeDialog.h"
#include "model/project/CardList.h"
#include "platform/Beep.h"
#include "scope/ScopeGeometry.h"
#include "scope/ScopeLibrary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

TScopeDialog::TScopeDialog(THostRef host, TCardList** cardList, QWidget* parent)
    : QDialog(parent), host_(host), cardList_(cardList)
{
    setObjectName("ScopeDialog");
    setWindowTitle(QStringLiteral("Scope"));
    setModal(false);
    createControls();
    // FormCreate: the display fields start as a fresh screen shows them.
    ReadingOut = MeasureX = MeasureY = false;
    BlinkCount = 0;
    TimeBase = 1;
    Origin[0] = 0;
    SelectedVariable = 0;
    for (int c = 1; c <= kScopeChannels; ++c) {
        Origin[size_t(c)] = ScreenImage->height() / 2;
        Scale[size_t(c)] = channelScale(ScreenImage->height(), kAmplitudeCount, false);
        AmplitudeIndex[size_t(c)] = kAmplitudeCount;
        HighlightedAmplitude[size_t(c)] = kAmplitudeCount;
    }
    ShownVariables = 0;
    translate();
    connectHandlers();
}

TScopeDialog::~TScopeDialog()
{
    ScopeClosed(this);
}

void TScopeDialog::FreeWhenIdle()
{
    hide();
    ManualTimer->stop();
    TimerAllowed = false;
    freeWhenIdle_ = true;
}

TScopeDialog::TBusy::~TBusy()
{
    if (--w_->busyDepth_ == 0 && w_->freeWhenIdle_)
        w_->deleteLater();
}

void TScopeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TScopeDialog::FormShow()
{
    TriggerAxisRadioButtonClick();
    LoadScopeSettings();
    host().ScopeOpened = true;
    TimerAllowed = host().DebugMode;
    Painting = false;
    TabSet->setCurrentIndex(0);
    Notebook->setCurrentIndex(0);
    if (TimerAllowed)
        ManualTimer->start();
    FillLogicCardList(rack(), TriggerCardComboBox, TriggerValueComboBox, TriggerValueLabel, LogicOrdinal);
    // The stored trigger source names an entry of the logic-card list: it is
    // applied to that list, and the configuration built from it.
    applyTriggerSelection(storedTriggerCard_, storedTriggerValue_);
    try {
        BuildConfig();
    } catch (const EConfig&) {
    }
    SentConfig = Config;
    SentDecode = Decode;
    RememberShownSettings();
}

void TScopeDialog::TabSetChange(int newTab)
{
    Notebook->setCurrentIndex(newTab);
}

// Closing waits for a running readout or drawing to end.
void TScopeDialog::closeEvent(QCloseEvent* event)
{
    const bool canClose = !ReadingOut && StartSpeedButton->isEnabled();
    TimerAllowed = !canClose;
    if (!canClose) {
        beep();
        event->ignore();
        return;
    }
    ManualTimer->stop();
    SaveScopeSettings();
    host().ScopeOpened = false;
    ScopeClosed(this);
    event->accept();
    deleteLater();
}

void TScopeDialog::AutoBitCheckBoxClick()
{
    if (stopBound_)
        AutoBitCheckBox->setChecked(false);
    else if (AutoBitCheckBox->isChecked() && StartSpeedButton->isEnabled())
        StartSpeedButtonClick();
    setControlsForAuto();
}

void TScopeDialog::setControlsForAuto()
{
    const bool free = !AutoBitCheckBox->isChecked();
    PointsSpinEdit->setEnabled(free);
    PeriodeSpinEdit->setEnabled(free);
    for (int c = 1; c <= kScopeChannels; ++c) {
        const TChannelControls& k = Channel[size_t(c)];
        for (QWidget* w : {static_cast<QWidget*>(k.none), static_cast<QWidget*>(k.tor),
                           static_cast<QWidget*>(k.cards), static_cast<QWidget*>(k.values)})
            w->setEnabled(free);
    }
    for (QWidget* w : {static_cast<QWidget*>(TriggerCardComboBox), static_cast<QWidget*>(TriggerValueComboBox),
                       static_cast<QWidget*>(TriggerNoneRadioButton), static_cast<QWidget*>(TriggerLowerRadioButton),
                       static_cast<QWidget*>(TriggerGreaterRadioButton),
                       static_cast<QWidget*>(TriggerEqualRadioButton), static_cast<QWidget*>(TriggerLevelEdit)})
        w->setEnabled(free);
}

// The window reads, saves and prints the project that is open now: shown
// before a Save As, it follows the project to its new name. It closes with
// its project, so it never sees a project opened after it.
QString TScopeDialog::projectFile() const
{
    return host_ && *host_ ? (*host_)->ProjectFile : QString();
}
