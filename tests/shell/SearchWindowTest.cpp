// The search in all tasks: texts found with and without case, every line
// searched (the last one without a carriage return too), the result lines,
// the keyword colour rule, the combo box's list, and a double click that
// opens the task editor at the line only for a result that still names a
// task of the list.
#include "model/project/TaskList.h"
#include "shell/MainForm.h"
#include "shell/SearchWindow.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class SearchTest : public CommandsTest {
protected:
    TMainSearchForm* OpenSearch()
    {
        Command("MainMenuItemSeachAll")->trigger();
        const auto windows = form->findChildren<TMainSearchForm*>();
        return windows.isEmpty() ? nullptr : windows.last();
    }
    QStringList Search(TMainSearchForm* w, const QString& what, bool caseSensitive)
    {
        w->findChild<QComboBox*>("MainSearchIncComboBox")->setEditText(what);
        w->findChild<QCheckBox*>("MainSearchBitCheckBox")->setChecked(caseSensitive);
        w->findChild<QPushButton*>("MainSearchBitBtn")->click();
        const QString text = Memo(w)->toPlainText();
        return text.isEmpty() ? QStringList{} : text.split('\n');
    }
    QPlainTextEdit* Memo(TMainSearchForm* w) { return w->findChild<QPlainTextEdit*>("MainSearchColorMemo"); }
    void DoubleClickLine(TMainSearchForm* w, int line)
    {
        QTextCursor cursor(Memo(w)->document()->findBlockByNumber(line));
        Memo(w)->setTextCursor(cursor);
        LibraryCalls().clear();
        w->MainSearchColorMemoDblClick();
    }
};

TEST_F(SearchTest, FindsTheTextWithAndWithoutCase)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nabc = 1\r\nX = ABC\r\nY = aBc\r\nEND PROG\r\n"}, {"OTHER", "' abc\r\n"}});
    TMainSearchForm* w = OpenSearch();
    ASSERT_TRUE(w);
    const struct {
        const char* what;
        bool caseSensitive;
        QStringList found;
    } cases[] = {
        {"abc", false, {"0:MAIN (2) abc = 1", "0:MAIN (3) X = ABC", "0:MAIN (4) Y = aBc", "1:OTHER (1) ' abc"}},
        {"abc", true, {"0:MAIN (2) abc = 1", "1:OTHER (1) ' abc"}},
        {"ABC", true, {"0:MAIN (3) X = ABC"}},
        {"nothing", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Search(w, c.what, c.caseSensitive), c.found);
        EXPECT_EQ(w->HighlightWord(), c.what);
        EXPECT_EQ(w->HighlightCaseSensitive(), c.caseSensitive);
    }
}

// The matches are drawn in red, with the case rule of the search.
TEST_F(SearchTest, TheMatchesAreRedAsTheCaseRuleSays)
{
    OpenProjectWithTasks({{"MAIN", "' abc ABC\r\n"}});
    TMainSearchForm* w = OpenSearch();
    const auto redRanges = [this, w] {
        QStringList ranges;
        const QTextBlock block = Memo(w)->document()->firstBlock();
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.format.foreground().color() == QColor(255, 0, 0))
                ranges << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
        return ranges;
    };
    Search(w, "abc", false);   // "0:MAIN (1) ' abc ABC": matches at 13 and 17
    EXPECT_EQ(redRanges(), (QStringList{"13+3", "17+3"}));
    Search(w, "ABC", true);
    EXPECT_EQ(redRanges(), QStringList{"17+3"});
}

TEST_F(SearchTest, TheResultLineNamesTaskIndexNameAndLine)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nY = 2\r\nX = 1\r\nEND PROG\r\n"}});
    EXPECT_EQ(Search(OpenSearch(), "X = 1", true), QStringList{"0:MAIN (3) X = 1"});
}

// The text after the last carriage return is a line too, and a text without
// any carriage return is one line.
TEST_F(SearchTest, TheLastLineWithoutACarriageReturnIsSearched)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n' last"}, {"SECOND", "' last"}});
    EXPECT_EQ(Search(OpenSearch(), "last", false), (QStringList{"0:MAIN (3) ' last", "1:SECOND (1) ' last"}));
}

TEST_F(SearchTest, TextsSplitIntoLinesOfAtMost255Characters)
{
    EXPECT_EQ(TaskTextLines("a\r\nb\r\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(TaskTextLines("a\r\nb"), (QStringList{"a", "b"}));
    EXPECT_EQ(TaskTextLines(""), QStringList{});
    EXPECT_EQ(TaskTextLines(QByteArray(300, 'x')).value(0).size(), 255);
    EXPECT_EQ(TaskTextLines("caf\xE9"), QStringList{QString::fromUtf8("café")});
}

TEST_F(SearchTest, TheSameTextIsKeptOnceInTheSortedList)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    TMainSearchForm* w = OpenSearch();
    Search(w, "PROG", false);
    Search(w, "END", false);
    Search(w, "PROG", false);
    auto* combo = w->findChild<QComboBox*>("MainSearchIncComboBox");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "END");
    EXPECT_EQ(combo->itemText(1), "PROG");
}

TEST_F(SearchTest, EnterInTheTextStartsTheSearch)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    TMainSearchForm* w = OpenSearch();
    auto* combo = w->findChild<QComboBox*>("MainSearchIncComboBox");
    combo->setEditText("END");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->lineEdit(), &enter);
    EXPECT_EQ(Memo(w)->toPlainText(), "0:MAIN (2) END PROG");
}

TEST_F(SearchTest, EachChoiceOpensAnotherWindow)
{
    OpenSearch();
    OpenSearch();
    EXPECT_EQ(form->findChildren<TMainSearchForm*>().size(), 2);
    EXPECT_FALSE(Ctx().SearchOpened);
}

TEST_F(SearchTest, ADoubleClickOnAResultOpensTheEditorAtItsLine)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nY = 2\r\nX = 1\r\nEND PROG\r\n"}});
    TMainSearchForm* w = OpenSearch();
    Search(w, "X = 1", true);
    DoubleClickLine(w, 0);
    EXPECT_EQ(LibraryCalls(), (QStringList{"GetText(0)", "DeleteText(0)", "SetText(0)", "Normal(0)", "Show(0,2)"}));
}

// A line that is not a result, or one whose task has gone or changed name
// since the search, opens nothing (and reports no conversion error).
TEST_F(SearchTest, LinesThatAreNotCurrentResultsOpenNothing)
{
    OpenProjectWithTasks({{"MAIN", "PROG\r\nX = 1\r\nEND PROG\r\n"}, {"B(1)", "' X = 1\r\n"}});
    TMainSearchForm* w = OpenSearch();
    EXPECT_EQ(Search(w, "X = 1", true), (QStringList{"0:MAIN (2) X = 1", "1:B(1) (1) ' X = 1"}));
    // A name holding ")" is read as the task's own name.
    DoubleClickLine(w, 1);
    EXPECT_TRUE(LibraryCalls().contains("Show(1,0)")) << LibraryCalls().join(", ").toStdString();
    Memo(w)->appendPlainText("typed text\n\n7:NOTASK (3) X\n0:OTHER (2) X = 1\n0:MAIN (x) X = 1");
    for (int line = 2; line <= 6; ++line) {
        SCOPED_TRACE(line);
        DoubleClickLine(w, line);
        EXPECT_TRUE(LibraryCalls().isEmpty()) << LibraryCalls().join(", ").toStdString();
    }
    EXPECT_TRUE(Boxes().isEmpty()) << Shown();
}

TEST_F(SearchTest, ParsingAResultChecksIndexAndNameAgainstTheList)
{
    OpenProjectWithTasks({{"MAIN", ""}});
    TTaskList& tasks = *Ctx().TaskList;
    int index = -1, line = -1;
    EXPECT_TRUE(ParseSearchResult("0:MAIN (12) X", tasks, index, line));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(line, 12);
    for (const char* bad : {"", "0:MAIN", "0:MAIN (12)", "1:MAIN (2) X", "0:MAINX (2) X", "x:MAIN (2) X",
                            "0:MAIN (0) X", "0:MAIN (-1) X", "-1:MAIN (2) X"})
        EXPECT_FALSE(ParseSearchResult(bad, tasks, index, line)) << bad;
}

TEST_F(SearchTest, WithoutAProjectNothingIsFound) { EXPECT_EQ(Search(OpenSearch(), "PROG", false), QStringList{}); }

}   // namespace
