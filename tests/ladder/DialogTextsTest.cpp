// The ladder editor's dialogs: their texts come from the library's language
// file in every language (in English no French caption is left), and each
// refuses a text its lines in the task text could not hold.
#include "ladder/ElementDialogs.h"
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderTexts.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <set>

namespace {

// Fixture for the dialog tests. The dialogs and the expected texts both go through ReadString, so
// the language file is chosen before a test builds its first dialog; which language it reads is
// left to the test, through WriteLanguage.
class LadderDialogTest : public QuilderTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's set-up, which therefore has to be called by
        // hand.
        QuilderTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDLAD.STR"));
    }
};

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

// Every dialog of the editor, as the editor opens them.
std::vector<std::pair<const char*, DialogMaker>> everyDialog()
{
    // Static so that the captureless "local name" lambda below can use it. As an ordinary local it
    // would have to be captured, and a reference to it would dangle once this function returns.
    static const QStringList locals = defaultLocalNames(QStringLiteral("Bit"));
    TBlocTypeRecord timer;
    timer.BlocType = TBlocType::TIMER;
    timer.TimerName = QStringLiteral("T1");
    timer.TimerUnit = QStringLiteral("s");
    TBlocTypeRecord counter;
    counter.BlocType = TBlocType::COUNTER;
    counter.CounterName = QStringLiteral("C1");
    // Answers with an empty string whatever name it is asked about, so that no name is reported as
    // another block's.
    auto none = [](const QString&) { return QString(); };
    // Makers are returned instead of dialogs, so that the ReadString calls inside them run when
    // the test calls the maker, after it has set the language. The records and the look-up are
    // captured by copy because the makers outlive this function.
    return {
        {"timer", [=] { return std::make_unique<TPLCInfo>(TPLCInfo::Kind::Timer, timer, QStringList{"V"}, none); }},
        {"counter", [=] { return std::make_unique<TPLCInfo>(TPLCInfo::Kind::Counter, counter, QStringList{"V"}, none); }},
        {"comment", [] { return std::make_unique<TPLCFicheCommentaire>(ReadString(ladtext::Network) + " 1", "c"); }},
        {"condition", [] {
             return std::make_unique<TPLCFicheEditLibre>(ReadString(ladtext::ConditionPrompt), "X",
                                                         TGeneCode::ConditionTextRoom());
         }},
        {"action", [] {
             return std::make_unique<TPLCFicheEditLibre>(ReadString(ladtext::ActionPrompt), "X",
                                                         TGeneCode::ActionTextRoom());
         }},
        {"go to", [] { return std::make_unique<TPLCFicheChercherReseau>(1, 2); }},
        {"local name", [] { return std::make_unique<TPLCEditeurVarLocale>(locals, 3); }},
        {"print", [] { return std::make_unique<TPLCFicheImpression>(2); }},
    };
}

// What a dialog shows in words: its caption and the texts of its buttons,
// labels and groups.
QStringList shownTexts(QDialog& d)
{
    // The caption comes first, even when it is empty. findChildren searches the whole tree below
    // the dialog, so a label or radio button nested inside a group box is found as well.
    QStringList texts{d.windowTitle()};
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        texts << b->text();
    for (QLabel* l : d.findChildren<QLabel*>())
        texts << l->text();
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        texts << g->title();
    return texts;
}

// The texts of the language file whose French differs from their English.
std::set<QString> frenchOnlyTexts()
{
    // A set holds a text once however many sections repeat it, so its size counts distinct texts.
    std::set<QString> french;
    // Read straight from the file and not through ReadString, because ReadString gives one
    // language at a time and the comparison needs both side by side.
    const IniFile file(sourcePath("assets/Str/KRDLAD.STR"));
    for (const QString& section : file.readSections()) {
        // Keys "0" and "1" are the same numbers that WriteLanguage takes for French and English.
        // Both texts are trimmed, and the test trims what it looks up, so padding cannot hide a
        // match.
        const QString fr = file.readString(section, "0", {}).trimmed();
        const QString en = file.readString(section, "1", {}).trimmed();
        // A text that is the same in both languages must stay out of the set, or the English
        // dialogs would be blamed for showing it.
        if (!fr.isEmpty() && fr != en)
            french.insert(fr);
    }
    return french;
}

} // namespace

TEST_F(LadderDialogTest, InEnglishNoDialogShowsAFrenchText)
{
    // The language has to be set before make() is called below, since the dialogs read their texts
    // while they are built.
    WriteLanguage(1);
    const std::set<QString> french = frenchOnlyTexts();
    // Guards the test against passing for nothing: with an unreadable or nearly empty file the set
    // would hold next to no texts and the look-ups below would find no French anywhere.
    ASSERT_GT(french.size(), 100u);
    for (const auto& [name, make] : everyDialog()) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> d = make();
        const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
        QStringList captions;
        for (QPushButton* b : buttons)
            captions << b->text();
        // QStringList::contains compares whole strings, so a button reading "Cancel..." would not
        // count as "Cancel".
        EXPECT_TRUE(captions.contains("OK") && captions.contains("Cancel") && captions.contains("Help"))
            << captions.join(", ").toStdString();
        // A group box needs its own check, because the loop below lets a null text through and a
        // title that was never set would pass there.
        for (QGroupBox* group : d->findChildren<QGroupBox*>())
            EXPECT_FALSE(group->title().isEmpty()) << group->objectName().toStdString();
        for (const QString& text : shownTexts(*d)) {
            // A null string passes: it belongs to a widget that was given no text. A text that is
            // present but empty or made of blanks fails, as a missing entry in the language file
            // would give.
            EXPECT_FALSE(text.trimmed().isEmpty() && !text.isNull()) << "an empty caption";
            // The look-up compares the whole text with the file's French entries.
            EXPECT_EQ(french.count(text.trimmed()), 0u) << text.toStdString();
            // A caption composed of several pieces, such as a word followed by a number, equals no
            // entry of the file and slips past the look-up above. This search finds a word
            // anywhere inside the text, and it minds upper and lower case.
            for (const char* word : {"Annuler", "Aide", "Nom", "Valeur", "Temporisateur", "compteur", "Editeur", "Réseau"})
                EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
        }
    }
}

TEST_F(LadderDialogTest, InFrenchTheButtonsAreFrench)
{
    // As in the English test, the language comes before the dialogs are built.
    WriteLanguage(0);
    for (const auto& [name, make] : everyDialog()) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> d = make();
        QStringList captions;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            captions << b->text();
        // "OK" is expected in both languages; the other two buttons tell which language was read.
        EXPECT_TRUE(captions.contains("OK") && captions.contains("Annuler") && captions.contains("Aide"))
            << captions.join(", ").toStdString();
    }
}

// OK refuses a text longer than its lines leave it, with the characters
// beyond selected, and keeps the dialog open.
TEST_F(LadderDialogTest, TextsThatCannotFitTheirLinesAreRefusedByTheirDialogs)
{
    // One dialog with a text of a given length in one field. The field is found by its Qt object
    // name, and room is the greatest length that OK accepts there.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(const QString&)> make;
        const char* field;
        int room;
    };
    auto none = [](const QString&) { return QString(); };
    // The rooms are written out as numbers, not taken from TGeneCode, so a change in what the
    // lines can hold makes this test fail. A condition has 8 characters less than an action, 243
    // against 251.
    const Case cases[] = {
        {"an action", [](const QString& t) { return std::make_unique<TPLCFicheEditLibre>("", t, TGeneCode::ActionTextRoom()); },
         "PLCFicheEditLibreEdit", 251},
        {"a condition",
         [](const QString& t) { return std::make_unique<TPLCFicheEditLibre>("", t, TGeneCode::ConditionTextRoom()); },
         "PLCFicheEditLibreEdit", 243},
        {"a timer's name",
         [none](const QString& t) {
             TBlocTypeRecord b;
             b.TimerName = t;
             b.TimerUnit = QStringLiteral("s");
             // A whole preset within bounds, so that the name is left as the one thing OK can
             // object to. The counter below gets its 3 for the same reason.
             b.TimerValue = 3;
             return std::make_unique<TPLCInfo>(TPLCInfo::Kind::Timer, b, QStringList{}, none);
         },
         "PLCInfoEditName", 116},
        {"a counter's name",
         [none](const QString& t) {
             TBlocTypeRecord b;
             b.BlocType = TBlocType::COUNTER;
             b.CounterName = t;
             b.CountValue = 3;
             return std::make_unique<TPLCInfo>(TPLCInfo::Kind::Counter, b, QStringList{}, none);
         },
         "PLCInfoEditName", 110},
        {"a local name",
         [](const QString& t) {
             // The name under edit is number 3. The other names keep their defaults, which begin
             // with "Bit" and so cannot equal a run of x.
             QStringList locals = defaultLocalNames(QStringLiteral("Bit"));
             locals[3] = t;
             return std::make_unique<TPLCEditeurVarLocale>(locals, 3);
         },
         "PLCFicheEditVarLocale", 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides of the limit are tried: for an action 251 characters are accepted and 252
        // refused.
        for (int length : {c.room, c.room + 1}) {
            SCOPED_TRACE(length);
            CountingBeeps beeps;
            // A run of x is also a well-formed name, so no rule about characters can cause the
            // refusal in the name fields.
            std::unique_ptr<QDialog> d = c.make(QString(length, QLatin1Char('x')));
            // isVisible is true for a shown dialog alone, so without this the check that a refusal
            // leaves the dialog open could not pass.
            d->show();
            auto* field = d->findChild<QLineEdit*>(c.field);
            ASSERT_NE(field, nullptr);
            // QLineEdit::setText cuts a text at the field's maximum length. The case one past the
            // room therefore also shows that the field lets the extra character in and leaves the
            // refusal to OK.
            field->setText(QString(length, QLatin1Char('x')));
            // The object names differ from dialog to dialog but end in "OK", so the button is
            // found by that ending.
            QPushButton* ok = nullptr;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName().endsWith("OK"))
                    ok = b;
            ASSERT_NE(ok, nullptr);
            // click() runs the connected slots before it returns, so the result and the selection
            // can be read at once.
            ok->click();
            if (length == c.room) {
                EXPECT_EQ(d->result(), QDialog::Accepted);
                EXPECT_EQ(beeps.count(), 0);
            } else {
                // A new QDialog already has the result Rejected, so this line alone does not show
                // that the dialog stayed; the visibility check after it does.
                EXPECT_NE(d->result(), QDialog::Accepted);
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(beeps.count(), 1);
                // Positions count from 0. Of 252 characters, 0 to 250 fit and the selection starts
                // at 251 with a length of 1.
                EXPECT_EQ(field->selectionStart(), c.room);
                EXPECT_EQ(field->selectedText().size(), 1);
            }
        }
    }
}

// A refusal says why, under the fields, in the language of the moment: a
// character a task text cannot carry (named), a name that would not compile
// (the character or the word), a name taken, a text too long, a number that
// does not read, a network number, print range or list that names none of
// the diagram's networks or does not read. The offending characters are
// selected and the dialog stays.
TEST_F(LadderDialogTest, ARefusalShowsItsReasonInTheDialogInEitherLanguage)
{
    auto none = [](const QString&) { return QString(); };
    // Builds a timer or counter dialog from one name, which goes into the field that belongs to
    // the type. No preset is given; the cases about presets type theirs into the field afterwards.
    auto block = [none](TBlocType type, const QString& name) {
        TBlocTypeRecord b;
        b.BlocType = type;
        (type == TBlocType::TIMER ? b.TimerName : b.CounterName) = name;
        b.TimerUnit = QStringLiteral("s");
        return std::make_unique<TPLCInfo>(type == TBlocType::TIMER ? TPLCInfo::Kind::Timer : TPLCInfo::Kind::Counter,
                                          b, QStringList{}, none);
    };
    auto timer = [block](const QString& t) -> std::unique_ptr<QDialog> { return block(TBlocType::TIMER, t); };
    auto counter = [block](const QString& t) -> std::unique_ptr<QDialog> { return block(TBlocType::COUNTER, t); };
    auto local = [](const QString& t) -> std::unique_ptr<QDialog> {
        QStringList locals = defaultLocalNames(QStringLiteral("Bit"));
        locals[3] = t;
        return std::make_unique<TPLCEditeurVarLocale>(locals, 3);
    };
    auto action = [](const QString& t) -> std::unique_ptr<QDialog> {
        return std::make_unique<TPLCFicheEditLibre>("", t, TGeneCode::ActionTextRoom());
    };
    auto comment = [](const QString& t) -> std::unique_ptr<QDialog> {
        return std::make_unique<TPLCFicheCommentaire>("", t);
    };
    // The go-to dialog on a diagram of n networks; the print dialog on a
    // diagram of 2 networks, its range chosen with the other end given, or
    // its list chosen.
    auto goTo = [](int n) {
        // The text argument is ignored here, since the loop types it into the field itself. The
        // count n is copied into the inner lambda, which is called after the outer one has
        // returned.
        return [n](const QString&) -> std::unique_ptr<QDialog> { return std::make_unique<TPLCFicheChercherReseau>(1, n); };
    };
    auto rangeWith = [](const char* first, const char* last) {
        return [=](const QString&) -> std::unique_ptr<QDialog> {
            auto d = std::make_unique<TPLCFicheImpression>(2);
            // The range is chosen first, as the cases are about the checks OK makes for that
            // choice. The end under test is left empty here and filled by the loop: rangeWith("2",
            // "") with "1" typed gives the range from 2 to 1.
            d->PLCPrintRbtnPartie->setChecked(true);
            d->PLCPrintEditPartie1->setText(first);
            d->PLCPrintEditPartie2->setText(last);
            return d;
        };
    };
    auto list = [](const QString&) -> std::unique_ptr<QDialog> {
        auto d = std::make_unique<TPLCFicheImpression>(2);
        d->PLCPrintRbtnSelection->setChecked(true);
        return d;
    };
    // A row says what is typed into which field, which characters must end up selected, and which
    // text must be shown with which argument. An empty argument means that the text is expected as
    // it stands.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>(const QString&)> make;
        const char* field;
        QString typed;
        QString selected;
        uint16_t reason;
        QString argument;
        // The default lets rows with one argument leave it out; the list going down, "2-1", is the
        // row that needs both, "1" and "2".
        QString second = {};   // the reason's second argument, if it has one
    };
    // Both characters are refused as lying outside the code page. The comment row holds the two at
    // once and expects the arrow, the first of them, to be selected and named.
    const QString arrow = QString::fromUtf8("\u2192"), han = QString::fromUtf8("\u4E2D");
    // One character more than the 76 a local name may have, so a single x is selected.
    const QString longName(77, QLatin1Char('x'));
    const Case cases[] = {
        {"a comment", comment, "PLCFicheCommentaireEditCommentaire", "Pump" + arrow + "Tank " + han, arrow,
         ladtext::CharacterNotInCodePage, arrow},
        {"an action", action, "PLCFicheEditLibreEdit", "Q=" + han, han, ladtext::CharacterNotInCodePage, han},
        {"a long action", action, "PLCFicheEditLibreEdit", QString(252, QLatin1Char('x')), "x", ladtext::TextNoRoom,
         "251"},
        {"a timer with a space", timer, "PLCInfoEditName", "Timer 1", " ", ladtext::NameCharacter, " "},
        {"a timer with a quote", timer, "PLCInfoEditName", "T1'x", "'", ladtext::NameCharacter, "'"},
        {"a counter from a digit", counter, "PLCInfoEditName", "1T", "1", ladtext::NameCharacter, "1"},
        {"a counter named by a word", counter, "PLCInfoEditName", "CanLocal", "CanLocal", ladtext::NameReserved,
         "CANLOCAL&"},
        {"a timer named by an arrow", timer, "PLCInfoEditName", arrow, arrow, ladtext::CharacterNotInCodePage, arrow},
        {"a timer without a name", timer, "PLCInfoEditName", "", "", ladtext::NameNeeded, ""},
        {"a local name in Chinese", local, "PLCFicheEditVarLocale", han, han, ladtext::CharacterNotInCodePage, han},
        {"a local name taken", local, "PLCFicheEditVarLocale", "Bit10", "Bit10", ladtext::LocalNameTaken, "Bit10"},
        {"a long local name", local, "PLCFicheEditVarLocale", longName, "x", ladtext::NameTooLong, "76"},
        {"a counter's preset with a point",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::COUNTER, "C1"); },
         "PLCInfoEditValue", "12.5", ".", ladtext::NotANumber, "."},
        {"a network number with a letter", [](const QString&) -> std::unique_ptr<QDialog> {
             return std::make_unique<TPLCFicheChercherReseau>(1, 2);
         }, "PLCFicheEditNumRes", "1a", "a", ladtext::NotANumber, "a"},
        // A number written right but past the range is said so, with its
        // bound, the whole number selected.
        {"a counter's preset past a long",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::COUNTER, "C1"); },
         "PLCInfoEditValue", "2147483648", "2147483648", ladtext::ValueTooLarge, "2000000"},
        {"a counter's preset below a long",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::COUNTER, "C1"); },
         "PLCInfoEditValue", "-2147483649", "-2147483649", ladtext::ValueTooSmall, "-2147483648"},
        {"a timer's preset below a long",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::TIMER, "T1"); },
         "PLCInfoEditValue", "-2147483649", "-2147483649", ladtext::ValueTooSmall, "-2147483648"},
        {"a timer's fraction that reads as its bound",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::TIMER, "T1"); },
         "PLCInfoEditValue", "1999.9999999999999999", "1999.9999999999999999", ladtext::WholeSeconds, ""},
        {"a timer's preset past a real",
         [block](const QString&) -> std::unique_ptr<QDialog> { return block(TBlocType::TIMER, "T1"); },
         "PLCInfoEditValue", "1e400", "1e400", ladtext::ValueTooLarge, "2000"},
        {"a network number past a long", [](const QString&) -> std::unique_ptr<QDialog> {
             // Reading the number and finding its network are two checks with two reasons.
             // 99999999999 does not fit 32 bits and is told the bound 2147483648, while 2147483647
             // in a row below reads well and is told the diagram's 2 networks.
             return std::make_unique<TPLCFicheChercherReseau>(1, 2);
         }, "PLCFicheEditNumRes", "99999999999", "99999999999", ladtext::ValueTooLarge, "2147483648"},
        // A network number that names none of the diagram's networks.
        {"network 0", goTo(2), "PLCFicheEditNumRes", "0", "0", ladtext::NetworksOneTo, "2"},
        {"network -1", goTo(2), "PLCFicheEditNumRes", "-1", "-1", ladtext::NetworksOneTo, "2"},
        {"the network after the last", goTo(2), "PLCFicheEditNumRes", "3", "3", ladtext::NetworksOneTo, "2"},
        {"the largest long as a network", goTo(2), "PLCFicheEditNumRes", "2147483647", "2147483647",
         ladtext::NetworksOneTo, "2"},
        {"network 2 of a one-network diagram", goTo(1), "PLCFicheEditNumRes", "2", "2", ladtext::OneNetwork, ""},
        // The print range: each end a number, the end not before the start,
        // and at least one network of the diagram within it.
        {"a range from a letter", rangeWith("", "2"), "PLCPrintEditPartie1", "1x", "x", ladtext::NotANumber, "x"},
        {"a range to nothing", rangeWith("1", ""), "PLCPrintEditPartie2", "", "", ladtext::NumberIncomplete, ""},
        {"a range from 2 to 1", rangeWith("2", ""), "PLCPrintEditPartie2", "1", "1", ladtext::RangeEndBeforeStart, "2"},
        {"a range to a number past a long", rangeWith("1", ""), "PLCPrintEditPartie2", "99999999999", "99999999999",
         ladtext::ValueTooLarge, "2147483648"},
        {"a range from 0 to 0", rangeWith("0", ""), "PLCPrintEditPartie2", "0", "0", ladtext::NetworksOneTo, "2"},
        {"a range from 3 to 5", rangeWith("", "5"), "PLCPrintEditPartie1", "3", "3", ladtext::NetworksOneTo, "2"},
        // The print list: numbers joined by "-", increasing, at least one of
        // them a network of the diagram.
        {"a list with a letter", list, "PLCPrintEditSelection", "1-a", "a", ladtext::ListCharacter, "a"},
        {"a list with a doubled dash", list, "PLCPrintEditSelection", "1--2", "-", ladtext::ListDashAlone, ""},
        {"a list that ends with a dash", list, "PLCPrintEditSelection", "1-", "-", ladtext::ListDashAlone, ""},
        {"an empty list", list, "PLCPrintEditSelection", "", "", ladtext::ListEmpty, ""},
        {"a list going down", list, "PLCPrintEditSelection", "2-1", "1", ladtext::ListNotIncreasing, "1", "2"},
        {"a list with a number past a long", list, "PLCPrintEditSelection", "1-99999999999", "99999999999",
         ladtext::ValueTooLarge, "2147483648"},
        {"a list of network 0", list, "PLCPrintEditSelection", "0", "0", ladtext::NetworksOneTo, "2"},
        {"a list of network 3", list, "PLCPrintEditSelection", "3", "3", ladtext::NetworksOneTo, "2"},
    };
    // All cases run in both languages. The dialog is built anew each time, after the language is
    // set, so no selection or reason is carried over from the case before.
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language ? " in English" : " in French"));
            CountingBeeps beeps;
            std::unique_ptr<QDialog> d = c.make(c.typed);
            d->show();
            auto* field = d->findChild<QLineEdit*>(c.field);
            auto* reason = d->findChild<QLabel*>("PLCRefusalReason");
            ASSERT_TRUE(field && reason);
            // Checked once the dialog is shown, since a child of a hidden window is never visible.
            // It proves that the reason seen later was brought up by OK.
            EXPECT_FALSE(reason->isVisible());
            field->setText(c.typed);
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName().endsWith("OK"))
                    b->click();
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(beeps.count(), 1);
            // selectedText is empty when nothing is selected, so the rows about an empty field
            // expect no selection at all.
            EXPECT_EQ(field->selectedText(), c.selected);
            // arg fills the lowest-numbered place marker left in the text. The first call thus
            // places the argument and the second call, below, the second one; a text without a
            // marker must not get the call.
            QString expected = c.argument.isEmpty() ? ReadString(c.reason) : ReadString(c.reason).arg(c.argument);
            if (!c.second.isEmpty())
                expected = expected.arg(c.second);
            // If the text were missing from the file, an empty reason would equal an empty
            // expectation below. This line rules that out.
            EXPECT_FALSE(ReadString(c.reason).isEmpty());
            EXPECT_EQ(reason->text(), expected);
            EXPECT_TRUE(reason->isVisible());
        }
    }
}
