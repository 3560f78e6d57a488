#pragma once
// The memory clear: erases the controller's user program (User) or its
// operating system when requests cannot reach it. While a small modal window
// asks the user to power the controller again, a timer keeps writing the
// two-byte erase code ("EU" for the program, "ES" for the system) on the raw
// line; the controller takes it as it starts.
//
// Guarantees:
// - the stream is always whole pairs: every tick writes 20 pairs or nothing;
// - a tick never blocks the window: when the line's output queue is not
//   empty, or the bytes written exceed what the line can have carried since
//   the window opened by more than kClearQueueBytes, the tick is skipped whole;
// - the link is closed in every case.
#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

inline constexpr int kClearPairsPerTick = 20;
inline constexpr int kClearQueueBytes = 512;

class TClearForm : public QDialog {
    Q_OBJECT
public:
    explicit TClearForm(QWidget* parent = nullptr);

    QLabel* MessageLabel;
    QPushButton* BitBtn1;
    QTimer* ClearTimer;
    bool Start = false;
    bool User = true;
    // The line's byte rate (the port's baud rate / 10).
    int BytesPerSecond = 3840;

    // Ticks that wrote their pairs and ticks skipped because the line was full.
    int TicksSent = 0;
    int TicksSkipped = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Tick();
    QElapsedTimer clock_;
    qint64 written_ = 0;
};

// True when the port opened and the window was shown to its end; False, with
// no window, when the port did not open.
bool EraseController(uint8_t port, bool user);

// The erase as the menu commands run it. NoPort: the port did not open, and a
// box has said which device and why (no window). Sent: the erase codes went
// out while the window was open. Confirmed (the user program only): after the
// window, the controller answered with its program name erased (byte 255),
// as it reads once it has taken the codes at its power-up; a controller that
// was not powered up again still has its program and gives Sent. The
// operating system's erase cannot be read back and gives Sent. The port is
// opened first: notice (the command's request to power the controller again)
// runs only once it is open, before the window; while the controller is
// asked, the communication window shows the step "Check".
enum class TEraseOutcome { NoPort, Sent, Confirmed };
TEraseOutcome EraseAndConfirm(uint8_t port, bool user, const std::function<void()>& notice = {});
