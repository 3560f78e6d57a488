// The window's settings in the project file: [CH1] to [CH6], [Trigger] and
// [Acq], read when the window is shown and written when the user closes it;
// the window's position in [Scope]. Only the settings changed since the
// window was shown are written. A project that has no file yet gets
// nothing written; a stored amplitude outside the table's twelve entries is
// taken as the last one (500 per division).
#include "model/project/ProjectFileEdit.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "scope/ScopeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <climits>

namespace {

const QString kScopeSection = QStringLiteral("Scope");
const QString kTriggerSection = QStringLiteral("Trigger");
const QString kAcqSection = QStringLiteral("Acq");

QString channelSection(int c) { return QStringLiteral("CH%1").arg(c); }

void selectEntry(QComboBox* list, int entry)
{
    list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
}

} // namespace

void TScopeDialog::LoadScopeSettings()
{
    const QString file = resolvePath(projectFile());
    const IniFile ini(file);
    const bool exists = !projectFile().isEmpty() && fileExists(file);
    auto integer = [&](const QString& section, const char* key, int def) {
        return exists ? ini.readInteger(section, QString::fromLatin1(key), def) : def;
    };
    if (exists) {
        const int left = ini.readInteger(kScopeSection, QStringLiteral("Left"), INT_MIN);
        const int top = ini.readInteger(kScopeSection, QStringLiteral("Top"), INT_MIN);
        place_.Restore(*this, left != INT_MIN && top != INT_MIN ? std::optional<QPoint>(QPoint(left, top))
                                                                : std::nullopt);
    }
    Config.nbVariable = 0;
    for (int c = 1; c <= kScopeChannels; ++c) {
        const QString section = channelSection(c);
        TChannelControls& k = Channel[size_t(c)];
        int calibre = uint8_t(integer(section, "Calibre", kAmplitudeCount));
        if (calibre < 1 || calibre > kAmplitudeCount)
            calibre = kAmplitudeCount;
        AmplitudeIndex[size_t(c)] = uint8_t(calibre);
        LevelLabelClick(c, calibre);
        k.x1000->setChecked(exists && ini.readBool(section, QStringLiteral("X1000"), false));
        const uint8_t type = uint8_t(integer(section, "Type", 0));
        if (type != 0) {
            ++Config.nbVariable;
            ChannelLabel[size_t(c)]->setEnabled(true);
            ChannelLabel[size_t(c)]->setProperty("variable", Config.nbVariable);
        }
        if (type == 0 && !k.none->isChecked()) {
            k.none->setChecked(true);
            NoneRadioButtonClick(c);
        } else if (type == 2 && !k.tor->isChecked()) {
            k.tor->setChecked(true);
            TorRadioButtonClick(c);
        }
        selectEntry(k.cards, integer(section, "Card", -1));
        CardComboBoxChange(c);
        selectEntry(k.values, integer(section, "Value", -1));
    }
    const int timeBase = uint16_t(integer(kTriggerSection, "Calibre", 1));
    for (size_t i = 0; i < kTimeBases.size(); ++i)
        if (kTimeBases[i] == timeBase)
            TimeBaseLabelClick(int(i) + 1);
    if (integer(kTriggerSection, "Type", 0) == 0)
        TriggerNoneRadioButton->setChecked(true);
    storedTriggerCard_ = integer(kTriggerSection, "Card", -1);
    storedTriggerValue_ = integer(kTriggerSection, "Value", -1);
    QRadioButton* const conditions[] = {TriggerNoneRadioButton, TriggerLowerRadioButton, TriggerEqualRadioButton,
                                        TriggerGreaterRadioButton};
    const uint8_t condition = uint8_t(integer(kTriggerSection, "Condition", 0));
    if (condition < 4)
        conditions[condition]->setChecked(true);
    TriggerLevelEdit->setText(exists ? ini.readString(kTriggerSection, QStringLiteral("Level")) : QString());
    PointsSpinEdit->setValue(integer(kAcqSection, "Size", 100));
    PeriodeSpinEdit->setValue(integer(kAcqSection, "Periode", 100));
}

// Every setting as the window shows it now, each as written into the file;
// the place is kept apart (TKeptPlace).
void TScopeDialog::ForEachScopeSetting(const std::function<void(const QString&, const QString&, const QString&)>& put) const
{
    auto number = [&](const QString& section, const char* key, int value) {
        put(section, QString::fromLatin1(key), QString::number(value));
    };
    for (int c = 1; c <= kScopeChannels; ++c) {
        const QString section = channelSection(c);
        const TChannelControls& k = Channel[size_t(c)];
        number(section, "Calibre", AmplitudeIndex[size_t(c)]);
        number(section, "X1000", k.x1000->isChecked() ? 1 : 0);
        number(section, "Type", k.tor->isChecked() ? 2 : 0);
        number(section, "Card", k.cards->currentIndex());
        number(section, "Value", k.values->currentIndex());
    }
    number(kTriggerSection, "Calibre", TimeBase);
    number(kTriggerSection, "Type", TriggerNoneRadioButton->isChecked() ? 0 : 2);
    number(kTriggerSection, "Card", TriggerCardComboBox->currentIndex());
    number(kTriggerSection, "Value", TriggerValueComboBox->currentIndex());
    number(kTriggerSection, "Condition", TriggerGreaterRadioButton->isChecked() ? 3
                                         : TriggerEqualRadioButton->isChecked() ? 2
                                         : TriggerLowerRadioButton->isChecked() ? 1 : 0);
    put(kTriggerSection, QStringLiteral("Level"), IniFile::keptText(TriggerLevelEdit->text()));
    number(kAcqSection, "Size", PointsSpinEdit->value());
    // A period the field refused is not the user's: the file keeps its own.
    if (PeriodeSpinEdit->Refusal().isEmpty())
        number(kAcqSection, "Periode", PeriodeSpinEdit->value());
}

// What the window shows once opened, defaults included: its close writes
// only the settings changed since.
void TScopeDialog::RememberShownSettings()
{
    shownSettings_.clear();
    ForEachScopeSetting([&](const QString& section, const QString& key, const QString& value) {
        shownSettings_.remember(section, key, value);
    });
    place_.Shown(*this);
}

void TScopeDialog::SaveScopeSettings()
{
    const QString file = resolvePath(projectFile());
    if (projectFile().isEmpty() || !fileExists(file))
        return;
    // Every changed setting in one replacement of the project file, as its
    // keys are saved: a failure is told.
    TProjectFileEdit edit(file);
    ForEachScopeSetting([&](const QString& section, const QString& key, const QString& value) {
        edit.change(shownSettings_, section, key, value);
    });
    // The place only when the user moved the window: one put on screen at its
    // showing keeps its stored place.
    if (const std::optional<QPoint> place = place_.PlaceToKeep(*this)) {
        edit.change(kScopeSection, QStringLiteral("Left"), QString::number(place->x()));
        edit.change(kScopeSection, QStringLiteral("Top"), QString::number(place->y()));
    }
    edit.commitOrTell();
}
