#pragma once
// The debug-mode link as the program drives it (ClearCommState,
// StartCommThread, StopCommThread): the request line that windows send
// through, the poll thread that shares it, and the link events that the main
// window's status bar shows. Lives on the user-interface thread.
//
// Guarantees: the request line is open exactly while the poll thread runs;
// StopCommThread returns only when the thread has ended (it is joined, never
// freed by itself) and the line is closed; link events reach the main window
// on the user-interface thread, one after the other, never while the window
// is still showing the box of an earlier one.
#include "model/host/HostContext.h"
#include "shell/CommThread.h"
#include <QObject>
#include <memory>

class QSocketNotifier;

class TDebugLink : public QObject {
    Q_OBJECT
public:
    explicit TDebugLink(THostContext& host, QObject* parent = nullptr);
    ~TDebugLink() override;   // stops the thread

    // Called by the debug-mode entry just before StartCommThread: no user
    // request is taken and the terminal's watch list asks for nothing.
    void ClearCommState();
    // Refused (false) while a menu transfer runs or without a communication
    // library; otherwise opens the link on COM port `port` (whether it opens
    // shows as the link coming up or not), opens the request line and starts
    // the poll thread: true.
    bool StartCommThread(uint8_t port);
    // Ends the thread, closes the request line and the link, empties the
    // controller's program in the mailbox and clears the status panels.
    void StopCommThread();
    bool IsRunning() const { return thread_ != nullptr; }

    // Test hooks: the running thread (null when stopped), and what the
    // windows have open published to it at once.
    TCommThread* Thread() const { return thread_.get(); }
    void PublishView();

signals:
    // The status bar shows a link event (its picture, its box, its texts).
    void LinkShown(TLinkNotice notice, const QString& version);
    // The status bar's link panels are emptied (the thread has stopped).
    void LinkCleared();

private:
    // The poll thread wakes the user-interface thread through an event
    // counter (eventfd) that the event loop watches: the thread itself makes
    // no call into the window system, and the wake is a plain write and read
    // that race checkers see as the hand-over it is.
    bool OpenWake();
    void CloseWake();
    void Wake();
    // Runs on the user-interface thread when woken: the link events are
    // shown and the windows' flags published again.
    void Collect();
    TPollView ReadView() const;

    THostContext& host_;
    std::unique_ptr<TCommThread> thread_;
    int wakeFd_ = -1;
    QSocketNotifier* wakeNotifier_ = nullptr;
    bool collecting_ = false;
};
