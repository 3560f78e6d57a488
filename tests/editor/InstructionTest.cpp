// The instruction line codec and the EDIT and FORMAT$ dialogs: splits and
// rebuilds as tables of cases, the dialogs driven offscreen through their
// controls and through the editor window's buttons.
#include "editor/InstructionDialogs.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/KeptLineCases.h"
#include "model/services/HelpService.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <memory>

namespace {

struct SplitCase {
    const char* line;
    const char* prefix;
    const char* cmd;
    QStringList params;
    const char* postfix;
};

const SplitCase kSplits[] = {
    {"  X = Edit(1,2,3,0,0,0) ' note", "  ", "X = Edit", {"1", "2", "3", "0", "0", "0"}, " ' note"},
    // Strings and nested parentheses hold their commas; the call ends at its
    // own ")", a comment (' or {{) ends the code.
    {" Print Format$(\"a,b\",1)", " ", "Print Format$", {"\"a,b\"", "1"}, ""},
    {" A(B(1,2),3)", " ", "A", {"B(1,2)", "3"}, ""},
    {" X = Edit(1,2) ' a (b), c)", " ", "X = Edit", {"1", "2"}, " ' a (b), c)"},
    {" F(\")\",\"'\") {{ ) }}", " ", "F", {"\")\"", "\"'\""}, " {{ ) }}"},
    {" S = \"(\" + F(1) + G(2)", " ", "S = \"(\" + F", {"1"}, " + G(2)"},
    // A list not closed runs to the comment or the line's end.
    {" F(1, 2  ' open", " ", "F", {"1", " 2"}, "  ' open"},
    // Blanks kept; empty parameters between commas; a trailing "," adds none.
    {"F( 1 ,,3,)x", "", "F", {" 1 ", "", "3"}, "x"},
    {"F()", "", "F", {}, ""},
    // No list: the code is Cmd, the blanks and comment after it Postfix.
    {"   Cls", "   ", "Cls", {}, ""},
    {" Edit  ' (here)", " ", "Edit", {}, "  ' (here)"},
    {"A)B(C", "", "A)B", {"C"}, ""},
    {"", "", "", {}, ""},
};

} // namespace

TEST(TaskCommand, SplitsTheTableOfLines)
{
    for (const SplitCase& c : kSplits) {
        QString prefix = "old", cmd = "old", postfix = "<kept>";
        TParamTab tab;
        tab.Tab = {"stale"};
        ASSERT_TRUE(StrToCmd(prefix, QString::fromUtf8(c.line), cmd, tab, postfix)) << c.line;
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.line;
        EXPECT_EQ(cmd, QString::fromUtf8(c.cmd)) << c.line;
        EXPECT_EQ(tab.Tab, c.params) << c.line;
        EXPECT_EQ(postfix, QString::fromUtf8(c.postfix)) << c.line;
    }
}

TEST(TaskCommand, RebuildsLinesWithoutBlanksAfterTheCommas)
{
    TParamTab tab;
    EXPECT_EQ(CmdToStr(" ", "Cls", tab, " ' x"), " Cls ' x");
    tab.Tab = {"1", " 2", ""};
    EXPECT_EQ(CmdToStr("  ", "F", tab, ""), "  F(1, 2,)");
    // A line is never cut, however long.
    tab.Tab = {QString(300, 'a')};
    EXPECT_EQ(CmdToStr(" ", "F", tab, ")"), " F(" + QString(300, 'a') + "))");
    // A split and a rebuild give the line back.
    TCmdLine parts;
    ASSERT_TRUE(StrToCmd("  X = Edit(1,2,3,0,0,0) ' note", parts));
    EXPECT_EQ(CmdToStr(parts), "  X = Edit(1,2,3,0,0,0) ' note");
}

TEST(TaskCommand, TrimsBlanksOnly)
{
    EXPECT_EQ(LTrim("  \ta "), "\ta ");
    EXPECT_EQ(RTrim(" a\t  "), " a\t");
    EXPECT_EQ(LTrim("   "), "");
    EXPECT_EQ(RTrim(""), "");
}

// A line of more than 100 parameters would not fit the table: it is refused
// and nothing is split.
TEST(TaskCommand, MoreThanAHundredParametersAreRefused)
{
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred << QString::number(i % 10);
    TCmdLine parts;
    EXPECT_TRUE(StrToCmd("F(" + hundred.join(',') + ")", parts));
    EXPECT_EQ(parts.ParamTab.Number(), 100);
    TCmdLine refused;
    refused.Cmd = "untouched";
    EXPECT_FALSE(StrToCmd("F(" + hundred.join(',') + ",1)", refused));
    EXPECT_EQ(refused.Cmd, "untouched");
    EXPECT_EQ(refused.ParamTab.Number(), 0);
}

TEST(TaskCommand, ByteValueOfParameters)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"300", 44}, {"16", 16}, {" 7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-1", 255}};
    for (const auto& c : cases)
        EXPECT_EQ(ByteValue(c.text), c.value) << c.text;
}

// ---------------------------------------------------------------- the dialogs

class InstructionDialogTest : public EditorTest {};

namespace {

// Shows the dialog on the line, lets change set its controls, closes it
// with OK (or Cancel) and gives the line OpenEdit/OpenFormat would write.
template <class D>
QString RunDialog(const QString& line, bool* shown, const std::function<void(D&)>& change = {}, bool ok = true)
{
    D dialog;
    *shown = dialog.ReadFromLine(line);
    if (!*shown)
        return line;
    dialog.show();
    if (change)
        change(dialog);
    ok ? dialog.accept() : dialog.reject();
    return ok ? dialog.WriteToLine() : line;
}

template <class T>
T* Child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST_F(InstructionDialogTest, EditDialogRebuildsTheLine)
{
    const struct {
        const char* line;
        const char* result;
    } cases[] = {
        {"", " Edit(1,1,1,0,0,0)"},
        {"   ", "   Edit(1,1,1,0,0,0)"},   // the blanks are the prefix
        // A line left alone comes back as it was typed: the text in front of
        // the instruction, its keyword and the blanks in the list.
        {"    x$ = edit$( 2, 3, 4)", "    x$ = edit$( 2, 3, 4)"},
        {"  n = Edit(4,5,6,1,0,1) ' note", "  n = Edit(4,5,6,1,0,1) ' note"},
        // 300 for the line shows 16 (44 modulo 256, held at 16), 99 and 0
        // show 40 and 1; left alone, each stands as written.
        {" Edit(300,2,3,0,0,0)", " Edit(300,2,3,0,0,0)"},
        {" Edit(3,99,0,0,0,0)", " Edit(3,99,0,0,0,0)"},
    };
    for (const auto& c : cases) {
        bool shown = false;
        EXPECT_EQ(RunDialog<TTaskEditForm>(c.line, &shown), c.result) << c.line;
        EXPECT_TRUE(shown) << c.line;
    }
}

TEST_F(InstructionDialogTest, EditDialogControlsFollowTheLine)
{
    bool shown = false;
    const QString out = RunDialog<TTaskEditForm>(" Edit(5,6,7,1,1,0)", &shown, [](TTaskEditForm& d) {
        EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditY")->value(), 5);
        EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditX")->value(), 6);
        EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditNumber")->value(), 7);
        EXPECT_TRUE(Child<QCheckBox>(d, "TaskEditCheckBoxSign")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "TaskEditCheckBoxPoint")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(d, "TaskEditCheckBoxCode")->isChecked());
        // Alphanumeric hides the three check boxes and drops their parameters.
        Child<QRadioButton>(d, "TaskEditRadioButtonAlpha")->setChecked(true);
        EXPECT_FALSE(Child<QCheckBox>(d, "TaskEditCheckBoxSign")->isVisible());
    });
    EXPECT_EQ(out, " Edit$(5,6,7)");
    // Values beyond a control's range show as written, as an expression
    // does, and are rewritten only when their control is changed.
    EXPECT_EQ(RunDialog<TTaskEditForm>(" Edit(300,99,0,0,0,0)", &shown, [](TTaskEditForm& d) {
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditY")->text(), "300");
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditX")->text(), "99");
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditNumber")->text(), "0");
                  Child<QSpinBox>(d, "TaskEditSpinEditY")->setValue(15);
              }),
              " Edit(15,99,0,0,0,0)");
    RunDialog<TTaskEditForm>(" A$=Edit$(1,2,3)", &shown, [](TTaskEditForm& d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "TaskEditRadioButtonAlpha")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(d, "TaskEditCheckBoxSign")->isVisible());
    });
}

// A control reads its argument past the blanks around it, spaces or tabs:
// it shows the value the line holds.
TEST_F(InstructionDialogTest, ControlsReadTheirArgumentsPastSpacesAndTabs)
{
    struct Row {
        const char* line;
        int y, x, number;
    };
    const Row editRows[] = {
        {" V = Edit(3,\t4,7,1,1,0)", 3, 4, 7},
        {" V = Edit(3, 4,\t\t7 ,1,1,0)", 3, 4, 7},
        {" V = Edit( \t3\t,4\t,7,1,1,0)", 3, 4, 7},
    };
    bool shown = false;
    for (const Row& r : editRows) {
        SCOPED_TRACE(r.line);
        RunDialog<TTaskEditForm>(r.line, &shown, [&r](TTaskEditForm& d) {
            EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditY")->value(), r.y);
            EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditX")->value(), r.x);
            EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditNumber")->value(), r.number);
        });
    }
    RunDialog<TFormatDialog>(" S = Format$(\tV\t,\t5,\t2 ,\t\"*\",\t1,0)", &shown, [](TFormatDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "VariableEdit")->text(), "V");
        EXPECT_EQ(Child<QSpinBox>(d, "NumberSpinEdit")->value(), 5);
        EXPECT_EQ(Child<QSpinBox>(d, "PrecSpinEdit")->value(), 2);
        EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->text(), "*");
        EXPECT_TRUE(Child<QCheckBox>(d, "SignCheckBox")->isChecked());
    });
}

TEST_F(InstructionDialogTest, CancelLeavesTheLine)
{
    bool shown = false;
    const QString line = "  x = edit(1,2,3,0,0,0)";
    EXPECT_EQ(RunDialog<TTaskEditForm>(line, &shown, [](TTaskEditForm& d) {
                  Child<QSpinBox>(d, "TaskEditSpinEditY")->setValue(9);
              }, false),
              line);
    EXPECT_TRUE(shown);
}

// A line that is not EDIT or FORMAT$ as a whole word, or that has more
// parameters than the table holds, shows no dialog.
TEST_F(InstructionDialogTest, OtherLinesShowNoDialog)
{
    QStringList hundredAndOne;
    for (int i = 0; i < 101; ++i)
        hundredAndOne << "0";
    const struct {
        const char* line;
        const char* edited;   // the line after the EDIT dialog's OK; null: no dialog
        bool format;
    } cases[] = {
        {" Print 1", nullptr, false},
        {" CREDIT(1,2,3)", nullptr, false},        // ends in EDIT, but is another word
        {" X = MYFORMAT$(A,1,2)", nullptr, false},
        {" X = Format$(A,1,2,\" \",0,0)", nullptr, true},
        {" x=EDIT(1,1,1,0,0,0)", " x=EDIT(1,1,1,0,0,0)", false},
        {" Edit", " Edit(1,1,1,0,0,0)", false},
    };
    for (const auto& c : cases) {
        bool shown = false;
        EXPECT_EQ(RunDialog<TTaskEditForm>(c.line, &shown), QString(c.edited ? c.edited : c.line)) << c.line;
        EXPECT_EQ(shown, c.edited != nullptr) << c.line;
        RunDialog<TFormatDialog>(c.line, &shown);
        EXPECT_EQ(shown, c.format) << c.line;
    }
    bool shown = true;
    const QString many = " Edit(" + hundredAndOne.join(',') + ")";
    EXPECT_EQ(RunDialog<TTaskEditForm>(many, &shown), many);
    EXPECT_FALSE(shown);
}

// The text in front of the instruction and the keyword stand as typed, a
// control changed or not; choosing the other kind of EDIT adds or drops the
// keyword's "$" and keeps its letters.
TEST_F(InstructionDialogTest, TheTextInFrontAndTheKeywordStandAsTyped)
{
    bool shown = false;
    auto sign = [](TTaskEditForm& d) { Child<QCheckBox>(d, "TaskEditCheckBoxSign")->toggle(); };
    EXPECT_EQ(RunDialog<TTaskEditForm>(" if a$ = \"Oui\" then x = edit(1,2,3,0,0,0)", &shown, sign),
              " if a$ = \"Oui\" then x = edit(1,2,3,1,0,0)");
    EXPECT_EQ(RunDialog<TFormatDialog>(" s$ = \"Prix: \" + format$(p,5,2,\" \",0,0)", &shown,
                                       [](TFormatDialog& d) { Child<QCheckBox>(d, "LeftCheckBox")->toggle(); }),
              " s$ = \"Prix: \" + format$(p,5,2,\" \",0,1)");
    EXPECT_EQ(RunDialog<TTaskEditForm>(" r = EDIT(5,6,7,1,1,0)", &shown,
                                       [](TTaskEditForm& d) { Child<QRadioButton>(d, "TaskEditRadioButtonAlpha")->setChecked(true); }),
              " r = EDIT$(5,6,7)");
    EXPECT_EQ(RunDialog<TTaskEditForm>(" s = eDit$( 1, 2, 3 )", &shown,
                                       [](TTaskEditForm& d) { Child<QRadioButton>(d, "TaskEditRadioButtonNum")->setChecked(true); }),
              " s = eDit( 1, 2, 3 ,0,0,0)");
}

TEST_F(InstructionDialogTest, FormatDialogSampleAndLine)
{
    bool shown = false;
    // A quoted blank as fill shows a blank fill character.
    QString out = RunDialog<TFormatDialog>("  s$ = format$(Speed,5,2,\" \",1,0)", &shown, [](TFormatDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "VariableEdit")->text(), "Speed");
        EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->text(), " ");
        EXPECT_TRUE(Child<QCheckBox>(d, "SignCheckBox")->isChecked());
        EXPECT_EQ(d.Sample(), "- #.##");
        Child<QLineEdit>(d, "CharEdit")->setText("*");
        EXPECT_EQ(d.Sample(), "-*#.##");
        EXPECT_EQ(Child<QLineEdit>(d, "SampleEdit")->text(), "-*#.##");
    });
    EXPECT_EQ(out, "  s$ = format$(Speed,5,2,\"*\",1,0)");
    // An empty line and an empty fill character: a blank in quotes.
    out = RunDialog<TFormatDialog>("", &shown, [](TFormatDialog& d) {
        Child<QLineEdit>(d, "VariableEdit")->setText("V");
        Child<QLineEdit>(d, "CharEdit")->clear();
    });
    EXPECT_EQ(out, " Format$(V,1,0,\" \",0,0)");
}

// A double quote cannot stand inside a string of the task language: the
// fill character refuses it (typed or pasted), and the closing quote of an
// empty fill string is not taken for one.
TEST_F(InstructionDialogTest, TheFillCharacterRefusesADoubleQuote)
{
    bool shown = false;
    QString out = RunDialog<TFormatDialog>(" s$ = format$(A,5,2,\"*\",1,0)", &shown, [](TFormatDialog& d) {
        auto* fill = Child<QLineEdit>(d, "CharEdit");
        fill->clear();
        QTest::keyClicks(fill, "\"");
        EXPECT_EQ(fill->text(), "");
        QGuiApplication::clipboard()->setText("\"");
        fill->paste();
        EXPECT_EQ(fill->text(), "");
        TypeText(fill, QString::fromUtf8("\u2192"));
        EXPECT_EQ(fill->text(), "") << "nor a character a task text cannot hold";
        QTest::keyClicks(fill, "#");
        EXPECT_EQ(fill->text(), "#");
    });
    EXPECT_EQ(out, " s$ = format$(A,5,2,\"#\",1,0)");
    // An empty fill string stands as written while the fill is left alone;
    // emptied by the user, the fill becomes a blank.
    out = RunDialog<TFormatDialog>(" s$ = format$(A,5,2,\"\",1,0)", &shown, [](TFormatDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->text(), "");
    });
    EXPECT_EQ(out, " s$ = format$(A,5,2,\"\",1,0)");
    out = RunDialog<TFormatDialog>(" s$ = format$(A,5,2,\"*\",1,0)", &shown, [](TFormatDialog& d) {
        Child<QLineEdit>(d, "CharEdit")->clear();
    });
    EXPECT_EQ(out, " s$ = format$(A,5,2,\" \",1,0)");
}

// A character a field does not take, typed or pasted, is named at once in a
// tool tip at the field, in the program's language: a character no task text
// can hold in the variable and the fill, a double quote in the fill, which
// stands between double quotes, and more than the one character the fill
// takes. The field keeps what it held.
TEST_F(InstructionDialogTest, ACharacterAFieldDoesNotTakeIsNamedAtTheField)
{
    const QString omega = QString::fromUtf8("\u03a9");
    const struct {
        const char* field;
        QString input;
        bool paste;
        int text;          // the refusal, with the character as %1 when it names one
        QString named;
    } cases[] = {
        {"VariableEdit", omega, false, 4318, omega},
        {"VariableEdit", "V" + omega, true, 4318, omega},
        {"CharEdit", omega, false, 4318, omega},
        {"CharEdit", omega, true, 4318, omega},
        {"CharEdit", "\"", false, 4319, QString()},
        {"CharEdit", "\"", true, 4319, QString()},
        {"CharEdit", "ab", true, 4360, "ab"},
    };
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + (c.paste ? " pasted " : " typed ") + c.input.toStdString() +
                         " in language " + std::to_string(language));
            TFormatDialog d;
            ASSERT_TRUE(d.ReadFromLine(" S$ = Format$(V!,5,2,\"*\",0,0)"));
            d.show();
            auto* edit = Child<QLineEdit>(d, c.field);
            const QString before = edit->text();
            QToolTip::hideText();
            ASSERT_TRUE(runMainLoopUntil([] { return !QToolTip::isVisible(); }));
            edit->setFocus();
            edit->selectAll();
            if (c.paste) {
                QGuiApplication::clipboard()->setText(c.input);
                edit->paste();
            } else {
                TypeText(edit, c.input);
            }
            EXPECT_EQ(edit->text(), before) << "the field keeps what it held";
            const QString said = c.named.isEmpty() ? ReadString(uint16_t(c.text))
                                                   : ReadString(uint16_t(c.text)).arg(c.named);
            EXPECT_FALSE(said.isEmpty());
            ASSERT_TRUE(runMainLoopUntil([] { return QToolTip::isVisible(); })) << "named at the field";
            EXPECT_EQ(QToolTip::text(), said);
            d.reject();
        }
    }
}

// OK without a change gives every line of the table back byte for byte;
// with the sign toggled only the call's sign changes: the rest of the line
// (a comment, a second call, a string after the call) stays as it stands,
// and no line is cut at 255 characters.
TEST_F(InstructionDialogTest, OkWithoutAChangeGivesTheLineBackAndTheSignChangesOnlyTheCall)
{
    for (const TKeptLine& c : KeptLines()) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        auto toggleFormat = [](TFormatDialog& d) {
            auto* sign = Child<QCheckBox>(d, "SignCheckBox");
            sign->setChecked(!sign->isChecked());
        };
        auto toggleEdit = [](TTaskEditForm& d) {
            auto* sign = Child<QCheckBox>(d, "TaskEditCheckBoxSign");
            sign->setChecked(!sign->isChecked());
        };
        if (c.format) {
            EXPECT_EQ(RunDialog<TFormatDialog>(c.line, &shown), c.line);
            EXPECT_TRUE(shown);
            EXPECT_EQ(RunDialog<TFormatDialog>(c.line, &shown, toggleFormat), c.signToggled);
        } else {
            EXPECT_EQ(RunDialog<TTaskEditForm>(c.line, &shown), c.line);
            EXPECT_TRUE(shown);
            EXPECT_EQ(RunDialog<TTaskEditForm>(c.line, &shown, toggleEdit), c.signToggled);
        }
    }
}

// Each control changed alone rewrites its own argument and no other: the
// arguments of the controls left alone stand as written, expressions
// included, and the changed one keeps the blanks that stood around it; the
// keyword and the text in front of it stay as typed.
TEST_F(InstructionDialogTest, EachControlChangedRewritesOnlyItsOwnArgument)
{
    for (const TKeptLine& c : KeptLines()) {
        TCmdLine before;
        ASSERT_TRUE(StrToCmd(c.line, before, {"EDIT$", "EDIT", "FORMAT$"}));
        const bool alpha = before.Cmd.endsWith('$') && !c.format;
        for (const TDialogControl& k : c.format ? FormatControls() : EditControls()) {
            if (alpha && k.param >= 3)
                continue;   // Edit$ has no flags
            SCOPED_TRACE(std::string(c.what) + ", " + k.name);
            bool shown = false;
            QString written;
            const QString out = c.format ? RunDialog<TFormatDialog>(c.line, &shown, [&](TFormatDialog& d) { written = ChangeControl(d, k.name); })
                                         : RunDialog<TTaskEditForm>(c.line, &shown, [&](TTaskEditForm& d) { written = ChangeControl(d, k.name); });
            ASSERT_TRUE(shown);
            TCmdLine after;
            ASSERT_TRUE(StrToCmd(out, after, {"EDIT$", "EDIT", "FORMAT$"}));
            QStringList expected = before.ParamTab.Tab;
            const QString& was = expected[k.param];
            // Blanks are spaces and tabs.
            const QRegularExpressionMatch margins =
                QRegularExpression(QStringLiteral("^([ \t]*).*?([ \t]*)$")).match(was);
            const qsizetype lead = margins.capturedLength(1), trail = margins.capturedLength(2);
            expected[k.param] = was.left(lead) + written + was.right(trail);
            EXPECT_EQ(after.ParamTab.Tab, expected) << out.toStdString();
            EXPECT_EQ(after.Prefix + after.Cmd, before.Prefix + before.Cmd) << out.toStdString();
            EXPECT_EQ(after.Postfix, before.Postfix);
        }
    }
}

// The variable may hold what an expression holds (a string in double
// quotes, a call with its commas), but OK is taken only when it stays one
// argument of the call: otherwise a box says so, the dialog stays open with
// the fault selected, and the line is not written.
TEST_F(InstructionDialogTest, OkRefusesAVariableThatWouldNotStayOneArgument)
{
    struct Case {
        const char* variable;
        int fault;   // -1: taken
    } cases[] = {
        {"V", -1},           {"VAL(\"1\")+1", -1}, {"F(A,B)", -1},    {"S$+\"'x,)\"", -1}, {"(R*2)", -1},
        {"V'x", 1},          {"V,1", 1},           {"V)", 1},        {"F(A", 1},          {"VAL(\"1\")+1\"", 10},
        {"\"", 0},           {"", 0},              {"   ", 0},        {"V {{ x }}", 2},     {"A\u2192", 1},
        // One expression as the compiler reads it: operands joined by its
        // operators, a sign or NOT before an operand, a call or an index
        // after a name; two operands side by side are two arguments.
        {"-V!*(2+W%) MOD 3", -1}, {"NOT B AND C", -1}, {"T%[I%+1].3", -1}, {"ABS(-X!)", -1}, {"S$<>\"a b\"", -1},
        {"A B", 2},          {"V! V!", 3},         {"V!*", 2},       {"F(A B)", 4},       {"(A)(B)", 3},
        {"2(3)", 1},         {"A*/B", 2},          {"F(A,)", 4},     {"A NOT B", 2},      {"A;B", 1},
        // A character the compiler reads as no word: its own reason, at it.
        {"V!:", 2},          {"V! ? 2", 3},
        // A letter outside the name rule is such a character, the one
        // selected, though Qt counts it a letter.
        {"R!\u00e9Xy", 2},   {"\u00e9", 0},       {"Ab\u00c7", 2},
    };
    for (const Case& c : cases) {
        const QString variable = QString::fromUtf8(c.variable);
        SCOPED_TRACE(variable.toStdString());
        EXPECT_EQ(ArgumentFault(variable), c.fault);
        TFormatDialog d;
        ASSERT_TRUE(d.ReadFromLine(" S = Format$(A,5,2,\" \",0,0)"));
        d.show();
        auto* edit = Child<QLineEdit>(d, "VariableEdit");
        edit->setText(variable);
        RecordingMessages boxes;
        d.accept();
        if (c.fault < 0) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.WriteToLine(), " S = Format$(" + variable + ",5,2,\" \",0,0)");
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        // An empty field asks for the variable; a character that is no word
        // of the language is named as the compiler names it.
        QString reason;
        ArgumentFault(variable, &reason);
        const QString expected = variable.trimmed().isEmpty() ? ReadString(4232)
                                 : reason.isEmpty()          ? ReadString(3780)
                                                             : ReadString(4350).arg(ReadString(52)) + "\n" +
                                                                   ReadString(4353).arg(reason);
        EXPECT_EQ(boxes.shown()[0].text, expected);
        if (variable.contains(':') || variable.contains('?')) {
            EXPECT_TRUE(reason.contains(variable.contains(':') ? "colon" : "'?'")) << reason.toStdString();
        }
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        if (!variable.trimmed().isEmpty()) {
            EXPECT_EQ(edit->selectionStart(), c.fault);
            EXPECT_EQ(edit->selectedText().size(), 1);
        }
        d.reject();
    }
    // A double quote is typed like any character; a character no task text
    // can hold is not taken.
    TFormatDialog d;
    ASSERT_TRUE(d.ReadFromLine(" S = Format$(A,1,0,\" \",0,0)"));
    d.show();
    auto* variable = Child<QLineEdit>(d, "VariableEdit");
    variable->clear();
    QTest::keyClicks(variable, "VAL(\"1\")");
    TypeText(variable, QString::fromUtf8("\u2192"));
    EXPECT_EQ(variable->text(), "VAL(\"1\")");
    d.reject();
}

TEST(FormatSample, TableOfLayouts)
{
    const struct {
        int n, p;
        char fill;
        bool sign, left;
        const char* sample;
    } cases[] = {
        {5, 2, '*', true, false, "-*#.##"}, {5, 2, '*', false, false, "**#.##"}, {5, 2, '*', true, true, "-##.##"},
        {5, 0, '0', false, false, "0000#"}, {1, 3, ' ', true, false, "-#.###"}, {3, 0, ' ', false, true, "###"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSample(c.n, c.p, QLatin1Char(c.fill), c.sign, c.left), c.sample) << c.sample;
}

TEST_F(InstructionDialogTest, HelpOpensContext1517)
{
    RecordingHelp help;
    TTaskEditForm edit;
    Child<QPushButton>(edit, "HelpBtn")->click();
    TFormatDialog format;
    Child<QPushButton>(format, "HelpBtn")->click();
    ASSERT_EQ(help.requests().size(), 2u);
    for (const HelpRequest& r : help.requests()) {
        EXPECT_EQ(r.context, 1517);
        EXPECT_EQ(r.file, "Quilder.hlp");
    }
    // Our page for the context is there.
    writeFile(program() + "/Help/Quilder/1517.html", readFile(sourcePath("assets/Help/Quilder/1517.html")));
    EXPECT_TRUE(helpPage("Quilder.hlp", 1517).endsWith("Quilder/1517.html"));
}

// The editor's Edit button: the caret line goes through the dialog and
// comes back changed (marked modified), or unchanged on Cancel. The dialog
// asks the compiler about the line in its task: x! is a local real.
TEST_F(InstructionDialogTest, EditorButtonsReplaceTheCaretLine)
{
    TTaskFormMain* form = Open(0, "PROG\r\n  x! = edit(2,3,4,0,0,0)\r\nEND PROG");
    ASSERT_NE(form, nullptr);
    QTextCursor c(form->Memo()->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    form->Memo()->setTextCursor(c);
    form->SetModified(false);
    auto closeWith = [](bool ok, int line = 0) {
        QTimer::singleShot(0, [ok, line] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TInstructionDialog*>(w); d && d->isVisible()) {
                    if (line)
                        Child<QSpinBox>(*d, "TaskEditSpinEditY")->setValue(line);
                    ok ? d->accept() : d->reject();
                }
        });
    };
    closeWith(false);
    form->findChild<QToolButton*>("TaskToolButtonEdit")->click();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(1).text(), "  x! = edit(2,3,4,0,0,0)");
    EXPECT_FALSE(form->Modified());
    // OK with nothing changed leaves the line, and the text, as they were.
    closeWith(true);
    form->findChild<QToolButton*>("TaskToolButtonEdit")->click();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(1).text(), "  x! = edit(2,3,4,0,0,0)");
    EXPECT_FALSE(form->Modified());
    closeWith(true, 5);
    form->findChild<QToolButton*>("TaskToolButtonEdit")->click();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(1).text(), "  x! = edit(5,3,4,0,0,0)");
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->Memo()->document()->blockCount(), 3);
    // Format on a line that is not FORMAT$: nothing shown, nothing changed.
    form->SetModified(false);
    form->findChild<QToolButton*>("TaskToolButtonFormat")->click();
    EXPECT_FALSE(form->Modified());
}

// ---------------------------------------------------------------- in its task

namespace {

// The dialog of a FORMAT$ line (format) or of an EDIT line.
std::unique_ptr<TInstructionDialog> DialogFor(bool format)
{
    if (format)
        return std::make_unique<TFormatDialog>();
    return std::make_unique<TTaskEditForm>();
}

// The line alone in a task of a project without cards, constants or
// variables: the names are the task's locals (V! real, W% integer, S$ string).
TLineContext AloneInATask(const QString& line)
{
    TLineContext c;
    const QByteArray head = "PROG\r\n";
    c.Text = head + line.toLatin1() + "\r\nEND PROG\r\n";
    c.LineStart = int(head.size());
    c.LineLength = int(line.size());
    c.TaskName = "CHECK";
    return c;
}

// The command-line compiler's verdict on the line alone in the task CHECK
// of the project prj (its folder beside it), as AloneInATask sets it: true
// when it compiles.
bool QcompileTakes(const QString& prj, const QString& home, const QString& line)
{
    const QString folder = prj.chopped(4) + ".REP";
    QDir().mkpath(folder);
    writeFile(prj, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=CHECK\r\nPriority=0\r\nKind=0\r\n"
                   "Activation=0\r\nInfo=\r\n[Vesk]\r\nModele=0\r\n");
    writeFile(folder + "/CHECK.TSK", AloneInATask(line).Text);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", home);
    env.insert("QUILDER_COMPILE_NO_WINDOW", "1");
    p.setProcessEnvironment(env);
    p.start(binaryPath("tools/qcompile"), {prj, "CHECK"});
    EXPECT_TRUE(p.waitForFinished(60000)) << "qcompile did not end";
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// In its task, the FORMAT$ variable is read by the compiler itself: OK is
// taken when the rebuilt line compiles there, otherwise a box gives the
// compiler's reason, the variable is selected and the dialog stays open.
// The command-line compiler agrees on every row.
TEST_F(InstructionDialogTest, InItsTaskTheVariableIsReadByTheCompiler)
{
    const struct {
        const char* variable;
        bool taken;
    } cases[] = {
        {"V!", true},      {"V!*2+ABS(V!)", true}, {"W%", true},      {"(V!)", true},
        {"PRINT", false},  {"GOTO", false},        {"V:", false},     {"V! = 1", false},
        {"V! > 1", false}, {"NOT V!", false},      {"S$", false},
        // Two operands side by side: the compiler says what follows what.
        {"R!Xy", false},   {"V! W%", false},
    };
    for (const auto& c : cases) {
        const QString variable = QString::fromLatin1(c.variable);
        SCOPED_TRACE(c.variable);
        const QString line = " S$ = Format$(V!,5,2,\"*\",0,0)";
        TFormatDialog d;
        ASSERT_TRUE(d.ReadFromLine(line));
        d.SetContext(AloneInATask(line));
        d.show();
        auto* edit = Child<QLineEdit>(d, "VariableEdit");
        edit->setText(variable);
        RecordingMessages boxes;
        d.accept();
        const QString rebuilt = " S$ = Format$(" + variable + ",5,2,\"*\",0,0)";
        EXPECT_EQ(QcompileTakes(path("P.PRJ"), home(), rebuilt), c.taken) << "the oracle agrees";
        if (c.taken) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.WriteToLine(), rebuilt);
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString reason = LineCompileError(AloneInATask(line), rebuilt);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(boxes.shown()[0].text, ReadString(4350).arg(ReadString(52)) + "\n" + ReadString(4353).arg(reason))
            << "the field named, the compiler's reason as the detail";
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_EQ(edit->selectedText(), variable) << "the variable is selected";
        d.reject();
    }
}

// OK refused by the compiler leaves every control as the user left it: the
// fill field holds what was typed (or stays empty), so the next key typed in
// it is taken, and OK once the line compiles writes it.
TEST_F(InstructionDialogTest, AfterARefusedOkTheFillFieldTakesTheNextKey)
{
    const QString line = " S$ = Format$(V!,5,2,\"*\",0,0)";
    const struct {
        const char* fill;   // the fill field when OK is refused
        const char* typed;  // typed into it afterwards
        const char* written;
    } cases[] = {{"", "*", "*"}, {"#", "\b=", "="}, {" ", "\b-", "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("fill '") + c.fill + "'");
        TFormatDialog d;
        ASSERT_TRUE(d.ReadFromLine(line));
        d.SetContext(AloneInATask(line));
        d.show();
        auto* fill = Child<QLineEdit>(d, "CharEdit");
        auto* variable = Child<QLineEdit>(d, "VariableEdit");
        fill->setText(QString::fromLatin1(c.fill));
        variable->setText("PRINT");
        RecordingMessages boxes;
        d.accept();
        ASSERT_EQ(boxes.shown().size(), 1u);
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(fill->text(), QString::fromLatin1(c.fill)) << "the field holds what was typed";
        fill->setFocus();
        fill->end(false);
        for (const char key : std::string(c.typed)) {
            if (key == '\b')
                QTest::keyClick(fill, Qt::Key_Backspace);
            else
                QTest::keyClicks(fill, QString(QLatin1Char(key)));
        }
        EXPECT_EQ(fill->text(), QString::fromLatin1(c.written));
        variable->setText("V!");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.WriteToLine(), QStringLiteral(" S$ = Format$(V!,5,2,\"%1\",0,0)").arg(c.written));
    }
}

// A character a task text cannot hold, in an argument left as written or in
// the text around the call, is refused at OK by a box that names it and where
// it stands (the field by its label, or the text before or after the call),
// in the program's language; the dialog stays open.
TEST_F(InstructionDialogTest, ACharacterATaskTextCannotHoldIsNamedWithItsField)
{
    const struct {
        const char* line;
        bool format;
        int text;    // 4304: in a field, 4305: before the call, 4306: after it
        int field;   // the field's label
    } cases[] = {
        {" R! = Edit(\u0416,1,1,0,0,0)", false, 4304, 58},
        {" R! = Edit(1,1,\u0416+1,0,0,0)", false, 4304, 59},
        {" R! = Edit(1,1,1,0,0,\u0416)", false, 4304, 249},
        {" S$ = Format$(V!,5,\u0416,\"*\",0,0)", true, 4304, 54},
        {" S$ = Format$(V!,5,2,\"*\",0,\u2192)", true, 4304, 57},
        {" R\u0416 = Edit(1,1,1,0,0,0)", false, 4305, 0},
        {" S$ = Format$(V!,5,2,\"*\",0,0) ' \u2192", true, 4306, 0},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        SCOPED_TRACE(line.toStdString());
        std::unique_ptr<TInstructionDialog> d = DialogFor(c.format);
        ASSERT_TRUE(d->ReadFromLine(line));
        d->SetContext(AloneInATask(line));
        d->show();
        RecordingMessages boxes;
        d->accept();
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString character = characterOutside1252(line);
        const QString expected = c.field ? ReadString(uint16_t(c.text)).arg(character, ReadString(uint16_t(c.field)))
                                         : ReadString(uint16_t(c.text)).arg(character);
        EXPECT_EQ(boxes.shown()[0].text, expected);
        EXPECT_TRUE(boxes.shown()[0].text.contains(character));
        EXPECT_FALSE(boxes.shown()[0].text.contains("Invalid character"));
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        d->reject();
    }
    // Asked alone, the compiler's verdict names the character too.
    const QString alone = QString::fromUtf8(" R! = Edit(1,1,1,0,0,0) ' \u2192");
    EXPECT_EQ(LineCompileError(AloneInATask(" R! = Edit(1,1,1,0,0,0)"), alone),
              ReadString(4307).arg(QString::fromUtf8("\u2192")));
}

// A number past a field's range (41 in a field of 1 to 40) or below it (0
// there) stays in the field as typed and is named as soon as it is typed, in
// a tool tip at the field, with the text not taken, the field's name and its
// range, in the program's language; Enter (OK) then keeps the dialog open
// with a box that says it again, and OK is refused until the field is edited
// to a number it takes, which OK writes.
TEST_F(InstructionDialogTest, ANumberAFieldDoesNotTakeIsNamedWithTheFieldAndItsRange)
{
    const QString edit = " R! = Edit(16,40,1,1,1,1)";
    const QString format = " S$ = Format$(V,5,2,\"*\",1,0)";
    const QString asWritten = " R! = Edit(1,2*3,1,0,0,0)";
    const struct {
        QString line;
        const char* field;
        const char* typed;
        const char* refused;   // the text not taken
        int label;             // the field's name
        int low, high;
    } cases[] = {
        {edit, "TaskEditSpinEditNumber", "41", "41", 59, 1, 40},
        {edit, "TaskEditSpinEditY", "17", "17", 4316, 1, 16},
        {edit, "TaskEditSpinEditX", "0", "0", 4317, 1, 40},
        // One below the range stands for an argument shown as written: typed,
        // it is no value either, and the argument stays.
        {asWritten, "TaskEditSpinEditX", "0", "0", 4317, 1, 40},
        {format, "NumberSpinEdit", "11", "11", 53, 1, 10},
        {format, "PrecSpinEdit", "12", "12", 54, 0, 10},
    };
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed + " in language " + std::to_string(language));
            std::unique_ptr<TInstructionDialog> d = DialogFor(c.line == format);
            ASSERT_TRUE(d->ReadFromLine(c.line));
            d->show();
            auto* spin = Child<QSpinBox>(*d, c.field);
            const QString said = ReadString(4315).arg(QString::fromLatin1(c.refused), ReadString(uint16_t(c.label)))
                                     .arg(c.low)
                                     .arg(c.high);
            EXPECT_FALSE(said.isEmpty());
            RecordingMessages boxes;
            QToolTip::hideText();
            ASSERT_TRUE(runMainLoopUntil([] { return !QToolTip::isVisible(); }));
            const QString shownBefore = spin->text();
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QString::fromLatin1(c.typed));
            EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed)) << "shown as typed";
            ASSERT_TRUE(runMainLoopUntil([] { return QToolTip::isVisible(); })) << "named as soon as typed";
            EXPECT_EQ(QToolTip::text(), said) << "named as soon as typed";
            QTest::keyClick(spin, Qt::Key_Return);
            ASSERT_TRUE(runMainLoopUntil([] { return QToolTip::isVisible(); })) << "named at the field";
            EXPECT_EQ(QToolTip::text(), said) << "named at the field";
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, said);
            EXPECT_TRUE(d->isVisible()) << "OK is held";
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed)) << "still shown as typed";
            d->accept();
            EXPECT_EQ(boxes.shown().size(), 2u) << "OK refused while the field holds it";
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed));
            // Set back to the number it showed, the field is taken and OK writes.
            bool number = false;
            shownBefore.toInt(&number);
            if (!number)
                continue;
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, shownBefore);
            d->accept();
            EXPECT_EQ(boxes.shown().size(), 2u);
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(d->WriteToLine(), c.line);
        }
    }
}

// Every line the dialogs rebuild in a task compiles there, or OK is refused:
// the text in front of the call is the user's, so an EDIT or FORMAT$ alone
// on a line (a blank line's call, with no assignment) is refused with the
// compiler's reason, and for a blank line with what the line needs; the
// oracle agrees with each verdict.
namespace {

// Lines the dialogs rebuild, with the dialog and whether the compiler takes
// the line in its task.
const struct TRebuiltLine {
    const char* line;
    bool format;
    bool taken;
    int where;   // refused: the box's first sentence, where the fault stands
} kRebuiltLines[] = {
    {" R! = Edit(2,3,4,1,0,0)", false, true, 0},
    {" S$ = Edit$(1+1,2*3,5)", false, true, 0},
    {" R! = Edit(1+1,2*3,5,1=1,0,0) ' note", false, true, 0},
    {" S$ = Format$(V!,2*3,1+1,T$,1=1,0)", true, true, 0},
    {" PRINT Format$(V!,5,2,\"*\",0,0)", true, true, 0},
    {"", false, false, 3782},
    {"", true, false, 3782},
    {" Edit(1,1,1,0,0,0)", false, false, 4521},
    {" X = Edit(1,1,1,0,0,0)", false, false, 4351},   // X names nothing in the project
};

// A refused line's box: where the fault stands and what to do, then the
// compiler's sentence as the detail. A call with no variable in front of it
// (a blank line's call among them) is told what the line lacks, and no more:
// the compiler's sentence there speaks of the block, not of the line.
void ExpectPlacedBox(const QString& text, int where)
{
    if (where == 3782 || where == 4521) {
        EXPECT_EQ(text, ReadString(uint16_t(where)));
        EXPECT_FALSE(text.contains("END")) << text.toStdString();
        return;
    }
    EXPECT_TRUE(text.startsWith(ReadString(uint16_t(where)) + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n" + ReadString(4353).section("%1", 0, 0))) << text.toStdString();
}

} // namespace

// A line the compiler refuses is refused by a box that says where the fault
// stands, found from where the compiler stops: an argument by its field's
// label (correct it, then OK again), or the call with the text in front of it
// or the text after it (which only the editor changes); then the compiler's
// own sentence as the detail, in the program's language.
TEST_F(InstructionDialogTest, ARefusedLineIsPlacedInItsFieldOrAroundTheCall)
{
    const struct {
        const char* line;
        bool format;
        int where;   // the box's first sentence
        int field;             // its field's label, or 0
        const char* control;   // the field, which takes the focus
    } cases[] = {
        {" R! = Edit(Q,3,4,1,0,0)", false, 4350, 58, "TaskEditSpinEditY"},
        {" R! = Edit(2,3,4,Q,0,0)", false, 4350, 56, "TaskEditCheckBoxSign"},
        {" R! = Edit(2,3,4,1,0,Q)", false, 4350, 249, "TaskEditCheckBoxCode"},
        {" S$ = Format$(Q,5,2,\"*\",0,0)", true, 4350, 52, "VariableEdit"},
        {" S$ = Format$(V!,Q,2,\"*\",0,0)", true, 4350, 53, "NumberSpinEdit"},
        {" S$ = Format$(V!,5,2,Q,0,0)", true, 4350, 55, "CharEdit"},
        {" Q = Edit(2,3,4,1,0,0)", false, 4351, 0, nullptr},
        {" S$ = Format$(V!,5,2,\"*\",0,0) + Q", true, 4352, 0, nullptr},
    };
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.line) + " in language " + std::to_string(language));
            const QString line = QString::fromLatin1(c.line);
            std::unique_ptr<TInstructionDialog> d = DialogFor(c.format);
            ASSERT_TRUE(d->ReadFromLine(line));
            d->SetContext(AloneInATask(line));
            d->show();
            RecordingMessages boxes;
            d->accept();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            const QString reason = LineCompileError(AloneInATask(line), line);
            ASSERT_FALSE(reason.isEmpty());
            const QString where = c.field ? ReadString(uint16_t(c.where)).arg(ReadString(uint16_t(c.field)))
                                          : ReadString(uint16_t(c.where));
            EXPECT_EQ(boxes.shown()[0].text, where + "\n" + ReadString(4353).arg(reason));
            if (c.control) {
                QWidget* control = Child<QWidget>(*d, c.control);
                QWidget* focused = d->focusWidget();
                EXPECT_TRUE(focused && (focused == control || control->isAncestorOf(focused)))
                    << "the field named takes the focus";
            }
            EXPECT_FALSE(QcompileTakes(path("P.PRJ"), home(), line)) << "the oracle refuses the line too";
            d->reject();
        }
    }
}

TEST_F(InstructionDialogTest, InItsTaskEveryRebuiltLineCompilesOrIsRefused)
{
    for (const auto& c : kRebuiltLines) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        std::unique_ptr<TInstructionDialog> d = DialogFor(c.format);
        ASSERT_TRUE(d->ReadFromLine(line));
        d->SetContext(AloneInATask(line));
        d->show();
        if (c.format)
            Child<QLineEdit>(*d, "VariableEdit")->setText(Child<QLineEdit>(*d, "VariableEdit")->text().isEmpty()
                                                              ? QStringLiteral("V!")
                                                              : Child<QLineEdit>(*d, "VariableEdit")->text());
        RecordingMessages boxes;
        d->accept();
        EXPECT_EQ(d->result() == QDialog::Accepted, c.taken);
        EXPECT_EQ(boxes.shown().size(), c.taken ? 0u : 1u);
        // The box of a blank line's call says what the line needs; another
        // says where the fault stands.
        if (!boxes.shown().empty())
            ExpectPlacedBox(boxes.shown()[0].text, c.where);
        if (c.taken)
            EXPECT_TRUE(QcompileTakes(path("P.PRJ"), home(), d->WriteToLine())) << d->WriteToLine().toStdString();
        else
            d->reject();
    }
    // The refused lines do not compile either, as rebuilt.
    EXPECT_FALSE(QcompileTakes(path("P.PRJ"), home(), " Edit(1,1,1,0,0,0)"));
    EXPECT_FALSE(QcompileTakes(path("P.PRJ"), home(), " Format$(V!,1,0,\" \",0,0)"));
}

// A control whose argument it cannot show as a value shows it as written:
// a number field shows the text, a check box is neither on nor off and
// names it, the fill field is empty with the text greyed in it, and the
// sample, which has no layout to show, is empty. OK with nothing set gives
// the line back; a value the user sets is written, also the one shown.
TEST_F(InstructionDialogTest, AnArgumentItCannotShowIsShownAsWrittenAndAValueSetIsWritten)
{
    bool shown = false;
    auto typeInto = [](QSpinBox* spin, const char* text) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::fromLatin1(text));
    };
    const QString format = " S$ = Format$(V!,2*3,1+1,T$,1=1,0)";
    EXPECT_EQ(RunDialog<TFormatDialog>(format, &shown, [](TFormatDialog& d) {
                  EXPECT_EQ(Child<QSpinBox>(d, "NumberSpinEdit")->text(), "2*3");
                  EXPECT_EQ(Child<QSpinBox>(d, "PrecSpinEdit")->text(), "1+1");
                  EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->text(), "");
                  EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->placeholderText(), "T$");
                  EXPECT_FALSE(Child<QCheckBox>(d, "SignCheckBox")->isChecked());
                  EXPECT_TRUE(Child<QCheckBox>(d, "SignCheckBox")->text().endsWith("(1=1)"));
                  EXPECT_EQ(d.Sample(), "");
              }),
              format);
    // "Number of characters" 3 then 2, typed: 2 is written, and the sample
    // follows once both counts are values.
    EXPECT_EQ(RunDialog<TFormatDialog>(format, &shown, [&](TFormatDialog& d) {
                  typeInto(Child<QSpinBox>(d, "NumberSpinEdit"), "3");
                  typeInto(Child<QSpinBox>(d, "NumberSpinEdit"), "2");
                  EXPECT_EQ(d.Sample(), "");
                  typeInto(Child<QSpinBox>(d, "PrecSpinEdit"), "0");
                  EXPECT_EQ(d.Sample(), "?#");
                  QTest::keyClicks(Child<QLineEdit>(d, "CharEdit"), "*");
                  EXPECT_EQ(d.Sample(), "*#");
                  Child<QCheckBox>(d, "SignCheckBox")->click();
              }),
              " S$ = Format$(V!,2,0,\"*\",1,0)");
    const QString edit = " R! = Edit(1+1,2*3, 05 ,1=1,0,0)";
    EXPECT_EQ(RunDialog<TTaskEditForm>(edit, &shown, [](TTaskEditForm& d) {
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditY")->text(), "1+1");
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditX")->text(), "2*3");
                  EXPECT_EQ(Child<QSpinBox>(d, "TaskEditSpinEditNumber")->value(), 5);
                  EXPECT_TRUE(Child<QCheckBox>(d, "TaskEditCheckBoxSign")->text().endsWith("(1=1)"));
              }),
              edit);
    // Row 1 typed where 1+1 stood, and 5 typed where 05 showed as 5: each
    // is written, between the blanks that stood around its argument.
    EXPECT_EQ(RunDialog<TTaskEditForm>(edit, &shown, [&](TTaskEditForm& d) {
                  typeInto(Child<QSpinBox>(d, "TaskEditSpinEditY"), "1");
                  typeInto(Child<QSpinBox>(d, "TaskEditSpinEditNumber"), "5");
              }),
              " R! = Edit(1,2*3, 5 ,1=1,0,0)");
    // A plain number past the control's range shows as written, not
    // changed to the range's end, and OK untouched gives the line back.
    const QString wide = " R! = Edit(1,2,300,0,0,0)";
    EXPECT_EQ(RunDialog<TTaskEditForm>(wide, &shown, [](TTaskEditForm& d) {
                  auto* number = Child<QSpinBox>(d, "TaskEditSpinEditNumber");
                  ASSERT_LT(number->maximum(), 300);
                  EXPECT_EQ(number->text(), "300");
              }),
              wide);
    // A box clicked on and off again writes the value it shows.
    EXPECT_EQ(RunDialog<TTaskEditForm>(edit, &shown, [](TTaskEditForm& d) {
                  auto* sign = Child<QCheckBox>(d, "TaskEditCheckBoxSign");
                  sign->click();
                  sign->click();
                  EXPECT_FALSE(sign->isChecked());
              }),
              " R! = Edit(1+1,2*3, 05 ,0,0,0)");
    EXPECT_EQ(RunDialog<TTaskEditForm>(edit, &shown, [](TTaskEditForm& d) {
                  Child<QCheckBox>(d, "TaskEditCheckBoxSign")->click();
              }),
              " R! = Edit(1+1,2*3, 05 ,1,0,0)");
    // Arguments longer than a control holds are shown cut, whole in the
    // control's tooltip: the dialog stays within the screen, and untouched
    // they are written back as they stood.
    QString terms;
    for (int i = 1; i <= 24; ++i)
        terms += QStringLiteral("%1(%2=%2)").arg(i > 1 ? " AND " : "").arg(i);
    const QString longer = " S$ = Format$(V!,ABS(1+2+3+4+5+6+7+8+9+10+11),2," + terms + "," + terms + ",0)";
    EXPECT_EQ(RunDialog<TFormatDialog>(longer, &shown, [&](TFormatDialog& d) {
                  const QRect screen = d.screen()->availableGeometry();
                  EXPECT_LE(d.frameGeometry().width(), screen.width()) << "the dialog fits the screen";
                  EXPECT_EQ(Child<QSpinBox>(d, "NumberSpinEdit")->toolTip(), "ABS(1+2+3+4+5+6+7+8+9+10+11)");
                  EXPECT_EQ(Child<QCheckBox>(d, "SignCheckBox")->toolTip(), terms);
                  EXPECT_EQ(Child<QLineEdit>(d, "CharEdit")->toolTip(), terms);
              }),
              longer);
}

// The editor's Format button gives the dialog the caret line's place in the
// task: a variable the compiler refuses there is refused with its reason,
// and the line stays as it was.
TEST_F(InstructionDialogTest, TheFormatButtonAsksTheCompilerAboutTheLineInItsTask)
{
    TTaskFormMain* form = Open(0, "PROG\r\n  V! = 1.5\r\n  s$ = format$(V!,5,2,\"*\",0,0)\r\nEND PROG");
    ASSERT_NE(form, nullptr);
    form->Memo()->setTextCursor(QTextCursor(form->Memo()->document()->findBlockByNumber(2)));
    form->SetModified(false);
    RecordingMessages boxes;
    bool refused = false, visible = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFormatDialog*>(w); d && d->isVisible()) {
                Child<QLineEdit>(*d, "VariableEdit")->setText("PRINT");
                d->accept();
                refused = boxes.shown().size() == 1;
                visible = d->isVisible();
                d->reject();
            }
    });
    form->findChild<QToolButton*>("TaskToolButtonFormat")->click();
    EXPECT_TRUE(refused) << "one box gives the compiler's reason";
    EXPECT_TRUE(visible) << "the dialog stayed open";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains("PRINT")) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(2).text(), "  s$ = format$(V!,5,2,\"*\",0,0)");
    EXPECT_FALSE(form->Modified());
}

// A line refused for its text outside the fields (in front of the call or
// after it), whose box says to cancel and correct the line in the editor:
// after Cancel the editor's caret stands on the fault, on the line, and the
// editor has the focus. A refusal in a field leaves the caret where it was.
TEST_F(InstructionDialogTest, AfterCancelOnALineRefusedOutsideItsFieldsTheCaretStandsOnTheFault)
{
    const struct {
        const char* line;
        bool format;
        const char* fault;   // the text the caret stands at, or nullptr: it stays
    } cases[] = {
        {"  Q = Edit(2,3,4,1,0,0)", false, "Q ="},
        {"  R! = Q + Edit(2,3,4,1,0,0)", false, "Q +"},
        {"  S$ = Format$(V!,5,2,\"*\",0,0) + Q", true, "Q"},
        {"  R\u0416 = Edit(1,1,1,0,0,0)", false, "\u0416"},
        {"  R! = Edit(Q,3,4,1,0,0)", false, nullptr},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        SCOPED_TRACE(line.toStdString());
        TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
        ASSERT_NE(form, nullptr);
        form->Memo()->setPlainText("PROG\n" + line + "\nEND PROG");
        const QTextBlock block = form->Memo()->document()->findBlockByNumber(1);
        QTextCursor start(block);
        start.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 1);
        form->Memo()->setTextCursor(start);
        RecordingMessages boxes;
        bool refused = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TInstructionDialog*>(w); d && d->isVisible()) {
                    d->accept();
                    refused = d->isVisible();
                    d->reject();
                }
        });
        form->findChild<QToolButton*>(c.format ? "TaskToolButtonFormat" : "TaskToolButtonEdit")->click();
        ASSERT_TRUE(refused);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(block.text(), line) << "Cancel leaves the line";
        const QTextCursor caret = form->Memo()->textCursor();
        const int expected = c.fault ? int(line.lastIndexOf(QString::fromUtf8(c.fault))) : 1;
        EXPECT_EQ(caret.blockNumber(), 1);
        EXPECT_EQ(caret.positionInBlock(), expected);
        EXPECT_FALSE(caret.hasSelection());
        if (c.fault) {
            EXPECT_EQ(form->Memo()->window()->focusWidget(), form->Memo()) << "the editor takes the focus";
        }
    }
}

// The rows of the table above through the editor's buttons, on the caret
// line of a task text the window cannot hand back as it stands: one with a
// character outside Windows-1252, one longer than a task holds after the
// line, one whose line lies beyond that limit. The compiler reads the
// rebuilt line all the same: OK is taken, or refused with the compiler's
// reason, as in a text that can be saved.
TEST_F(InstructionDialogTest, InATextThatCannotBeSavedAsItStandsTheRebuiltLineIsStillJudged)
{
    QString filler;
    for (int i = 0; filler.size() <= TTask::kMaxText; ++i)
        filler += QStringLiteral("' filler line %1 ").arg(i) + QString(80, 'x') + "\n";
    const struct {
        const char* name;
        QString before, after;
    } states[] = {
        {"a character outside Windows-1252", QStringLiteral("' \u0416 \U0001F600\n"), QString()},
        {"longer than a task after the line", QString(), filler},
        {"longer than a task before the line", filler, QString()},
    };
    for (const auto& state : states) {
        for (const auto& c : kRebuiltLines) {
            SCOPED_TRACE(std::string(state.name) + ": " + c.line);
            TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
            ASSERT_NE(form, nullptr);
            const QString line = QString::fromLatin1(c.line);
            form->Memo()->setPlainText("PROG\n" + state.before + line + "\n" + state.after + "END PROG");
            ASSERT_FALSE(form->HandBackProblem().isEmpty()) << "the text cannot be handed back";
            const int lineNumber = int(state.before.count('\n')) + 1;
            form->Memo()->setTextCursor(QTextCursor(form->Memo()->document()->findBlockByNumber(lineNumber)));
            RecordingMessages boxes;
            bool shown = false, accepted = false;
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<TInstructionDialog*>(w); d && d->isVisible()) {
                        shown = true;
                        if (auto* variable = d->findChild<QLineEdit*>("VariableEdit"); variable && variable->text().isEmpty())
                            variable->setText("V!");
                        d->accept();
                        accepted = d->result() == QDialog::Accepted && !d->isVisible();
                        if (!accepted)
                            d->reject();
                    }
            });
            form->findChild<QToolButton*>(c.format ? "TaskToolButtonFormat" : "TaskToolButtonEdit")->click();
            ASSERT_TRUE(shown);
            EXPECT_EQ(accepted, c.taken);
            ASSERT_EQ(boxes.shown().size(), c.taken ? 0u : 1u);
            if (!c.taken)
                ExpectPlacedBox(boxes.shown()[0].text, c.where);
        }
    }
}

// When the task cannot be compiled up to the line (a fault before it, or a
// text longer than a task holds before it), the line is still judged in its
// place among the task's blocks: inside PROG or a SUB as a statement there,
// outside every block with the compiler's own sentence for a line there.
// Where the blocks before the line leave its place unknown, the verdict says
// so and the line is not taken.
TEST_F(InstructionDialogTest, TheLineIsJudgedInItsPlaceAmongTheBlocksWhateverStandsBeforeIt)
{
    QByteArray filler;
    for (int i = 0; filler.size() <= TTask::kMaxText; ++i)
        filler += "' filler line " + QByteArray::number(i) + ' ' + QByteArray(80, 'x') + "\r\n";
    const QByteArray line = "X! = Edit(1,1,1,0,0,0)";
    const QByteArray earlyFault = "W = 1\r\n";   // W names nothing: the compile stops here
    enum Verdict { Taken, Outside, Unknown };
    const struct {
        const char* name;
        QByteArray before, after;
        Verdict verdict;
    } cases[] = {
        {"after END SUB, a fault before it", "PROG\r\nA = K1\r\nEND PROG\r\nSUB S1\r\n\r\nEND SUB\r\n" + earlyFault,
         QByteArray(), Outside},
        {"after END SUB, a fault after the line", "PROG\r\nEND PROG\r\nSUB S1\r\nEND SUB\r\n", earlyFault, Outside},
        {"after END PROG, a fault inside PROG", "PROG\r\n" + earlyFault + "END PROG\r\n", QByteArray(), Outside},
        {"after END PROG, a long text before it", "PROG\r\n" + filler + "END PROG\r\n", QByteArray(), Outside},
        {"before PROG, a long text after it", QByteArray(), "PROG\r\n" + filler + "END PROG\r\n", Outside},
        {"inside a SUB, a fault before it", "PROG\r\nEND PROG\r\nSUB S1\r\n" + earlyFault, "END SUB\r\n", Taken},
        {"inside PROG, a fault before it", "PROG\r\n" + earlyFault, "END PROG\r\n", Taken},
        {"inside PROG, a long text before it", "PROG\r\n" + filler, "END PROG\r\n", Taken},
        {"after an END SUB that no SUB opened", "PROG\r\nEND SUB\r\n", "END PROG\r\n", Unknown},
        // A word the lexer cannot read spoils its own line only.
        {"after END SUB, a string left open before it", "PROG\r\nEND PROG\r\nSUB S1\r\nS$ = \"open\r\nEND SUB\r\n",
         QByteArray(), Outside},
        {"inside a SUB, an unreadable character before it", "PROG\r\nEND PROG\r\nSUB S1\r\nA = ? 1\r\n", "END SUB\r\n",
         Taken},
        {"after a PROG inside PROG", "PROG\r\nPROG\r\n", "END PROG\r\n", Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLineContext context;
        context.Text = c.before + line + "\r\n" + c.after;
        context.LineStart = int(c.before.size());
        context.LineLength = int(line.size());
        context.TaskName = "CHECK";
        const TTextCompile fault = LineCompileFault(context, QString::fromLatin1(line));
        switch (c.verdict) {
        case Taken: EXPECT_TRUE(fault.Error.isEmpty()) << fault.Error.toStdString(); break;
        case Outside: {
            // The compiler's own sentence, as for the line after a task that
            // compiles up to it.
            TLineContext sound;
            sound.Text = "PROG\r\nEND PROG\r\n" + line + "\r\n";
            sound.LineStart = 16;
            sound.LineLength = int(line.size());
            sound.TaskName = "CHECK";
            const TTextCompile expected = LineCompileFault(sound, QString::fromLatin1(line));
            ASSERT_FALSE(expected.Error.isEmpty());
            EXPECT_EQ(fault.Error, expected.Error);
            EXPECT_EQ(fault.Position, expected.Position);
            break;
        }
        case Unknown:
            EXPECT_EQ(fault.Error, ReadString(4520));
            EXPECT_EQ(fault.Position, -1);
            break;
        }
    }
}

// Through the Edit button: a line after END SUB in a task with a fault before
// it is refused with the compiler's sentence and stays as it was; a line
// whose place cannot be told is refused with a box that says so.
TEST_F(InstructionDialogTest, TheEditButtonRefusesALineOutsideTheBlocksWhateverStandsBeforeIt)
{
    const struct {
        const char* text;
        int lineNumber;
        bool unknown;
    } cases[] = {
        {"PROG\nA = K1\nEND PROG\nSUB S1\n\nEND SUB\nW = 1\nX! = Edit", 7, false},
        {"PROG\nEND SUB\nX! = Edit\nEND PROG", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
        ASSERT_NE(form, nullptr);
        form->Memo()->setPlainText(QString::fromLatin1(c.text));
        form->Memo()->setTextCursor(QTextCursor(form->Memo()->document()->findBlockByNumber(c.lineNumber)));
        form->SetModified(false);
        RecordingMessages boxes;
        bool refused = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TInstructionDialog*>(w); d && d->isVisible()) {
                    d->accept();
                    refused = d->isVisible();
                    d->reject();
                }
        });
        form->findChild<QToolButton*>("TaskToolButtonEdit")->click();
        EXPECT_TRUE(refused) << "the dialog stays open";
        ASSERT_EQ(boxes.shown().size(), 1u);
        if (c.unknown)
            EXPECT_EQ(boxes.shown()[0].text, ReadString(4520));
        else
            EXPECT_TRUE(boxes.shown()[0].text.contains("outside the task's blocks"))
                << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(form->Memo()->document()->findBlockByNumber(c.lineNumber).text(), "X! = Edit");
        EXPECT_FALSE(form->Modified());
    }
}
