// The library the program loads (LIB/KRDTAS.so), driven through the task
// list as the program drives it: a task opened for editing, its text changed
// and the window closed; the host's answer to the notification takes the
// text back into the task and frees the window.
#include "model/host/Libraries.h"
#include "model/project/ListSupport.h"
#include "model/project/TaskList.h"
#include "model/services/ModalDialog.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <dlfcn.h>

namespace {

template <class F>
void Bind(void* library, const char* name, F& slot)
{
    slot = reinterpret_cast<F>(dlsym(library, name));
}

QWidget* EditorWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TaskFormMain") && w->isVisible())
            return w;
    return nullptr;
}

class LibraryTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        library = dlopen(binaryPath(QStringLiteral("bin/LIB/KRDTAS.so")).toLocal8Bit().constData(),
                         RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << dlerror();
        saved = Libraries().Task;
        TTaskLibrary& t = Libraries().Task;
        Bind(library, "Open", t.Open);
        Bind(library, "SetText", t.SetText);
        Bind(library, "GetText", t.GetText);
        Bind(library, "GetTextLen", t.GetTextLen);
        Bind(library, "DeleteText", t.DeleteText);
        Bind(library, "Show", t.Show);
        Bind(library, "ShowError", t.ShowError);
        Bind(library, "Print", t.Print);
        Bind(library, "Hide", t.Hide);
        Bind(library, "Normal", t.Normal);
        Bind(library, "Manual", t.Manual);
        Bind(library, "Refresh", t.Refresh);
        auto* task = new TTask;
        task->Name = QStringLiteral("MAIN");
        task->Text = "PROG\r\n  A = 1\r\nEND PROG";
        tasks.TTypedLinkList<TTask>::Add(task);
        host.TaskList = &tasks;
        SetHost(&host);
        // The main window's answer to a closing editor: a text the task list
        // refuses keeps its window.
        host.Notify = [](THostContext* h, int32_t code, int32_t argument) {
            if (code != kNotifyTaskClosed || !h->TaskList->ReadFromEditor(argument))
                return;
            Libraries().Task.DeleteText(uint8_t(argument));
        };
        Libraries().Task.Open(HostAddress(), &host.CardList, &host.ConstList, &host.VarList, &host.TaskList,
                              &host.HighLight);
    }
    void TearDown() override
    {
        if (Libraries().Task.DeleteText)
            Libraries().Task.DeleteText(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Libraries().Task = saved;
        SetHost(nullptr);
        QuilderTest::TearDown();
    }

    void* library = nullptr;
    TTaskLibrary saved;
    THostContext host;
    TTaskList tasks;
};

TEST_F(LibraryTest, AnEditedTaskComesBackIntoTheTaskListWhenItsWindowCloses)
{
    tasks.Show(0, 1);
    QWidget* window = EditorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MAIN"));
    EXPECT_EQ(host.TaskOpened, 1);
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->textCursor().blockNumber(), 1) << "shown at the line asked for";
    QTest::keyClicks(memo, "B = 2 ");
    QPointer<QWidget> watched = window;
    window->close();
    EXPECT_EQ(host.TaskOpened, 0);
    EXPECT_EQ(tasks.At(0)->Text, QByteArray("PROG\r\nB = 2   A = 1\r\nEND PROG"));
    EXPECT_TRUE(tasks.At(0)->Modified);
    EXPECT_TRUE(host.MustCompile);
    EXPECT_EQ(Libraries().Task.GetTextLen(0), 0) << "the window is gone from the table";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(LibraryTest, AnUnchangedTaskIsLeftAsItWasWhenItsWindowCloses)
{
    tasks.Show(0, 0);
    QWidget* window = EditorWindow();
    ASSERT_NE(window, nullptr);
    window->close();
    EXPECT_FALSE(tasks.At(0)->Modified);
    EXPECT_FALSE(host.MustCompile);
    EXPECT_EQ(EditorWindow(), nullptr);
}

// Characters Windows-1252 has no code for are never saved as "?": the text
// is not taken back (as a save takes it), the user is told which character
// on which line, and the window keeps the text; once they are gone it comes
// back whole.
TEST_F(LibraryTest, ATextWithCharactersATaskCannotHoldIsNotTakenBackAndTheUserIsTold)
{
    RecordingMessages boxes;
    tasks.Show(0, 1);
    QWidget* window = EditorWindow();
    ASSERT_NE(window, nullptr);
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
    memo->insertPlainText(QString::fromUtf8("  S$ = \"\u2192\" ' \u4E2D\u6587\n"));
    const QByteArray before = tasks.At(0)->Text;
    tasks.ReadFromEditor(0);
    EXPECT_EQ(tasks.At(0)->Text, before);
    EXPECT_FALSE(tasks.At(0)->Modified);
    EXPECT_FALSE(host.MustCompile);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString said = boxes.shown()[0].text;
    EXPECT_TRUE(said.contains(QString::fromUtf8("\u00ab \u2192 \u00bb ligne 2"))) << said.toStdString();

    window->close();
    EXPECT_EQ(EditorWindow(), window) << "the window stays open with the text";
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(tasks.At(0)->Text, before);

    QTextCursor c = memo->document()->find(QString::fromUtf8("\u2192"));
    c.insertText(QStringLiteral("->"));
    c = memo->document()->find(QString::fromUtf8("\u4E2D\u6587"));
    c.insertText(QStringLiteral("zhongwen"));
    window->close();
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(tasks.At(0)->Text, QByteArray("PROG\r\n  S$ = \"->\" ' zhongwen\r\n  A = 1\r\nEND PROG"));
    EXPECT_EQ(EditorWindow(), nullptr);
}

// What the editor hands back is the text it shows, byte for byte: built from
// the document's own characters, only a line's end becoming CR LF, and the
// size and Windows-1252 checks made on those bytes. A text that cannot be
// handed back is refused with the reason (the character named, the size),
// before its modified mark is touched: two closes, and a take-back as a
// project's Save or Close makes, leave the window open with its text and its
// mark, and the task as it was. Every refusal is the editor's own box, which
// says why (a text too long is not a write error).
TEST_F(LibraryTest, TheTextHandedBackIsTheTextShownOrItIsRefusedWithItsWindowAndMark)
{
    const QByteArray head = "PROG\r\n", tail = "  A = 1\r\nEND PROG";
    auto sized = [&](int bytes) { return head + QByteArray(bytes - head.size() - tail.size(), 'X') + tail; };
    struct Case {
        const char* what;
        QByteArray text;      // the task's text when opened
        QString typed;        // put at the start of line 2
        QByteArray back;      // the task's text after the close; empty: refused
        QString named;        // what the refusal says
    };
    const QString nbsp = QString(QChar(0xA0)), lineSep = QString(QChar(0x2028)), paraSep = QString(QChar(0x2029));
    const Case cases[] = {
        {"a no-break space is kept", tasks.At(0)->Text, nbsp, "PROG\r\n\xA0  A = 1\r\nEND PROG", {}},
        {"a paragraph separator is a line end", tasks.At(0)->Text, "B" + paraSep, "PROG\r\nB\r\n  A = 1\r\nEND PROG", {}},
        {"a line separator is named", tasks.At(0)->Text, "B" + lineSep, {}, "\u00ab U+2028 \u00bb ligne 2"},
        {"65,535 bytes are taken back", sized(65534), "B", "PROG\r\nB" + sized(65534).mid(6), {}},
        {"65,536 bytes are too long", sized(65535), "B", {}, "65536"},
        {"a line separator in 65,535 characters", sized(65534), lineSep, {}, "\u00ab U+2028 \u00bb ligne 2"},
    };
    QString refusalCaption;   // the caption of the first refusal: every one has it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessages boxes;
        tasks.At(0)->Text = c.text;
        tasks.At(0)->Modified = false;
        tasks.Show(0, 1);
        QWidget* window = EditorWindow();
        ASSERT_NE(window, nullptr);
        auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
        memo->insertPlainText(c.typed);
        if (!c.back.isEmpty()) {
            EXPECT_EQ(Libraries().Task.GetTextLen(0), c.back.size()) << "counted as written";
            window->close();
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(tasks.At(0)->Text, c.back);
            EXPECT_TRUE(tasks.At(0)->Modified);
            EXPECT_EQ(EditorWindow(), nullptr);
            continue;
        }
        const QString shown = memo->toPlainText();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            if (attempt <= 2)
                window->close();
            else
                EXPECT_FALSE(tasks.ReadFromEditor(0)) << "a project's Save or Close stops";
            ASSERT_EQ(boxes.shown().size(), size_t(attempt));
            EXPECT_TRUE(boxes.shown().back().text.contains(c.named)) << boxes.shown().back().text.toStdString();
            if (refusalCaption.isEmpty())
                refusalCaption = boxes.shown().back().caption;
            EXPECT_EQ(boxes.shown().back().caption, refusalCaption) << boxes.shown().back().text.toStdString();
            EXPECT_EQ(EditorWindow(), window);
            EXPECT_TRUE(memo->document()->isModified());
            EXPECT_EQ(memo->toPlainText(), shown);
            EXPECT_EQ(tasks.At(0)->Text, c.text);
            EXPECT_FALSE(tasks.At(0)->Modified);
        }
        Libraries().Task.DeleteText(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A task renamed in the task dialog while its editor is open: the window's
// caption names the new name at once, and its text and change mark stay as
// they were. A task without an editor gets none from the rename.
TEST_F(LibraryTest, ARenamedTaskGivesItsOpenEditorTheNewNameAndKeepsItsTextAndMark)
{
    host.ProjectFile = path("LINE.PRJ");
    writeFile(host.ProjectFile, "[Config]\r\n");
    const struct {
        const char* to;
        bool open;
        QString typed;   // typed at the start of the text before the rename
    } cases[] = {
        {"MAIN2", true, {}},
        {"MAIN3", true, QStringLiteral("B = 2 ")},
        {"MAIN4", false, {}},
    };
    ScriptedDialogs dialogs;
    RecordingMessages boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        QPlainTextEdit* memo = nullptr;
        QString shown;
        if (c.open) {
            tasks.Show(0, 0);
            ASSERT_NE(EditorWindow(), nullptr);
            EXPECT_EQ(EditorWindow()->windowTitle(), tasks.At(0)->Name);
            memo = EditorWindow()->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
            ASSERT_NE(memo, nullptr);
            QTest::keyClicks(memo, c.typed);
            shown = memo->toPlainText();
        }
        QListWidget box;
        box.addItem(TTaskList::RowText(host.ProjectFile, *tasks.At(0), true));
        box.setCurrentRow(0);
        dialogs.then([&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QLatin1String(c.to));
            d.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
        });
        tasks.Edit(host.ProjectFile, &box, false);
        ASSERT_EQ(tasks.At(0)->Name, QLatin1String(c.to));
        EXPECT_TRUE(boxes.shown().empty());
        if (!c.open) {
            EXPECT_EQ(EditorWindow(), nullptr) << "no editor is opened by the rename";
            continue;
        }
        QWidget* window = EditorWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.to));
        EXPECT_EQ(memo->toPlainText(), shown);
        EXPECT_EQ(memo->document()->isModified(), !c.typed.isEmpty());
        window->close();
        ASSERT_EQ(EditorWindow(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
