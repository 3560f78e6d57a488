#pragma once
// What the editor's tests share: a host double (the main window's fields, a
// task list, the colour scheme and a notification callback) opened in the
// library's table, and the table emptied after each test.
#include "editor/EditorTable.h"
#include "editor/TaskFormMain.h"
#include "model/project/TaskList.h"
#include "tests/support/TestSupport.h"
#include <QString>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class EditorTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds tasks with these activations to the host's task list.
    void AddTasks(const QList<TActivation>& activations);
    // The window of task i after SetText with this text (a null text: none).
    TTaskFormMain* Open(int task, const QByteArray& text, const QString& name = QStringLiteral("MAIN"));
    // Frees every window the deferred deletions hold.
    static void FlushDeletes();

    THostContext host;
    THostContext* hostVariable = &host;
    TTaskList tasks;
    TTaskList* taskListVariable = &tasks;
    THighLight colours;
    // The host's answer to notifications (code, argument).
    std::function<void(int32_t, int32_t)> onNotify;
    QList<std::pair<int32_t, int32_t>> notifications;
};

// Runs the event loop until the window's 200 ms timer has ticked n more
// times (false after 10 s without them).
bool WaitTicks(TTaskFormMain* form, int n);

// Types text into a widget key by key, any character (QTest's key clicks
// take Latin-1 only).
void TypeText(QWidget* widget, const QString& text);

// The selected text's line (0-based) and the selection's columns.
struct TSelection {
    int line, from, to;
    friend bool operator==(const TSelection&, const TSelection&) = default;
};
TSelection SelectionOf(const TTaskFormMain& form);
std::ostream& operator<<(std::ostream& out, const TSelection& s);
