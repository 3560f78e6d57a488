// The library's table of editor windows behind its entry points.
#include "tests/editor/EditorTestSupport.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include <QPointer>
#include <dlfcn.h>

namespace {

const QByteArray kText = "PROG\r\n  PRINT \"A\"\r\nEND PROG\r\n";
const QByteArray kSkeleton = "PROG\r\n\r\nEND PROG";

using ExportsTest = EditorTest;

// The name is the task's as the host gives it now (a task renamed while its
// window is open); the window, its text and its change mark stay.
TEST_F(ExportsTest, SetTextOnAWindowThatExistsKeepsItsTextAndTakesTheName)
{
    TTaskFormMain* form = Open(3, kText, QStringLiteral("FIRST"));
    ASSERT_NE(form, nullptr);
    const bool modified = form->Modified();
    const QByteArray other = "OTHER\r\n";
    EditorTable().SetText(3, QStringLiteral("SECOND"), &other);
    EXPECT_EQ(EditorTable().Form(3), form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SECOND"));
    EXPECT_EQ(form->TaskText(), kText);
    EXPECT_EQ(form->Modified(), modified);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ExportsTest, AnEmptyTextBecomesProgAnEmptyLineAndEndProgMarkedModified)
{
    const QByteArray empty;
    for (const QByteArray* text : {&empty, static_cast<const QByteArray*>(nullptr)}) {
        EditorTable().SetText(0, QStringLiteral("T"), text);
        QByteArray got = "junk";
        EXPECT_EQ(EditorTable().GetTextLen(0), kSkeleton.size());
        EXPECT_TRUE(EditorTable().GetText(0, &got));
        EXPECT_EQ(got, kSkeleton);
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
}

// GetText gives the text only when it changed since SetText or the last GetText.
TEST_F(ExportsTest, GetTextAndGetTextLenOnModifiedUnmodifiedAndEmptyEntries)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool edit;              // a character typed at the start
        bool result;
        QByteArray dest;
        int length;
    };
    const Case cases[] = {
        {"unmodified", kText, false, false, "", int(kText.size())},
        {"modified", kText, true, true, "X" + kText, int(kText.size()) + 1},
        {"CR LF counted as two", "A\r\nB", false, false, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaskFormMain* form = Open(5, c.text);
        if (c.edit)
            form->Memo()->textCursor().insertText(QStringLiteral("X"));
        QByteArray dest = "junk";
        EXPECT_EQ(EditorTable().GetTextLen(5), c.length);
        EXPECT_EQ(EditorTable().GetText(5, &dest), c.result);
        EXPECT_EQ(dest, c.dest);
        EXPECT_FALSE(EditorTable().GetText(5, &dest)) << "the change mark is cleared";
        EditorTable().DeleteText(5);
        FlushDeletes();
    }
    QByteArray untouched = "kept";
    EXPECT_EQ(EditorTable().GetTextLen(5), 0);
    EXPECT_FALSE(EditorTable().GetText(5, &untouched));
    EXPECT_EQ(untouched, QByteArray("kept"));
}

// The host answers the close at once: it takes the text back and frees the
// window, which stays alive until its close handler has returned.
TEST_F(ExportsTest, ACloseSendsCode4AtOnceAndTheHostsAnswerRunsInsideIt)
{
    TTaskFormMain* form = Open(2, kText);
    EditorTable().Show(2, 0);
    form->Memo()->textCursor().insertText(QStringLiteral("' changed\n"));
    QPointer<TTaskFormMain> watched = form;
    QByteArray taken;
    bool aliveAfterDelete = false;
    onNotify = [&](int32_t code, int32_t argument) {
        ASSERT_EQ(code, kNotifyTaskClosed);
        EXPECT_TRUE(EditorTable().EditorClosing);
        taken.resize(EditorTable().GetTextLen(uint8_t(argument)));
        EditorTable().GetText(uint8_t(argument), &taken);
        EditorTable().DeleteText(uint8_t(argument));
        aliveAfterDelete = !watched.isNull();
    };
    form->close();
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0], std::make_pair(4, 2));
    EXPECT_EQ(taken, "' changed\r\n" + kText);
    EXPECT_TRUE(aliveAfterDelete) << "the window is freed inside its own close handler";
    EXPECT_EQ(EditorTable().Form(2), nullptr);
    EXPECT_FALSE(EditorTable().EditorClosing);
    FlushDeletes();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ExportsTest, ASecondCloseWhileTheFirstIsAnsweredBeeps)
{
    TTaskFormMain* first = Open(0, kText);
    TTaskFormMain* second = Open(1, kText);
    EditorTable().Show(0, 0);
    EditorTable().Show(1, 0);
    CountingBeeps beeps;
    int secondNotices = 0;
    onNotify = [&](int32_t, int32_t argument) {
        if (argument == 1)
            ++secondNotices;
        if (argument == 0) {
            second->close();
            EditorTable().DeleteText(0);
        }
    };
    first->close();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(secondNotices, 0);
    EXPECT_EQ(EditorTable().Form(1), second);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ExportsTest, TaskOpenedFollowsShowsAndCloses)
{
    onNotify = [](int32_t, int32_t argument) { EditorTable().DeleteText(uint8_t(argument)); };
    Open(0, kText);
    Open(1, kText);
    EditorTable().Show(0, 0);
    EXPECT_EQ(host.TaskOpened, 1);
    EditorTable().Show(0, 0);
    EXPECT_EQ(host.TaskOpened, 1) << "a window already shown is only brought forward";
    EditorTable().Show(1, 0);
    EXPECT_EQ(host.TaskOpened, 2);
    EditorTable().Form(1)->close();
    EXPECT_EQ(host.TaskOpened, 1);
    host.TaskOpened = 0;
    EditorTable().Form(0)->close();
    EXPECT_EQ(host.TaskOpened, 0) << "never below 0";
}

TEST_F(ExportsTest, AWindowReopensAtThePlaceSavedForItsTaskInThatProject)
{
    const QString a = path("A.PRJ"), b = path("B.PRJ");
    writeFile(a, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\n");
    writeFile(b, "[Config]\r\nNbTask=1\r\n");
    const QRect place(40, 50, 500, 320);
    host.ProjectFile = a;
    TTaskFormMain* form = Open(0, kText);
    EditorTable().Show(0, 0);
    form->setGeometry(place);
    EditorTable().DeleteText(0);
    FlushDeletes();
    EXPECT_EQ(IniFile(a).readString(QStringLiteral("Task0"), QStringLiteral("Name")), QStringLiteral("MAIN"));
    EXPECT_EQ(IniFile(a).readInteger(QStringLiteral("Task0"), QStringLiteral("EditorWidth"), 0), 500);

    host.ProjectFile = b;
    form = Open(0, kText);
    EXPECT_NE(form->geometry(), place) << "another project keeps its own places";
    EditorTable().DeleteText(0);
    FlushDeletes();

    host.ProjectFile = a;
    form = Open(0, kText);
    EditorTable().Show(0, 0);
    EXPECT_EQ(form->geometry(), place);
}

TEST_F(ExportsTest, APlaceOffEveryScreenKeepsOnlyItsSize)
{
    const QString a = path("A.PRJ");
    writeFile(a, "[Task0]\r\nEditorLeft=30000\r\nEditorTop=30000\r\nEditorWidth=510\r\nEditorHeight=330\r\n");
    host.ProjectFile = a;
    TTaskFormMain* form = Open(0, kText);
    EXPECT_EQ(form->size(), QSize(510, 330));
    EXPECT_LT(form->x(), 30000);
}

TEST_F(ExportsTest, ANewProjectWithoutAFileGetsNoFileMade)
{
    host.ProjectFile = path("NEW.PRJ");
    Open(0, kText);
    EditorTable().Show(0, 0);
    EditorTable().DeleteText(0);
    EXPECT_FALSE(QFile::exists(path("NEW.PRJ")));
}

// A project holds up to 32 tasks: each gets its window; an index beyond the
// table is ignored by every entry point.
TEST_F(ExportsTest, Tasks30To32GetWindowsAndAnIndexBeyondIsIgnored)
{
    for (int task : {28, 29, 30, 31}) {
        ASSERT_NE(Open(task, kText), nullptr) << task;
        EXPECT_EQ(EditorTable().Form(task)->TaskNumber, task);
    }
    for (int task : {32, 200, 255}) {
        EditorTable().SetText(uint8_t(task), QStringLiteral("X"), &kText);
        EXPECT_EQ(EditorTable().Form(task), nullptr);
        QByteArray dest = "kept";
        EXPECT_FALSE(EditorTable().GetText(uint8_t(task), &dest));
        EXPECT_EQ(EditorTable().GetTextLen(uint8_t(task)), 0);
        EditorTable().Show(uint8_t(task), 1);
        EditorTable().Manual(uint8_t(task));
        EditorTable().DeleteText(uint8_t(task));
    }
    EXPECT_EQ(host.TaskOpened, 0);
}

// Texts the host could not store: more than a task text holds, and
// characters Windows-1252 has no code for.
struct TUnstorable {
    const char* what;
    QString typed;       // put at the start of kText
    QString named;       // what the box says of it
};

QList<TUnstorable> Unstorable()
{
    const QString arrow = QString::fromUtf8("\u2192"), chinese = QString::fromUtf8("\u4E2D\u6587");
    return {{"too long", QString(65536 - kText.size(), QLatin1Char('A')), QStringLiteral("65536")},
            {"an arrow", "' go " + arrow + " there\n", "\u00ab " + arrow + " \u00bb ligne 1"},
            {"Chinese on line 2", "PROG\n' " + chinese + "\n", "\u00ab " + chinese.left(1) + " \u00bb ligne 2"}};
}

// GetText hands no such text back: the user is told why, the host gets
// nothing and the text keeps its modified mark for the next try.
TEST_F(ExportsTest, GetTextRefusesATextTheHostCouldNotStoreAndSaysWhy)
{
    for (const TUnstorable& c : Unstorable()) {
        SCOPED_TRACE(c.what);
        RecordingMessages boxes;
        TTaskFormMain* form = Open(0, kText, QStringLiteral("LOOP"));
        form->Memo()->textCursor().insertText(c.typed);
        QByteArray dest = "junk";
        EXPECT_FALSE(EditorTable().GetText(0, &dest));
        EXPECT_EQ(dest, QByteArray());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("LOOP"))) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.contains(c.named)) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(form->Modified());
        EditorTable().DeleteText(0);
        FlushDeletes();
    }
}

// Closing a window whose changed text the host could not store is refused
// with the same box: the host is not told, the window stays open with its
// text, and it closes once the text is mended.
TEST_F(ExportsTest, AWindowWithATextTheHostCouldNotStoreStaysOpenUntilItIsMended)
{
    onNotify = [](int32_t, int32_t argument) { EditorTable().DeleteText(uint8_t(argument)); };
    for (const TUnstorable& c : Unstorable()) {
        SCOPED_TRACE(c.what);
        RecordingMessages boxes;
        TTaskFormMain* form = Open(0, kText);
        EditorTable().Show(0, 0);
        form->Memo()->textCursor().insertText(c.typed);
        const QString typed = form->Memo()->toPlainText();
        notifications.clear();
        form->close();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(notifications.isEmpty());
        EXPECT_EQ(EditorTable().Form(0), form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Memo()->toPlainText(), typed);
        EXPECT_TRUE(form->Modified());
        EXPECT_EQ(host.TaskOpened, 1);
        EXPECT_FALSE(EditorTable().EditorClosing);
        form->Memo()->undo();
        form->close();
        EXPECT_EQ(notifications.size(), 1);
        EXPECT_EQ(EditorTable().Form(0), nullptr);
        EXPECT_EQ(host.TaskOpened, 0);
        FlushDeletes();
    }
}

// A host that answers the close without freeing the window (it refused the
// text) leaves it open, counted as open, and another close can be made.
TEST_F(ExportsTest, AWindowTheHostDoesNotFreeStaysOpenAndCanBeClosedAgain)
{
    TTaskFormMain* form = Open(0, kText);
    EditorTable().Show(0, 0);
    onNotify = [](int32_t, int32_t) {};
    form->close();
    EXPECT_EQ(notifications.size(), 1);
    EXPECT_EQ(EditorTable().Form(0), form);
    EXPECT_EQ(host.TaskOpened, 1);
    EXPECT_FALSE(EditorTable().EditorClosing);
    onNotify = [](int32_t, int32_t argument) { EditorTable().DeleteText(uint8_t(argument)); };
    form->close();
    EXPECT_EQ(notifications.size(), 2);
    EXPECT_EQ(EditorTable().Form(0), nullptr);
}

// The library the program loads exports all twelve names.
// A window freed while no event is run (the program closing: its deferred
// deletion may not come before the library goes) is freed with the library
// at the latest, never after its code is gone.
TEST(EditorTableTest, AWindowFreedWithoutEventsIsGoneWithTheTable)
{
    QPointer<TTaskFormMain> freed, kept;
    {
        TEditorTable table;
        const QByteArray text = "PROG\r\nEND PROG\r\n";
        table.SetText(1, QStringLiteral("FREED"), &text);
        table.SetText(2, QStringLiteral("KEPT"), &text);
        freed = table.Form(1);
        kept = table.Form(2);
        ASSERT_TRUE(freed && kept);
        table.DeleteText(1);
        EXPECT_EQ(table.Form(1), nullptr);
        EXPECT_TRUE(freed) << "freed once its handler has returned, not at once";
    }
    EXPECT_TRUE(freed.isNull());
    EXPECT_TRUE(kept.isNull());
}

TEST(EditorLibraryTest, TheLibraryExportsItsTwelveEntryPoints)
{
    void* library = dlopen(binaryPath(QStringLiteral("bin/LIB/KRDTAS.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"Open", "SetText", "GetText", "GetTextLen", "DeleteText", "Show", "ShowError", "Print",
                             "Hide", "Normal", "Manual", "Refresh"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

} // namespace
