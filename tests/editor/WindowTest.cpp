// The editor window: GetWord and GetSyntax, the hint strip, Tab, the status
// panels, ShowError's position, and find and replace line by line.
#include "editor/EditorTexts.h"
#include "editor/EditorWords.h"
#include "editor/TaskHighlighter.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/editor/EditorTestSupport.h"
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <X11/XKBlib.h>
#include <memory>

namespace {

class WindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        writeFile(program() + "/Str/SYNTAX.STR",
                  "[0]\r\nFOR=FOR i = a TO b/  instructions/NEXT i\r\nA=la lettre\r\n"
                  "[1]\r\nFOR=FOR i = a TO b/  statements/NEXT i\r\nA=the letter\r\n");
    }
    // Clicks the text at a line and column (0-based).
    static void ClickAt(TTaskFormMain* form, int line, int column)
    {
        QTextCursor c(form->Memo()->document()->findBlockByNumber(line));
        c.setPosition(c.position() + column);
        const QRect r = form->Memo()->cursorRect(c);
        QTest::mouseClick(form->Memo()->viewport(), Qt::LeftButton, {}, r.center() + QPoint(2, 0));
    }
    static void PutCaret(TTaskFormMain* form, int line, int column, int selected = 0)
    {
        QTextCursor c(form->Memo()->document()->findBlockByNumber(line));
        c.setPosition(c.position() + column);
        c.setPosition(c.position() + selected, QTextCursor::KeepAnchor);
        form->Memo()->setTextCursor(c);
    }
    static QPlainTextEdit* Hint(TTaskFormMain* form)
    {
        return form->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemoSyntax"));
    }
};

TEST_F(WindowTest, GetWordTakesTheRunOfWordCharactersAroundThePosition)
{
    const struct {
        const char* line;
        int position;
        const char* word;
    } cases[] = {
        {"PRINT x", 1, "PRINT"}, {"PRINT x", 5, "PRINT"}, {"PRINT x", 6, ""},    {"PRINT x", 7, "x"},
        {"PRINT x", 8, ""},      {"PRINT x", 0, ""},      {"A$=CHR$(1)", 2, "A$"}, {"A1", 1, "A"},
        {"A1", 2, ""},           {"my_var", 3, "my_var"}, {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWord(QString::fromLatin1(c.line), c.position), QString::fromLatin1(c.word))
            << c.line << " at " << c.position;
}

TEST_F(WindowTest, GetSyntaxLooksTheUpperCaseWordUpInTheUsersLanguage)
{
    EXPECT_EQ(GetSyntax(QStringLiteral("for")), QStringLiteral("FOR i = a TO b/  instructions/NEXT i"));
    EXPECT_EQ(GetSyntax(QString()), QString());
    EXPECT_EQ(GetSyntax(QStringLiteral("UNKNOWN")), QString());
}

// A hint of three pieces shows three lines in a strip of (3 + 1) x 13 pixels.
TEST_F(WindowTest, AClickOnAWordShowsItsHintAndADigitShowsNone)
{
    TTaskFormMain* form = Open(0, "for i = 1 TO 9\r\nA1 = 2\r\n");
    EditorTable().Show(0, 0);
    ClickAt(form, 0, 1);
    ASSERT_TRUE(Hint(form)->isVisible());
    EXPECT_EQ(Hint(form)->height(), 52);
    EXPECT_EQ(Hint(form)->document()->blockCount(), 3);
    EXPECT_EQ(Hint(form)->document()->findBlockByNumber(1).text(), QStringLiteral("  instructions"));
    ClickAt(form, 1, 1);   // the digit of A1
    EXPECT_FALSE(Hint(form)->isVisible());
    ClickAt(form, 1, 0);   // its letter: the letter alone
    ASSERT_TRUE(Hint(form)->isVisible());
    EXPECT_EQ(Hint(form)->toPlainText(), QStringLiteral("la lettre"));
    EXPECT_EQ(form->PanelText(0), QStringLiteral("1 : 2"));
    form->findChild<QToolButton*>(QStringLiteral("TaskToolButtonHelp"))->click();   // help off
    EXPECT_FALSE(Hint(form)->isVisible());
}

TEST_F(WindowTest, TabAtALineEndAppendsTwoBlanksAndMovesTheCaretAfterThem)
{
    TTaskFormMain* form = Open(0, "PROG\r\nEND PROG\r\n");
    EditorTable().Show(0, 0);
    PutCaret(form, 0, 4);
    QTest::keyClick(form->Memo(), Qt::Key_Tab);
    EXPECT_EQ(form->Memo()->document()->firstBlock().text(), QStringLiteral("PROG  "));
    EXPECT_EQ(SelectionOf(*form), (TSelection{0, 6, 6}));
    EXPECT_EQ(form->PanelText(0), QStringLiteral("7 : 1"));
    EXPECT_EQ(form->PanelText(4), QStringLiteral("Modifié"));
}

// The error position counts each line break as two characters; an error at
// position 0 (before the first token) shows its text too.
TEST_F(WindowTest, ShowErrorPutsTheCaretAtThePositionWithCrLfCountedAsTwo)
{
    const QByteArray text = "PROG\r\nA = 1\r\nEND PROG\r\n";
    const struct {
        int position;
        TSelection at;
    } cases[] = {
        {0, {0, 0, 0}}, {1, {0, 1, 1}}, {6, {1, 0, 0}}, {9, {1, 3, 3}}, {13, {2, 0, 0}}, {5, {0, 4, 4}},
        {18, {2, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Open(0, text);
        EditorTable().ShowError(0, c.position, QStringLiteral("Syntax error"));
        TTaskFormMain* form = EditorTable().Form(0);
        EXPECT_EQ(SelectionOf(*form), c.at);
        EXPECT_EQ(form->PanelText(5), QStringLiteral("Syntax error"));
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
}

// The message panel of the status line shows a text whole when it fits;
// a longer one ends in a visible ellipsis within the panel, the whole text
// being the panel's tool tip, and shows whole again once the editor is wide
// enough for it.
TEST_F(WindowTest, TheStatusLineShowsALongMessageElidedWithTheWholeTextAsTip)
{
    const QString messages[] = {
        QStringLiteral("Syntax error"),
        QStringLiteral("Case Goto A: a Goto in a Case must name its label, and a label needs a name of letters, digits "
                       "and underscores starting with a letter; give the label a name"),
        QStringLiteral("MAIN.OBJ could not be created (Operation not permitted) in the folder "
                       "/home/someone/projects/a-rather-long-folder-name/PROJECT.REP; make sure the folder is there "
                       "and that you may write in it"),
    };
    for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        Open(0, "PROG\r\nA = 1\r\nEND PROG\r\n");
        TTaskFormMain* form = EditorTable().Form(0);
        ASSERT_NE(form, nullptr);
        form->resize(1000, 600);
        EditorTable().ShowError(0, 0, message);
        ASSERT_TRUE(runMainLoopUntil([&] { return form->isVisible() && form->PanelText(5) == message; }))
            << "the panel's text is the whole message";
        auto* panel = form->findChild<QLabel*>(QStringLiteral("TaskStatusPanel5"));
        ASSERT_NE(panel, nullptr);
        const auto wholeFits = [panel, &message] {
            return panel->fontMetrics().horizontalAdvance(message) <= panel->contentsRect().width();
        };
        const auto fits = [panel] {
            return panel->contentsRect().width() > 0 &&
                   panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width();
        };
        ASSERT_TRUE(runMainLoopUntil([&] { return fits() && (panel->text() == message) == wholeFits(); }))
            << panel->text().toStdString();
        EXPECT_LT(form->width(), 1100) << "the message does not widen the editor";
        if (!wholeFits()) {
            EXPECT_TRUE(panel->text().endsWith(QChar(0x2026))) << "cut visibly";
            EXPECT_TRUE(message.startsWith(panel->text().chopped(1)));
        }
        EXPECT_EQ(panel->toolTip(), message);
        form->resize(panel->fontMetrics().horizontalAdvance(message) + 1200, 600);
        EXPECT_TRUE(runMainLoopUntil([&] { return panel->text() == message; })) << "whole once it fits";
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
}

TEST_F(WindowTest, ShowGoesToTheLineGiven)
{
    TTaskFormMain* form = Open(0, "A\r\nB\r\nC\r\nD\r\n");
    EditorTable().Show(0, 2);
    EXPECT_EQ(form->GetY(), 2);
    EXPECT_EQ(form->PanelText(0), QStringLiteral("1 : 3"));
}

// Without an X display the lock-key panels stay empty; under X (run by hand:
// xvfb-run with QT_QPA_PLATFORM=xcb) Caps Lock switched on shows text 8.
TEST_F(WindowTest, TheLockKeyPanelsShowTheKeyboardsIndicators)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display) {
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XSync(display, False);
    }
    TTaskFormMain* form = Open(0, "PROG\r\n");
    EditorTable().Show(0, 0);
    EXPECT_EQ(form->PanelText(1), QString());
    EXPECT_EQ(form->PanelText(2), display ? QStringLiteral("MAJ") : QString());
    EXPECT_EQ(form->PanelText(3), QString());
    if (display) {
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        XSync(display, False);
    }
}

// The tree starts hidden; a click on the splitter's picture shows it at a
// fifth of the window's width, the next hides it again.
TEST_F(WindowTest, TheSplittersPictureShowsAndHidesTheTree)
{
    TTaskFormMain* form = Open(0, "PROG\r\n");
    form->resize(600, 400);
    EditorTable().Show(0, 0);
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TaskPropertyTreeView"));
    auto* picture = form->findChild<QLabel*>(QStringLiteral("TaskImageSpliter"));
    ASSERT_TRUE(tree && picture);
    EXPECT_EQ(tree->width(), 1);
    EXPECT_FALSE(form->SplitterOn);
    EXPECT_EQ(form->SplitterPos, 120);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(form->SplitterOn);
    EXPECT_EQ(tree->width(), 120);
    EXPECT_EQ(picture->x(), tree->mapTo(form, QPoint(tree->width(), 0)).x());
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_FALSE(form->SplitterOn);
    EXPECT_EQ(tree->width(), 1);
    EXPECT_EQ(form->SplitterPos, 120);
}

// ---------------------------------------------------------------- find and replace

TEST_F(WindowTest, TheFindDialogOpensAtTheWindowsMiddleTopAndFindsFromItsButton)
{
    TTaskFormMain* form = Open(0, "PROG\r\n  x = WORD\r\nEND PROG");
    EditorTable().Show(0, 0);
    form->findChild<QToolButton*>(QStringLiteral("TaskToolButtonSearch"))->click();
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("TaskFindDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), QPoint(form->frameGeometry().left() + form->frameGeometry().width() / 2,
                                   form->frameGeometry().top()));
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("word"));
    dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
    EXPECT_EQ(SelectionOf(*form), (TSelection{1, 6, 10}));

    form->findChild<QToolButton*>(QStringLiteral("TaskToolButtonReplace"))->click();
    auto* replace = form->findChild<QDialog*>(QStringLiteral("TaskReplaceDialog"));
    ASSERT_NE(replace, nullptr);
    replace->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("WORD"));
    replace->findChild<QLineEdit*>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("y"));
    replace->findChild<QCheckBox*>(QStringLiteral("MatchCase"))->setChecked(true);
    replace->findChild<QPushButton*>(QStringLiteral("ReplaceButton"))->click();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(1).text(), QStringLiteral("  x = y"));
}


const QByteArray kSearchText = "PROG\r\n  a = word\r\n  WORD = 2\r\n  b = word + word\r\nEND PROG";

TEST_F(WindowTest, FindWithoutMatchCaseFindsTheUpperCaseWordAndGoesOnPastTheSelection)
{
    TTaskFormMain* form = Open(0, kSearchText);
    PutCaret(form, 1, 8);   // after the first "word"
    form->FindNext(QStringLiteral("word"), false);
    EXPECT_EQ(SelectionOf(*form), (TSelection{2, 2, 6}));
    form->FindNext(QStringLiteral("word"), false);
    EXPECT_EQ(SelectionOf(*form), (TSelection{3, 6, 10}));
    form->FindNext(QStringLiteral("word"), false);
    EXPECT_EQ(SelectionOf(*form), (TSelection{3, 13, 17}));
    PutCaret(form, 1, 0);
    form->FindNext(QStringLiteral("word"), true);
    EXPECT_EQ(SelectionOf(*form), (TSelection{1, 6, 10}));
    form->FindNext(QStringLiteral("word"), true);
    EXPECT_EQ(SelectionOf(*form), (TSelection{3, 6, 10})) << "match case skips WORD";
}

TEST_F(WindowTest, FindWithoutAMatchBeepsAndPutsTheCaretAtTheStart)
{
    TTaskFormMain* form = Open(0, kSearchText);
    PutCaret(form, 3, 0);
    CountingBeeps beeps;
    form->FindNext(QStringLiteral("nothing"), false);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(SelectionOf(*form), (TSelection{0, 0, 0}));
}

// With the upper-case word selected and the lower-case find text, Replace
// does not replace the selection: it searches on from the caret.
TEST_F(WindowTest, ReplaceReplacesTheSelectionOnlyWhenItIsExactlyTheFindText)
{
    TTaskFormMain* form = Open(0, kSearchText);
    PutCaret(form, 2, 2, 4);   // WORD
    form->Replace(QStringLiteral("word"), QStringLiteral("X"), false, false);
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(2).text(), QStringLiteral("  WORD = 2"));
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(3).text(), QStringLiteral("  b = X + word"));
    EXPECT_TRUE(form->Modified());

    PutCaret(form, 2, 2, 4);
    form->Replace(QStringLiteral("WORD"), QStringLiteral("Y"), true, false);
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(2).text(), QStringLiteral("  Y = 2"));
}

TEST_F(WindowTest, ReplaceAllWhileTheSelectionEqualsTheFindTextReplacesOnlyThatSelection)
{
    TTaskFormMain* form = Open(0, kSearchText);
    PutCaret(form, 1, 6, 4);
    form->Replace(QStringLiteral("word"), QStringLiteral("w"), false, true);
    EXPECT_EQ(form->Memo()->toPlainText(),
              QStringLiteral("PROG\n  a = w\n  WORD = 2\n  b = word + word\nEND PROG"));
}

TEST_F(WindowTest, ReplaceAllReplacesEveryHitFromTheCaretOnAndTwiceOnALine)
{
    TTaskFormMain* form = Open(0, kSearchText);
    PutCaret(form, 2, 0);
    form->Replace(QStringLiteral("word"), QStringLiteral("word word"), false, true);
    EXPECT_EQ(form->Memo()->toPlainText(),
              QStringLiteral("PROG\n  a = word\n  word word = 2\n  b = word word + word word\nEND PROG"));
}

TEST_F(WindowTest, ReplaceWithoutAHitOrWithAnEmptyFindTextBeeps)
{
    TTaskFormMain* form = Open(0, kSearchText);
    CountingBeeps beeps;
    form->Replace(QStringLiteral("nothing"), QStringLiteral("x"), false, true);
    form->Replace(QString(), QStringLiteral("x"), false, true);
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_FALSE(form->Modified());
}

} // namespace

namespace {

// A task of 65,614 bytes (CR LF counted) whose 2,400 lines each hold "+ 1"
// once, a third of them among keywords, a string and a comment, so that
// the colouring gives the lines formats of their own.
QString LargeTask()
{
    QString text = QStringLiteral("PROG\n");
    for (int i = 0; i < 2400; ++i)
        text += (i % 3 == 0 ? QStringLiteral("  IF V%1 THEN PRINT \"x\"; V%1 + 1 '\n") : QStringLiteral("  V%1 = V%1 + 1\n"))
                    .arg(i, 4, 10, QLatin1Char('0'));
    text += QStringLiteral("END PROG");
    return text;
}

} // namespace

// Every hit is replaced inside one edit block without the caret going to
// each (the blocks behind a moved caret have no layout yet), so one undo
// brings the whole text back.
TEST_F(WindowTest, ReplaceAllOnALargeTaskReplacesEveryHitAndOneUndoRestoresIt)
{
    const QString before = LargeTask();
    ASSERT_EQ(before.size() + before.count(QLatin1Char('\n')), 65614);
    QByteArray bytes = before.toLatin1();
    bytes.replace("\n", "\r\n");
    TTaskFormMain* form = Open(0, bytes);
    form->resize(640, 480);
    EditorTable().Show(0, 0);
    QTest::qWait(1);
    PutCaret(form, 0, 0);
    form->findChild<QToolButton*>(QStringLiteral("TaskToolButtonReplace"))->click();
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("TaskReplaceDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("+ 1"));
    dialog->findChild<QLineEdit*>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("+ 1 + 0"));
    dialog->findChild<QPushButton*>(QStringLiteral("ReplaceAllButton"))->click();
    QTest::qWait(1);
    QString after = before;
    after.replace(QStringLiteral("+ 1"), QStringLiteral("+ 1 + 0"));
    EXPECT_EQ(form->Memo()->toPlainText().count(QStringLiteral("+ 1 + 0")), 2400);
    EXPECT_TRUE(form->Memo()->toPlainText() == after);
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->GetY(), 2400) << "the caret stands once, after the last replacement";
    form->Memo()->undo();
    EXPECT_TRUE(form->Memo()->toPlainText() == before) << "one undo brings the whole text back";
}

// Line numbers past 9,999 are shown whole: the caret panel widens for them.
TEST_F(WindowTest, TheCaretPanelShowsLineNumbersPastNineThousandWhole)
{
    QByteArray text;
    for (int i = 0; i < 12000; ++i)
        text += "A\r\n";
    TTaskFormMain* form = Open(0, text);
    EditorTable().Show(0, 10500);
    QTest::qWait(1);
    auto* panel = form->findChild<QLabel*>(QStringLiteral("TaskStatusPanel0"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral("1 : 10501"));
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
}

// In the replace dialog Tab goes from the text to find to the replacing text.
TEST_F(WindowTest, TabInTheReplaceDialogGoesFromTheFindTextToTheReplacingText)
{
    TTaskFormMain* form = Open(0, kSearchText);
    EditorTable().Show(0, 0);
    form->findChild<QToolButton*>(QStringLiteral("TaskToolButtonReplace"))->click();
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("TaskReplaceDialog"));
    ASSERT_NE(dialog, nullptr);
    auto next = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w->objectName();
    };
    QWidget* find = dialog->findChild<QLineEdit*>(QStringLiteral("FindText"));
    QWidget* replace = dialog->findChild<QLineEdit*>(QStringLiteral("ReplaceText"));
    EXPECT_EQ(next(find), QStringLiteral("ReplaceText"));
    EXPECT_EQ(next(replace), QStringLiteral("MatchCase"));
}

TEST_F(WindowTest, TheModifiedMarkIsInTheUsersLanguage)
{
    for (const auto& [language, mark] : {std::pair{0, "Modifi\u00e9"}, std::pair{1, "Modified"}}) {
        WriteLanguage(uint8_t(language));
        TTaskFormMain* form = Open(0, "PROG\r\n");
        EditorTable().Show(0, 0);
        QTest::keyClick(form->Memo(), Qt::Key_X);
        EXPECT_EQ(form->PanelText(4), QString::fromUtf8(mark));
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
    WriteLanguage(0);
}

// While the text holds more than a task text may (65,535 bytes, a line
// break counting two) panel 5 says so with the size; it clears once the
// text is short enough again.
TEST_F(WindowTest, TheStatusBarSaysSoWhileTheTextIsTooLong)
{
    const QByteArray text = "PROG\r\n" + QByteArray("  A = 1\r\n").repeated(7279) + "  A = 12";
    TTaskFormMain* form = Open(0, text);
    EditorTable().Show(0, 0);
    ASSERT_EQ(form->TaskTextLength(), 65525);
    EXPECT_EQ(form->PanelText(5), QString());
    PutCaret(form, 0, 0);
    QTest::keyClicks(form->Memo(), "0123456789");
    EXPECT_EQ(form->PanelText(5), QString());   // 65,535 bytes: the most a task holds
    QTest::keyClick(form->Memo(), Qt::Key_A);
    EXPECT_EQ(form->PanelText(5), ReadString(kTextTooLong).arg(65536));
    EXPECT_TRUE(form->PanelText(5).contains(QStringLiteral("65536")));
    QTest::keyClick(form->Memo(), Qt::Key_Backspace);
    EXPECT_EQ(form->PanelText(5), QString());
}

// A character Windows-1252 has no code for is named with its line in panel
// 5 as soon as it is typed or pasted, until it is gone.
TEST_F(WindowTest, TheStatusBarNamesTheFirstCharacterATaskTextCannotHold)
{
    TTaskFormMain* form = Open(0, "PROG\r\n  A = 1\r\nEND PROG\r\n");
    EditorTable().Show(0, 0);
    PutCaret(form, 1, 7);
    form->Memo()->insertPlainText(QString::fromUtf8(" ' \u2192 \u4E2D\u6587"));
    EXPECT_EQ(form->PanelText(5), ReadString(kTextCannotBeSaved).arg(QString::fromUtf8("\u2192"), QStringLiteral("2")));
    form->Memo()->undo();
    EXPECT_EQ(form->PanelText(5), QString());
    PutCaret(form, 2, 0);
    form->Memo()->insertPlainText(QString::fromUtf8("\U0001F600\n"));
    EXPECT_EQ(form->PanelText(5), ReadString(kTextCannotBeSaved).arg(QString::fromUtf8("\U0001F600"), QStringLiteral("3")));
}

namespace {

class OutsideChangeTest : public EditorTest {};

} // namespace

// The window of a task whose file another program changed asks when it is
// activated: No shows the other program's text (the task holds it,
// unchanged), Yes keeps the window's text to be written over the file,
// Cancel leaves both as they are; whatever the answer, the same version is
// not asked about again at the next activation.
TEST_F(OutsideChangeTest, AnActivatedWindowAsksAboutItsTaskFileChangedByAnotherProgram)
{
    const QByteArray mine = "PROG\r\n  A = 1\r\nEND PROG\r\n";
    const QByteArray theirs = "PROG\r\n  A = 2 ' another program\r\nEND PROG\r\n";
    const struct {
        const char* what;
        int answer;
        QByteArray shown, task;
        bool taskModified;
    } cases[] = {
        {"No reloads", MessageResult::No, theirs, theirs, false},
        {"Yes keeps the window's text", MessageResult::Yes, mine, mine, true},
        {"Cancel leaves both", MessageResult::Cancel, mine, mine, false},
    };
    const QString prj = path("P.PRJ"), file = path("P.REP/MAIN.TSK");
    // The question is the program's: its text is in the program's file. The
    // task list reads the project through the host, given back at the end
    // whatever happens.
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    // The task list reaches the windows through the library's entry points,
    // bound as the program binds them.
    static TTaskLibrary saved;
    saved = Libraries().Task;
    TTaskLibrary& bound = Libraries().Task;
    bound.SetText = [](uint8_t t, const QString* n, const QByteArray* x) { EditorTable().SetText(t, *n, x); };
    bound.GetText = [](uint8_t t, QByteArray* x) { return EditorTable().GetText(t, x); };
    bound.GetTextLen = [](uint8_t t) { return EditorTable().GetTextLen(t); };
    bound.DeleteText = [](uint8_t t) { EditorTable().DeleteText(t); };
    bound.Show = [](uint8_t t, int32_t line) { EditorTable().Show(t, line); };
    bound.Normal = [](uint8_t t) { EditorTable().Normal(t); };
    const std::unique_ptr<void, void (*)(void*)> restore(this, [](void*) {
        Libraries().Task = saved;
        SetHost(nullptr);
        SetLanguageRessource(QStringLiteral("KRDTAS.STR"));
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(prj, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\n");
        writeFile(file, mine);
        host.ProjectFile = prj;
        SetHost(&host);
        ASSERT_TRUE(tasks.ReadFromFile(prj, nullptr, nullptr));
        TTaskFormMain* form = Open(0, tasks.At(0)->Text);
        EditorTable().Show(0, 1);
        RecordingMessages boxes;
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.shown().empty()) << "an unchanged file asks nothing";

        writeFile(file, theirs);
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        touched.close();
        boxes.answer(c.answer);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.contains("MAIN (" + file + ")")) << boxes.shown()[0].text.toStdString();
        ASSERT_EQ(EditorTable().Form(0), form) << "the window itself shows the answer";
        EXPECT_EQ(form->TaskText(), c.shown);
        EXPECT_FALSE(form->Modified());
        EXPECT_EQ(tasks.At(0)->Text, c.task);
        EXPECT_EQ(tasks.At(0)->Modified, c.taskModified);
        EXPECT_EQ(readFile(file), theirs) << "nothing is written by the question";

        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
}

// Panel 4 follows the modified mark however it changes (a Replace All, a
// dialog's OK, the host taking the text back, a refused take-back), and
// panel 0 follows the caret however it moves, not only on key releases.
TEST_F(WindowTest, TheModifiedAndCaretPanelsFollowTheMarkAndTheCaretWhateverMovesThem)
{
    const QString modified = ReadString(kTextModified);
    ASSERT_FALSE(modified.isEmpty());
    // X! is a local real: the EDIT dialog takes only a line its task compiles.
    TTaskFormMain* form = Open(0, "PROG\r\n  A = 1\r\n  X! = Edit(1,1,1,0,0,0)\r\nEND PROG");
    EditorTable().Show(0, 0);
    EXPECT_EQ(form->PanelText(4), QString());
    form->Replace(QStringLiteral("= 1"), QStringLiteral("= 2"), false, true);
    EXPECT_EQ(form->PanelText(4), modified) << "after Replace All";
    EXPECT_EQ(form->PanelText(0), QStringLiteral("8 : 2")) << "the caret after the last replacement";
    QByteArray back;
    ASSERT_TRUE(EditorTable().GetText(0, &back));
    EXPECT_EQ(form->PanelText(4), QString()) << "after the host took the text back";
    PutCaret(form, 3, 0);
    EXPECT_EQ(form->PanelText(0), QStringLiteral("1 : 4"));
    form->Memo()->textCursor().insertText(QString(QChar(0x2192)));
    {
        RecordingMessages boxes;
        EXPECT_FALSE(EditorTable().GetText(0, &back));
    }
    EXPECT_EQ(form->PanelText(4), modified) << "a refused take-back keeps the mark";
    form->Memo()->undo();
    form->SetModified(false);
    EXPECT_EQ(form->PanelText(4), QString());
    PutCaret(form, 2, 3);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == "TaskEditForm") {
                d->findChild<QCheckBox*>(QStringLiteral("TaskEditCheckBoxSign"))->setChecked(true);
                d->accept();
            }
    });
    form->EditClicked();
    EXPECT_EQ(form->Memo()->document()->findBlockByNumber(2).text(), QStringLiteral("  X! = Edit(1,1,1,1,0,0)"));
    EXPECT_EQ(form->PanelText(4), modified) << "after a dialog's OK";
}

// A compile that finds no error says so to every editor (Refresh): the
// error it showed goes from the status bar, and showing the window again no
// longer takes the caret to the old error's place.
TEST_F(WindowTest, ACompileWithoutErrorClearsTheErrorTheWindowShows)
{
    TTaskFormMain* form = Open(0, "PROG\r\n  A = \r\nEND PROG");
    EditorTable().ShowError(0, 12, QStringLiteral("Expression expected"));
    EXPECT_EQ(form->PanelText(5), QStringLiteral("Expression expected"));
    PutCaret(form, 2, 0);
    EditorTable().Refresh(0);
    EXPECT_EQ(form->PanelText(5), QString());
    EXPECT_EQ(form->ErrorText, QString());
    EditorTable().Hide(0);
    EditorTable().Show(0, 0);
    EXPECT_EQ(form->GetY(), 2) << "the caret stays where the user put it";
    // Another note in the panel (a text that cannot be handed back) stays.
    form->Memo()->textCursor().insertText(QString(QChar(0x2192)));
    const QString note = form->PanelText(5);
    EXPECT_FALSE(note.isEmpty());
    EditorTable().Refresh(0);
    EXPECT_EQ(form->PanelText(5), note);
}
