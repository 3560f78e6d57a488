// The card dialog: its controls, the name and model checks, help, and the
// translation of its texts.
#include "model/dialogs/CardDialog.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/Cp1252.h"
#include "model/services/HelpService.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the card dialog against a small language file written for each test. Its texts carry their
// own numbers, so a control showing T96 proves which section it was filled from, and the tests
// need none of the program's real texts. The language resource is set process-wide, so it is set
// before a dialog is made and cleared again afterwards.
class CardDialogTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        QByteArray texts;
        for (int n : {78, 79, 95, 96, 97, 98, 122})
            texts += "[" + QByteArray::number(n) + "]\r\n0=T" + QByteArray::number(n) + "\r\n";
        // One section for each entry of the model list, starting at 241, the tag of ModelComboBox:
        // entry 0 reads E0 from [241] and entry 15 reads E15 from [256].
        for (int i = 0; i < 16; ++i)
            texts += "[" + QByteArray::number(241 + i) + "]\r\n0=E" + QByteArray::number(i) + "\r\n";
        texts += "[2000]\r\n0=HELPBASE\r\n";
        writeFile(program() + "/Str/CARDS.STR", texts);
        SetLanguageRessource("CARDS.STR");
    }
    void TearDown() override
    {
        // The resource would otherwise stay set for the tests that follow.
        SetLanguageRessource(QString());
        QuilderTest::TearDown();
    }
    // A rack with AXE1 in slot B and AXE2 in slot C, the dialog editing slot B.
    static void editSlotB(TCardDialog& d)
    {
        // The index in the list is the slot: 1 is B, 2 is C, and 10 is one of the serial slots.
        // The name is filled in before the dialog is shown, and the checks then expect OldName()
        // to be AXE1, the name this card may keep.
        TCardArray list;
        list[1].Name = "AXE1";
        list[2].Name = "AXE2";
        list[10].Name = "SERIAL1";
        d.setCardList(list);
        d.NameEdit()->setText("AXE1");
        d.ModelComboBox()->setCurrentIndex(2);
        d.show();
    }
    // Counts from the start of each test and is not reset between the rows of a table, so a test
    // with several dialogs compares the count before and after.
    CountingBeeps beeps;
};

TEST_F(CardDialogTest, ControlsCarryTheirNamesAndTextNumbers)
{
    TCardDialog d;
    struct Control {
        const char* name;
        const char* kind;
        int tag;
        bool visible;
    };
    const std::vector<Control> controls = {
        {"NamePanel", "QLabel", 96, true},          {"NameEdit", "QLineEdit", 0, true},
        {"ModelPanel", "QLabel", 97, false},        {"ModelComboBox", "QComboBox", 241, false},
        {"OkButton", "QPushButton", 122, true},     {"CancelButton", "QPushButton", 78, true},
        {"HelpButton", "QPushButton", 79, true},    {"Image", "QLabel", 0, true},
        {"InfoPanel", "QLabel", 98, true},          {"InfoEdit", "QLineEdit", 0, true},
    };
    // Shown first, because isVisible() is false for each child of a window that is not on screen.
    // The model label and its list are expected hidden even then.
    d.show();
    for (const Control& c : controls) {
        auto* w = d.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(w->inherits(c.kind)) << c.name;
        EXPECT_EQ(tagOf(w), c.tag) << c.name;
        EXPECT_EQ(w->isVisible(), c.visible) << c.name;
    }
    EXPECT_EQ(tagOf(&d), 95);
    EXPECT_EQ(d.NameEdit()->maxLength(), 255);
    EXPECT_EQ(d.ModelComboBox()->count(), 16);
    EXPECT_EQ(d.ModelComboBox()->maxVisibleItems(), 9);
    EXPECT_FALSE(d.ModelComboBox()->isEditable());
    EXPECT_TRUE(d.findChild<QPushButton*>("OkButton")->isDefault());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CardDialogTest, ShowingTranslatesEverythingButTheOkButton)
{
    TCardDialog d;
    // Chosen before the dialog is shown, since showing replaces the texts of the entries; the
    // selection has to survive that.
    d.ModelComboBox()->setCurrentIndex(7);
    d.show();
    EXPECT_EQ(d.windowTitle(), "T95");
    EXPECT_EQ(d.findChild<QLabel*>("NamePanel")->text(), "T96");
    EXPECT_EQ(d.findChild<QLabel*>("ModelPanel")->text(), "T97");
    EXPECT_EQ(d.findChild<QLabel*>("InfoPanel")->text(), "T98");
    EXPECT_EQ(d.findChild<QPushButton*>("CancelButton")->text(), "T78");
    EXPECT_EQ(d.findChild<QPushButton*>("HelpButton")->text(), "T79");
    EXPECT_EQ(d.findChild<QPushButton*>("OkButton")->text(), "OK");
    EXPECT_EQ(d.ModelComboBox()->itemText(0), "E0");
    EXPECT_EQ(d.ModelComboBox()->itemText(15), "E15");
    EXPECT_EQ(d.ModelComboBox()->currentIndex(), 7);
}

TEST_F(CardDialogTest, DesignTextsAreTheSystemsOwn)
{
    // Cleared before the dialog is made, and the dialog is not shown, so what is read here are the
    // texts the constructor gave it.
    SetLanguageRessource(QString());
    TCardDialog d;
    EXPECT_EQ(d.windowTitle(), "Cartes");
    EXPECT_EQ(d.findChild<QLabel*>("NamePanel")->text(), "Nom :");
    EXPECT_EQ(d.findChild<QLabel*>("ModelPanel")->text(), QString::fromUtf8("Modèle :"));
    EXPECT_EQ(d.ModelComboBox()->itemText(0), "NONE");
    EXPECT_EQ(d.ModelComboBox()->itemText(15), "KXQ Stepper");
    EXPECT_EQ(d.ModelComboBox()->itemText(5), QString::fromUtf8("KXE 24 Entrées"));
}

TEST_F(CardDialogTest, NameChecks)
{
    TCardDialog d;
    editSlotB(d);
    EXPECT_EQ(d.OldName(), "AXE1");
    const std::vector<std::pair<const char*, bool>> cases = {
        {"AXE1", true},     // the card keeps its own name
        {"AXE2", false},    // the name of slot C
        {"axe1", true},     // the card's own name in other letters
        {"axe2", false},    // slot C's name in other letters: one name to the compiler
        {"SERIAL1", true},  // the serial slots are not part of the check
        {"", false},
        {"A B", false},
        {"A.B", false},
        {"A+B", false},
        {"{IN_1~}", false},   // an axis card's name is a word of the tasks: the rule of names
        {"PRINT", false},     // a keyword
        {"Print", false},
        {"AXE_1", true},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(d.NameValid(name), valid) << name;
    EXPECT_TRUE(d.NameExist("AXE2"));
    EXPECT_FALSE(d.NameExist("SERIAL1"));
}

TEST_F(CardDialogTest, OkClosesOnlyWithAValidNameAndAModel)
{
    struct Case {
        const char* name;
        int entry;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"AXE3", 2, true},
        {"AXE2", 2, false},   // used by slot C
        {"A B", 2, false},
        {"AXE3", 0, false},   // no model: only Cancel leaves
        {"AXE3", 15, true},
        {"PRINT", 2, false},     // an axis card's name is a word of the tasks: no keyword
        {"{IN_1~}", 2, false},   // nor what no word is
        {"PRINT", 8, true},      // an analogue input card's name is no word of the tasks
        {"{IN_1~}", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " entry " + std::to_string(c.entry));
        // Each row gets a new dialog, because an accepted one is closed and keeps its result.
        TCardDialog d;
        editSlotB(d);
        d.NameEdit()->setText(c.name);
        d.ModelComboBox()->setCurrentIndex(c.entry);
        const int beepsBefore = beeps.count();
        d.findChild<QPushButton*>("OkButton")->click();
        EXPECT_EQ(d.isVisible(), !c.closes);
        // A dialog that was never closed also reports Rejected, so the result alone cannot tell a
        // refusal from a cancel; the visibility check above does.
        EXPECT_EQ(d.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(beeps.count() - beepsBefore, c.closes ? 0 : 1);
        // A refusal must leave the typed name as it was, so the user can correct it.
        EXPECT_EQ(d.NameEdit()->text(), c.name);
    }
}

TEST_F(CardDialogTest, TheFirstEntryIsNoModelWhateverItsText)
{
    TCardDialog d;
    d.show();
    d.ModelComboBox()->setCurrentIndex(0);
    EXPECT_EQ(d.ModelComboBox()->currentText(), "E0");
    EXPECT_FALSE(d.ModelValid());
    d.ModelComboBox()->setCurrentIndex(1);
    EXPECT_TRUE(d.ModelValid());
    // With no selection the index is -1, which has to count as no model just as entry 0 does.
    d.ModelComboBox()->setCurrentIndex(-1);
    EXPECT_FALSE(d.ModelValid());
}

TEST_F(CardDialogTest, CancelLeavesWithoutChecks)
{
    TCardDialog d;
    d.show();
    // The name is still empty and no model was chosen, so OK would refuse here; Cancel has to
    // close without a beep.
    d.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(CardDialogTest, HelpOpensTheDialogsTopic)
{
    // Made before the click so that it receives the request instead of a help viewer being opened.
    RecordingHelp help;
    TCardDialog d;
    d.show();
    d.findChild<QPushButton*>("HelpButton")->click();
    ASSERT_EQ(help.requests().size(), 1u);
    // The name comes from entry 0 of section 2000 in the test's language file, with .hlp added.
    EXPECT_EQ(help.requests()[0].file, "HELPBASE.hlp");
    EXPECT_EQ(help.requests()[0].context, 1513);
}

TEST_F(CardDialogTest, EntriesAndModels)
{
    // Entries and model numbers agree up to 9, then the list leaves out 10 and 11: entry 10 is
    // model 12 and entry 15 is model 17. A cast from the index would therefore pick the wrong card
    // for the last six entries.
    const int models[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17};
    for (int entry = 0; entry < 16; ++entry) {
        EXPECT_EQ(int(TCardDialog::ModelOfEntry(entry)), models[entry]);
        EXPECT_EQ(TCardDialog::EntryOfModel(TModel(models[entry])), entry);
    }
    // A model the list does not offer gives -1, the index Qt takes as no selection, and -1 in turn
    // gives the model None.
    EXPECT_EQ(TCardDialog::EntryOfModel(TModel::Comm1Card), -1);
    EXPECT_EQ(TCardDialog::EntryOfModel(TModel::Comm2Card), -1);
    EXPECT_EQ(TCardDialog::ModelOfEntry(-1), TModel::None);
}

} // namespace
