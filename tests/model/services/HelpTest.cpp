// The program's help: a page for every context the code asks for, and the
// help window that shows them with Back, Forward and Contents.
#include "platform/HelpContexts.h"
#include "model/services/HelpService.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <set>

namespace {

// Gives each test its own full set of help pages: set-up copies the source help folder into the
// program folder, where the help code is expected to look. The copying is repeated before each
// test, so a test may delete or change its pages without touching the source ones or spoiling the
// next test.
class HelpPagesTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        QDirIterator it(sourcePath("assets/Help"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path relative to the source folder keeps the subfolders:
            // assets/Help/Quilder/index.html lands in Help/Quilder/index.html, just where page()
            // looks for it.
            writeFile(program() + "/Help/" + QDir(sourcePath("assets/Help")).relativeFilePath(from), readFile(from));
        }
    }
    // The path a context's page must have. Index is the exception with a named file; any other
    // context is its number in decimal, so 12 would give Help/Quilder/12.html.
    QString page(int context) const
    {
        return program() + "/Help/Quilder/" + (context == helpctx::Index ? QStringLiteral("index") : QString::number(context)) +
               ".html";
    }
};

// Failure messages go to standard streams, which have no output operator for QString.
std::string show(const QString& s) { return s.toStdString(); }

} // namespace

TEST_F(HelpPagesTest, EveryContextTheProgramAsksForHasItsOwnPage)
{
    const QString index = QString::fromUtf8(readFile(page(helpctx::Index)));
    for (int context : helpctx::kAll) {
        // Adds the context number to the failures below, which otherwise would not tell which turn
        // of the loop they came from.
        SCOPED_TRACE(context);
        // The help file is named here with a folder and a backslash, elsewhere without; both forms
        // must lead to the same pages. Comparing with the context's own path also catches an index
        // given as a substitute for a missing page.
        EXPECT_EQ(helpPage("Help\\Quilder.hlp", context), page(context)) << "not the index in its place";
        const QString html = QString::fromUtf8(readFile(page(context)));
        EXPECT_TRUE(html.contains(QRegularExpression("<title>[^<]+</title>")));
        EXPECT_TRUE(html.contains("<h1>"));
        // Holds for the index as well, which must therefore carry a link to itself; only the
        // listing check below leaves it out.
        EXPECT_TRUE(html.contains("href=\"index.html\"")) << "a way back to the contents";
        if (context != helpctx::Index) {
            EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1.html\"").arg(context))) << "listed in the contents";
        }
    }
}

// The code names its help contexts from the one list: no context number is
// written anywhere else, so every context asked for is one that has a page.
TEST_F(HelpPagesTest, TheCodeAsksOnlyForListedContexts)
{
    // Three forms are caught: a showHelp call ending in a nonzero number, a number assigned to a
    // name beginning with HelpContext, and a Dialog call ending in 1500 to 1599. So showHelp(file,
    // 1520) is found and showHelp(file, helpctx::Ladder) is not. Since [^;] also matches line
    // ends, a call spread over several lines is found too, while the semicolon keeps the match
    // within one statement.
    const QRegularExpression literal(QStringLiteral(
        R"((showHelp\([^;]*,\s*[1-9]\d*\s*\))|(HelpContext\w*\s*=\s*\d+)|(Dialog\([^;]*,\s*15\d\d\s*\)))"));
    int files = 0;
    for (const char* folder : {"platform", "model", "shell", "editor", "ladder", "cards", "data", "scope", "terminal",
                               "dialer", "comm", "link", "compiler"}) {
        QDirIterator it(sourcePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The list is the one place where the numbers may stand.
            if (file.endsWith("HelpContexts.h"))
                continue;
            ++files;
            const QString text = QString::fromUtf8(readFile(file));
            const QRegularExpressionMatch m = literal.match(text);
            // Reports the first match of a file only; a second one shows up once the first is
            // gone.
            EXPECT_FALSE(m.hasMatch()) << show(file) << ": " << show(m.captured(0));
        }
    }
    // A wrong source path would give empty folders and a test that passes without reading
    // anything; this lower bound makes that fail.
    EXPECT_GT(files, 100);
}

TEST_F(HelpPagesTest, TheHelpWindowShowsThePageWithBackForwardAndContents)
{
    showHelp("Help\\Quilder.hlp", helpctx::Ladder);
    QWidget* window = openHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
    auto* back = window->findChild<QToolButton*>("HelpBack");
    auto* forward = window->findChild<QToolButton*>("HelpForward");
    auto* contents = window->findChild<QToolButton*>("HelpIndex");
    // Stops here if a child is not found under its object name, before the pointers are used.
    ASSERT_TRUE(browser && back && forward && contents);
    EXPECT_EQ(browser->source().toLocalFile(), page(helpctx::Ladder));
    EXPECT_TRUE(window->windowTitle().contains("Ladder editor")) << show(window->windowTitle());
    // A single page has been shown, so there is nothing to go to on either side.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    // Contents counts as a step in the history, not as a fresh start: Back then leads to the
    // ladder page, and Forward returns to the index.
    contents->click();
    EXPECT_EQ(browser->source().toLocalFile(), page(helpctx::Index));
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(browser->source().toLocalFile(), page(helpctx::Ladder));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(browser->source().toLocalFile(), page(helpctx::Index));
    // A second request shows its page in the same window.
    showHelp("Quilder.hlp", helpctx::TaskDialog);
    EXPECT_EQ(openHelpWindow(), window);
    EXPECT_EQ(browser->source().toLocalFile(), page(helpctx::TaskDialog));
    window->close();
    // No event loop runs in the test body, so a deletion put off by closing would stay pending.
    // Sending these events carries it out now, and the next line can expect no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openHelpWindow(), nullptr);
}

// Every dialog is modal; its Help opens the window beside it, and the window
// takes clicks (sent through the window system, which blocks what a modal
// dialog blocks) while the dialog is still open.
TEST_F(HelpPagesTest, HelpAskedFromAModalDialogOpensBesideItAndTakesClicksWhileItIsOpen)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.setGeometry(100, 100, 320, 200);
    QString shown, afterClick;
    QRect helpFrame;
    // exec() does not return until the dialog closes, so the steps to take meanwhile are queued
    // first and run from the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        showHelp("Quilder.hlp", helpctx::Ladder);
        QWidget* window = openHelpWindow();
        auto* browser = window ? window->findChild<QTextBrowser*>("HelpBrowser") : nullptr;
        auto* contents = window ? window->findChild<QToolButton*>("HelpIndex") : nullptr;
        // A plain condition rather than an ASSERT: that would leave the lambda before reject(),
        // and exec() would wait for ever. If something is missing, the strings stay empty and the
        // checks after exec() fail.
        if (browser && contents) {
            QCoreApplication::processEvents();
            shown = browser->source().toLocalFile();
            // Through the window's handle: the window system's way in, which
            // a modal dialog's blocking applies to (a widget's click would
            // bypass it).
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              contents->mapTo(window, contents->rect().center()));
            afterClick = browser->source().toLocalFile();
            helpFrame = window->frameGeometry();
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(shown, page(helpctx::Ladder));
    EXPECT_EQ(afterClick, page(helpctx::Index)) << "the click reached the help window";
    EXPECT_FALSE(helpFrame.intersects(dialog.frameGeometry())) << "beside the dialog, not over it";
    ASSERT_NE(openHelpWindow(), nullptr) << "the help stays open after the dialog";
    openHelpWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A help window already open stays usable when a dialog opens after it, and
// when a second dialog opens over the first and closes again.
TEST_F(HelpPagesTest, AnOpenHelpWindowStaysUsableThroughTheDialogsOpenedAfterIt)
{
    showHelp("Quilder.hlp", helpctx::Ladder);
    QWidget* window = openHelpWindow();
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
    auto* contents = window->findChild<QToolButton*>("HelpIndex");
    auto* back = window->findChild<QToolButton*>("HelpBack");
    ASSERT_TRUE(browser && contents && back);
    // Pending events are handled first, so that the window and any dialog just opened are up to
    // date. The button's centre is converted to window coordinates, because the click is sent to
    // the window's handle and not to the button.
    auto click = [window](QToolButton* button) {
        QCoreApplication::processEvents();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
    };
    QDialog first;
    first.setModal(true);
    QStringList seen;
    QTimer::singleShot(0, &first, [&] {
        click(contents);
        seen << browser->source().toLocalFile();
        QDialog second(&first);
        second.setModal(true);
        // Must be queued before second.exec(), which blocks this lambda in turn. The click after
        // that call therefore happens with the second dialog closed and the first still open.
        QTimer::singleShot(0, &second, [&] {
            click(back);
            seen << browser->source().toLocalFile();
            second.reject();
        });
        second.exec();
        click(contents);
        seen << browser->source().toLocalFile();
        first.reject();
    });
    first.exec();
    // Each click leads to a page other than the one before: ladder, index, ladder, index. A
    // blocked click would leave the previous page in place and show up as a repeated entry.
    EXPECT_EQ(seen, QStringList({page(helpctx::Index), page(helpctx::Ladder), page(helpctx::Index)}))
        << show(seen.join(" | "));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(HelpPagesTest, WithoutPagesTheWindowSaysWhereItLooked)
{
    // Removes the copies made by set-up, so even the index is gone and Contents has nowhere to
    // lead.
    QDir(program() + "/Help").removeRecursively();
    showHelp("Quilder.hlp", helpctx::Ladder);
    QWidget* window = openHelpWindow();
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(program() + "/Help/Quilder/")) << show(browser->toPlainText());
    EXPECT_FALSE(window->findChild<QToolButton*>("HelpIndex")->isEnabled());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
