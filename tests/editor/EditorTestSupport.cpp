/*
 * Fixture and helpers that let editor tests drive the window table without the real main window.
 * SetUp fills a host double and opens the table on it; its notifications come back through the
 * file-level pointer to the running fixture, which records them and then calls the test's handler.
 * TearDown undoes this in reverse, so windows are gone before the host they were opened on.
 */
#include "tests/editor/EditorTestSupport.h"
#include "model/services/Language.h"
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {
EditorTest* current = nullptr;
}

void EditorTest::SetUp()
{
    QuilderTest::SetUp();
    SetLanguageRessource(QStringLiteral("KRDTAS.STR"));
    current = this;
    colours.NormalAspect = {0x000000, 0, 0xFFFFFF, 15};
    // Colours hold blue in the high byte: 0x800000 is blue 128, hence navy.
    colours.KeyWordAspect = {0x800000, 4, 0xFFFFFF, 15};    // navy
    colours.StringAspect = {0x008000, 2, 0xF0F0F0, 14};     // green on grey
    colours.CommentAspect = {0x808080, 8, 0xE0FFFF, 13};    // grey on pale yellow
    host.TaskList = &tasks;
    host.Notify = [](THostContext*, int32_t code, int32_t argument) {
        if (!current)
            return;
        // Recorded before the handler runs, so a handler already finds its own notification in the
        // list.
        current->notifications.append({code, argument});
        if (current->onNotify)
            current->onNotify(code, argument);
    };
    EditorTable().Open(&hostVariable, nullptr, nullptr, nullptr, &taskListVariable, &colours);
}

void EditorTest::TearDown()
{
    // Handlers often capture locals of the test body by reference, and those no longer exist here.
    onNotify = nullptr;
    for (int i = 0; i < TEditorTable::kEntries; ++i)
        EditorTable().DeleteText(i);
    FlushDeletes();
    EditorTable().Open(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    current = nullptr;
    QuilderTest::TearDown();
}

void EditorTest::AddTasks(const QList<TActivation>& activations)
{
    for (TActivation a : activations) {
        auto* task = new TTask;
        task->Name = QStringLiteral("T%1").arg(tasks.Count());
        task->Activation = a;
        tasks.TTypedLinkList<TTask>::Add(task);
    }
}

TTaskFormMain* EditorTest::Open(int task, const QByteArray& text, const QString& name)
{
    EditorTable().SetText(task, name, &text);
    return EditorTable().Form(task);
}

void EditorTest::FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool WaitTicks(TTaskFormMain* form, int n)
{
    auto* timer = form->findChild<QTimer*>(QStringLiteral("TaskTimer"));
    if (!timer)
        return false;
    int ticks = 0;
    const QMetaObject::Connection counting = QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    while (ticks < n && clock.elapsed() < 30000)
        QTest::qWait(5);
    // The lambda refers to the local counter, so it must not outlive this call.
    QObject::disconnect(counting);
    return ticks >= n;
}

void TypeText(QWidget* widget, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
        // Skips the low surrogate already sent: for a pair at index 0, n is 2 and the next pass
        // starts at 2.
        i += n - 1;
    }
}

TSelection SelectionOf(const TTaskFormMain& form)
{
    const QTextCursor c = form.Memo()->textCursor();
    const QTextBlock block = form.Memo()->document()->findBlock(c.selectionStart());
    // Both columns count from the start line: a block at 10 with selection 12 to 15 gives 2..5. A
    // selection running into later lines gives an end column past that line's length.
    return {block.blockNumber(), c.selectionStart() - block.position(), c.selectionEnd() - block.position()};
}

std::ostream& operator<<(std::ostream& out, const TSelection& s)
{
    return out << "line " << s.line << " columns " << s.from << ".." << s.to;
}
