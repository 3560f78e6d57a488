#pragma once
// What the tests of the shell's commands share: a main window with its
// project commands and the message-box, beep and dialog doubles
// (ProjectTest), the real compiler and communication libraries bound from the
// program's tree as the program binds them, a controller simulator on a
// pseudo-terminal mapped to COM1, and a recording task editor, terminal,
// oscilloscope, card and dialer library in place of the real ones.
#include "comm/sim/Simulator.h"
#include "model/host/HostContext.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QStringList>
#include <memory>

// Every call the fake libraries received, in order ("Show(0,2)", "Hide
// terminal" ...), and the events the tests add themselves.
QStringList& LibraryCalls();

// The shown top-level window of this object name, or null.
class QWidget;
QWidget* ShownTopLevel(const char* name);

class CommandsTest : public ProjectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A project on disk (<work>/<name>.PRJ) with these tasks (name, text),
    // opened in the main window.
    QString OpenProjectWithTasks(const QList<std::pair<QString, QByteArray>>& tasks,
                                 const QString& name = QStringLiteral("P"));
    void SetAssistant(bool on);
    // Debug mode on through the link's poll thread (no questions asked).
    void StartDebugLink();

    // Message codes of the requests the simulator read, in order, once it
    // has read the line to its end.
    QList<int> RequestCodes() const;
    // Requests the simulator read whole, once it has read the line to its end.
    int RequestsRead() const;
    // The boxes shown as "text | caption", in order.
    QStringList Boxes() const;
    static QString Box(int text, int caption) { return Text(text) + " | " + Text(caption); }

    THostContext& Ctx() const;   // the main window's host context

    std::unique_ptr<TSimulator> sim;
};
