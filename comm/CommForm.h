#pragma once
// The communication window shown during a transfer: the step text, a progress
// bar and one button. The button is off from the window's making (each
// transfer's window is made anew) until a transfer turns it on, as the
// download does when it has succeeded; it hides the window. While a transfer
// holds the user's input the window takes none (TransferHold.h). The window is
// application-modal: while it is shown the other windows take no input, and
// a close (the window system's, Alt+F4) is ignored and a minimising undone
// while a transfer has the link open, so no other window can take input and raise a box that would
// hold the transfer up until it is answered. What the user asked for
// meanwhile and did not get is answered in a line under the bar: the
// transfer cannot be interrupted, and when the program takes commands again
// (TransferHold.h). It is painted by its events, which the link serves while a transfer waits for
// each reply. The window never touches the link.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class TCommForm : public QWidget {
    Q_OBJECT
public:
    explicit TCommForm(QWidget* parent = nullptr);

    void setStatus(const QString& text);
    void setProgress(int percent);      // cut to 0..100
    void setButtonEnabled(bool enabled);
    // The line that says why the user's request waits (hidden while empty).
    void setNotice(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* status_;
    QProgressBar* progress_;
    QLabel* notice_;
    QPushButton* button_;
};

// The library's one window, created on first use on the user-interface
// thread; null when there is no user interface (no QApplication, or a call
// from another thread), so callers simply do nothing.
TCommForm* commForm();
// Frees the window (when the library is unloaded or the link closes).
void freeCommForm();
