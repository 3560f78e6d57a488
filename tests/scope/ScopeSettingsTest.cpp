// The settings in the project file: the defaults of a project without scope
// sections, a fixture read into the controls and written back key for key,
// an amplitude outside the table, and the stored trigger source applied to
// the logic-card list.
#include "platform/IniFile.h"
#include "scope/ScopeGeometry.h"
#include "scope/ScopeLibrary.h"
#include "tests/scope/ScopeTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QPointer>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTest>
#include <functional>

namespace {

const char* kFixture =
    "[Project]\n"
    "Name=DEMO\n"
    "[CH1]\nCalibre=3\nX1000=1\nType=2\nCard=2\nValue=5\n"
    "[CH2]\nCalibre=12\nX1000=0\nType=0\nCard=-1\nValue=-1\n"
    "[CH3]\nCalibre=7\nX1000=0\nType=0\nCard=-1\nValue=-1\n"
    "[CH4]\nCalibre=12\nX1000=0\nType=2\nCard=3\nValue=2\n"
    "[CH5]\nCalibre=12\nX1000=0\nType=0\nCard=-1\nValue=-1\n"
    "[CH6]\nCalibre=1\nX1000=0\nType=0\nCard=-1\nValue=-1\n"
    "[Trigger]\nCalibre=50\nType=2\nCard=2\nValue=5\nCondition=2\nLevel=1\n"
    "[Acq]\nSize=700\nPeriode=20\n";

// The keys of the scope's sections in the order they are written, with values.
QStringList ScopeKeys(const QString& file)
{
    const IniFile ini(file);
    QStringList out;
    for (const char* section : {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "Trigger", "Acq"})
        for (const auto& [key, value] : ini.readSectionValues(section))
            out << QString::fromLatin1(section) + "." + key + "=" + value;
    return out;
}

} // namespace

TEST_F(ScopeTest, AProjectWithoutScopeSectionsOpensWithTheDefaults)
{
    WriteProject("[Project]\nName=DEMO\n");
    TScopeDialog* w = ShowWindow();
    for (int c = 1; c <= 6; ++c) {
        EXPECT_TRUE(w->Channel[size_t(c)].none->isChecked()) << c;
        EXPECT_EQ(w->AmplitudeIndex[size_t(c)], 12) << c;
        EXPECT_NEAR(w->Scale[size_t(c)], 0.08, 1e-12) << c;
        EXPECT_FALSE(w->Channel[size_t(c)].x1000->isChecked()) << c;
    }
    EXPECT_EQ(w->TimeBase, 1);
    EXPECT_TRUE(w->TriggerNoneRadioButton->isChecked());
    EXPECT_TRUE(w->TriggerLevelEdit->text().isEmpty());
    EXPECT_EQ(w->PointsSpinEdit->value(), 100);
    EXPECT_EQ(w->PeriodeSpinEdit->value(), 100);
    EXPECT_EQ(w->Config.nbVariable, 0);
    EXPECT_EQ(beeps->count(), 0);   // the empty channel list is refused without a sign
}

TEST_F(ScopeTest, SettingsAreReadIntoTheControlsAndWrittenBackKeyForKey)
{
    const QString file = WriteProject(QString::fromLatin1(kFixture));
    const QStringList stored = ScopeKeys(file);
    TScopeDialog* w = ShowWindow();
    EXPECT_EQ(w->AmplitudeIndex[1], 3);
    EXPECT_TRUE(w->Channel[1].x1000->isChecked());
    EXPECT_NEAR(w->Scale[1], 0.08, 1e-12);   // 80 pixels per unit / 1000
    EXPECT_TRUE(w->Channel[1].tor->isChecked());
    EXPECT_EQ(w->Channel[1].cards->currentText(), QStringLiteral("In8"));
    EXPECT_EQ(w->Channel[1].values->currentIndex(), 5);
    EXPECT_EQ(w->Channel[4].values->currentIndex(), 2);
    EXPECT_EQ(w->TimeBase, 50);
    EXPECT_TRUE(w->TriggerEqualRadioButton->isChecked());
    EXPECT_EQ(w->TriggerLevelEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(w->PointsSpinEdit->value(), 700);
    EXPECT_EQ(w->PeriodeSpinEdit->value(), 20);
    // The configuration built from them: channels 1 and 4, the trigger on input 5.
    EXPECT_EQ(w->Config.nbVariable, 2);
    EXPECT_EQ(w->Config.numVariable[0], 10242);
    EXPECT_EQ(w->Config.numVariable[1], 10252);
    EXPECT_EQ(w->Config.nbPoints, 700);
    EXPECT_EQ(w->Config.varDeclenchement, 10242);
    EXPECT_EQ(w->Config.seuilDeclenchement.AW(1), 0x0010);
    ASSERT_TRUE(w->close());
    EXPECT_EQ(ScopeKeys(file), stored);
    EXPECT_EQ(IniFile(file).readString("Project", "Name"), QStringLiteral("DEMO"));
    // The window's place, left where it was shown, is not written.
    EXPECT_FALSE(IniFile(file).keyExists("Scope", "Left"));
}

// The trigger lists are refilled with the logic cards after the settings
// are read: the stored trigger card and signal survive it.
TEST_F(ScopeTest, TheStoredTriggerSourceSurvivesTheRefillWithTheLogicCards)
{
    WriteProject(QString::fromLatin1(kFixture));
    TScopeDialog* w = ShowWindow();
    EXPECT_EQ(w->TriggerCardComboBox->count(), 5);
    EXPECT_EQ(w->TriggerCardComboBox->currentIndex(), 2);
    EXPECT_EQ(w->TriggerCardComboBox->currentText(), QStringLiteral("In8"));
    EXPECT_EQ(w->TriggerValueComboBox->currentIndex(), 5);
}

TEST_F(ScopeTest, AnAmplitudeOutsideTheTableIsTakenAsTheLast)
{
    WriteProject("[CH2]\nCalibre=13\n[CH3]\nCalibre=0\n[CH4]\nCalibre=255\n");
    TScopeDialog* w = ShowWindow();
    for (int c : {2, 3, 4}) {
        EXPECT_EQ(w->AmplitudeIndex[size_t(c)], 12) << c;
        EXPECT_NEAR(w->Scale[size_t(c)], 0.08, 1e-12) << c;
        EXPECT_EQ(w->HighlightedAmplitude[size_t(c)], 12) << c;
    }
    ASSERT_TRUE(w->close());
    EXPECT_EQ(IniFile(host.ProjectFile).readInteger("CH2", "Calibre", 0), 12);
}

TEST_F(ScopeTest, OddStoredValuesChangeNothingAndTorOfChannelFourIsWrittenAsTwo)
{
    WriteProject("[CH2]\nType=1\n[Trigger]\nCalibre=3\nCondition=9\n");
    TScopeDialog* w = ShowWindow();
    EXPECT_EQ(w->TimeBase, 1);
    EXPECT_TRUE(w->Channel[2].none->isChecked());
    EXPECT_TRUE(w->TriggerNoneRadioButton->isChecked());
    w->Channel[4].tor->click();
    ASSERT_TRUE(w->close());
    EXPECT_EQ(IniFile(host.ProjectFile).readInteger("CH4", "Type", 0), 2);
    EXPECT_EQ(IniFile(host.ProjectFile).readInteger("CH2", "Type", -1), 0);
}

TEST_F(ScopeTest, AProjectWithoutAFileGetsNothingWritten)
{
    host.ProjectFile = path("NEW.PRJ");
    TScopeDialog* w = ShowWindow();
    ASSERT_TRUE(w->close());
    EXPECT_FALSE(QFile::exists(path("NEW.PRJ")));
}

// The program hides the window (before a transfer, when debug mode ends),
// and Escape closes it: either way what the user changed is kept as the
// window's close keeps it, and the next window shows it. Escape goes through
// the close, so the window can be opened again.
TEST_F(ScopeTest, HideAndEscapeKeepWhatTheUserChangedAndTheNextWindowShowsIt)
{
    const struct {
        const char* name;
        std::function<void(TScopeDialog*)> leave;
    } ways[] = {{"hidden by the program", [](TScopeDialog*) { ScopeHide(); }},
                {"Escape", [](TScopeDialog* w) {
                     QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                     QCoreApplication::sendEvent(w, &escape);
                 }}};
    int points = 1500;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString file = WriteProject(QString::fromLatin1(kFixture));
        QPointer<TScopeDialog> w = ShowWindow();
        w->PointsSpinEdit->setValue(points);
        way.leave(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(ScopeWindow(), nullptr);
        EXPECT_EQ(IniFile(file).readInteger("Acq", "Size", 0), points);
        w = ShowWindow();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->PointsSpinEdit->value(), points);
        ScopeHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        points += 100;
    }
}

// The trigger level is kept as typed, as the project file gives it back: a
// level with blanks at its ends, or one the file cannot hold whole, is not
// lost with the former level kept in its place.
TEST_F(ScopeTest, TheTriggerLevelIsWrittenAsTheProjectFileGivesItBack)
{
    const struct {
        const char* what;
        QString typed;
        QString stored;
    } cases[] = {
        {"a number", "-2.5", "-2.5"},
        {"blanks at both ends", "  3.5 ", "3.5"},
        {"a tab at the end", "4\t", "4"},
        {"not a number yet", "1e", "1e"},
        {"empty", "", ""},
        {"256 digits: the first 255", QString(256, u'9'), QString(255, u'9')},
        {"a character outside Windows-1252", QString::fromUtf8("5\xe4\xb8\xad"), "5?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = WriteProject(QString::fromLatin1(kFixture));   // Level=1
        TScopeDialog* w = ShowWindow();
        w->TriggerLevelEdit->setText(c.typed);
        ASSERT_TRUE(w->close());
        EXPECT_EQ(IniFile(file).readString("Trigger", "Level", "missing"), c.stored);
        w = ShowWindow();
        EXPECT_EQ(w->TriggerLevelEdit->text(), c.stored);
        ASSERT_TRUE(w->close());
    }
}

// A period typed past 1..5000 stays as typed and is named at its field: the
// start sends no configuration, and the close keeps the file's own period,
// not the number the field was cut to.
TEST_F(ScopeTest, APeriodPastItsRangeIsShownAsTypedNamedAndNeitherSentNorStored)
{
    static int sends;
    for (const char* typed : {"70000", "0", "5001"}) {
        SCOPED_TRACE(typed);
        const QString file = WriteProject("[Project]\nName=DEMO\n");
        host.DebugMode = true;
        sends = 0;
        host.SendMessageToThread = [](tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t) -> uint8_t {
            ++sends;
            return 0;
        };
        TScopeDialog* w = ShowWindow();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        TRangeSpinBox* field = w->PeriodeSpinEdit;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(typed)) << "shown as typed";
        EXPECT_TRUE(field->Refusal().contains(QString::fromLatin1(typed))) << field->Refusal().toStdString();
        messages->clear();
        w->StartSpeedButtonClick();
        EXPECT_EQ(sends, 0) << "no configuration sent";
        EXPECT_FALSE(host.RessourcePrise);
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].text, field->Refusal());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        ASSERT_TRUE(w->close());
        EXPECT_FALSE(IniFile(file).keyExists("Acq", "Periode")) << "the refused period is not stored";
    }
}
