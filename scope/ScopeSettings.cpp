// The acquisition settings: time base, amplitudes, sources and the trigger,
// gathered from the controls and built into the configuration.
#include "model/project/CardList.h"
#include "platform/Beep.h"
#include "scope/ScopeDialog.h"
#include "scope/ScopeGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>

void TScopeDialog::highlight(QLabel* label, bool on)
{
    label->setStyleSheet(on ? QStringLiteral("background: red; color: white;")
                            : QStringLiteral("background: silver; color: black;"));
    label->setProperty("highlighted", on);
}

void TScopeDialog::TimeBaseLabelClick(int index)
{
    if (Painting) {
        beep();
        return;
    }
    // The old label is found through TimeBase itself, so this must run before TimeBase takes the
    // new value.
    for (size_t i = 0; i < kTimeBases.size(); ++i)
        if (kTimeBases[i] == TimeBase)
            highlight(TimeBaseLabel[i], false);
    // The index counts from 1 and the tables from 0: index 4 gives 10 ms per division.
    TimeBase = kTimeBases[size_t(index - 1)];
    highlight(TimeBaseLabel[size_t(index - 1)], true);
    PaintOnScreen();
}

void TScopeDialog::LevelLabelClick(int c, int index)
{
    if (Painting) {
        beep();
        return;
    }
    TChannelControls& k = Channel[size_t(c)];
    // A value outside 1 to 12 means that no label is lit. The old label is cleared before the new
    // one is set, so a second click on the same label leaves it red.
    const int previous = HighlightedAmplitude[size_t(c)];
    if (previous >= 1 && previous <= kAmplitudeCount)
        highlight(k.level[size_t(previous)], false);
    AmplitudeIndex[size_t(c)] = uint8_t(index);
    Scale[size_t(c)] = channelScale(ScreenImage->height(), index, k.x1000->isChecked());
    highlight(k.level[size_t(index)], true);
    HighlightedAmplitude[size_t(c)] = uint8_t(index);
    PaintOnScreen();
}

// Emptying the lists is not what leaves the channel out of the recording: gatherChoices reads the
// radio button for that.
void TScopeDialog::NoneRadioButtonClick(int c)
{
    Channel[size_t(c)].cards->clear();
    Channel[size_t(c)].values->clear();
}

// LogicOrdinal is shared by the channels and the trigger. Each filling rewrites it, but with the
// same numbers as long as the rack is unchanged, since they depend on the rack alone.
void TScopeDialog::TorRadioButtonClick(int c)
{
    const TChannelControls& k = Channel[size_t(c)];
    FillLogicCardList(rack(), k.cards, k.values, k.valueLabel, LogicOrdinal);
}

void TScopeDialog::CardComboBoxChange(int c)
{
    const TChannelControls& k = Channel[size_t(c)];
    if (const TCard* card = selectedCard(rack(), k.cards))
        FillValueList(*card, k.values);
}

void TScopeDialog::TriggerCardComboBoxChange()
{
    if (const TCard* card = selectedCard(rack(), TriggerCardComboBox))
        FillValueList(*card, TriggerValueComboBox);
}

void TScopeDialog::TriggerAxisRadioButtonClick()
{
    FillAxisCardList(rack(), TriggerCardComboBox, TriggerValueComboBox, TriggerValueLabel);
}

// The trigger source stored in the project file, applied to the logic-card list.
void TScopeDialog::applyTriggerSelection(int card, int value)
{
    // An index past the end of the list selects nothing. The card goes first, because its change
    // handler refills the value list that the last line then selects from.
    TriggerCardComboBox->setCurrentIndex(card < TriggerCardComboBox->count() ? card : -1);
    TriggerCardComboBoxChange();
    TriggerValueComboBox->setCurrentIndex(value < TriggerValueComboBox->count() ? value : -1);
}

TSourceChoice TScopeDialog::sourceChoice(const QComboBox* cards, const QComboBox* values) const
{
    TSourceChoice s;
    s.card = selectedCard(rack(), cards);
    const int entry = cards->currentIndex();
    // Entry -1, or one past the table, gives 0. The ordinals belong to the logic-card lists; for
    // an axis-card list the number found at the same entry has no meaning.
    s.ordinal = entry >= 0 && entry < int(LogicOrdinal.size()) ? LogicOrdinal[size_t(entry)] : 0;
    s.valueEntry = values->currentIndex();
    s.valueCount = values->count();
    return s;
}

// Copies the controls without judging them: the level stays text, and a missing selection stays a
// null card or entry -1, for buildScopeConfig to deal with. Channels 1 to 6 of the window become 0
// to 5 in the choices.
TScopeChoices TScopeDialog::gatherChoices() const
{
    TScopeChoices c;
    c.period = uint16_t(PeriodeSpinEdit->value());
    c.points = uint16_t(PointsSpinEdit->value());
    c.condition = TriggerLowerRadioButton->isChecked()     ? tConditionDeclenchement::inferieur
                  : TriggerEqualRadioButton->isChecked()   ? tConditionDeclenchement::egal
                  : TriggerGreaterRadioButton->isChecked() ? tConditionDeclenchement::superieur
                                                           : tConditionDeclenchement::aucune;
    c.trigger = sourceChoice(TriggerCardComboBox, TriggerValueComboBox);
    c.level = TriggerLevelEdit->text();
    for (int ch = 1; ch <= kScopeChannels; ++ch) {
        const TChannelControls& k = Channel[size_t(ch)];
        c.recorded[size_t(ch - 1)] = !k.none->isChecked();
        c.tor[size_t(ch - 1)] = k.tor->isChecked();
        c.channels[size_t(ch - 1)] = sourceChoice(k.cards, k.values);
    }
    return c;
}

// The control at fault is shown: its page, a beep, the focus with its text
// selected. An empty channel list is refused without a sign.
void TScopeDialog::showRefusal(const TConfigRefusal& r)
{
    QWidget* control = nullptr;
    int page = kScopeTriggerPage;
    switch (r.fault) {
    case TConfigFault::TriggerCard: control = TriggerCardComboBox; break;
    case TConfigFault::TriggerValue: control = TriggerValueComboBox; break;
    case TConfigFault::TriggerLevel: control = TriggerLevelEdit; break;
    // Channel pages count from 0, so channel 3 is on page 2.
    case TConfigFault::ChannelCard: control = Channel[size_t(r.channel)].cards; page = r.channel - 1; break;
    case TConfigFault::ChannelValue: control = Channel[size_t(r.channel)].values; page = r.channel - 1; break;
    default: return;
    }
    // The page is turned before the focus is set, because a control on a hidden page cannot show
    // it.
    TabSet->setCurrentIndex(page);
    Notebook->setCurrentIndex(page);
    beep();
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

// The channel labels show the channels recorded by the last channel list.
void TScopeDialog::applyChannelList()
{
    // All labels go off first, as a channel may have left the list. Variables number the recorded
    // channels without gaps: with channels 2 and 5 recorded, label 5 gets variable 2, which
    // ChannelLabelClick reads back.
    for (int c = 1; c <= kScopeChannels; ++c)
        ChannelLabel[size_t(c)]->setEnabled(false);
    for (int v = 1; v <= Config.nbVariable; ++v) {
        TClickLabel* l = ChannelLabel[size_t(Decode.channel[size_t(v - 1)])];
        l->setEnabled(true);
        l->setProperty("variable", v);
    }
    ShownVariables = Config.nbVariable;
}

// Either returns with Config and Decode built, or throws EConfig. The exception carries no detail,
// so a caller can only give up what it was about to do.
void TScopeDialog::BuildConfig()
{
    // The configuration takes the numbers the window shows: none is built
    // while a field holds one it refused.
    if (RefuseHeldNumber(this, windowTitle()))
        throw EConfig();
    const TScopeChoices choices = gatherChoices();
    const TConfigRefusal refusal = buildScopeConfig(choices, Config, Decode);
    // A refusal over the trigger leaves the labels and the selection as they were. One over the
    // channels drops the selection and turns the labels off, but ShownVariables keeps its count.
    const bool channelStep = !refusal || refusal.fault == TConfigFault::ChannelCard ||
                             refusal.fault == TConfigFault::ChannelValue || refusal.fault == TConfigFault::NoChannel;
    if (channelStep) {
        // Variable numbers are dealt out anew with each channel list, so a former selection could
        // now point to another channel.
        SelectedVariable = 0;
        if (refusal) {
            for (int c = 1; c <= kScopeChannels; ++c)
                ChannelLabel[size_t(c)]->setEnabled(false);
        } else {
            applyChannelList();
        }
    }
    if (refusal) {
        showRefusal(refusal);
        throw EConfig();
    }
}
