#pragma once
// The wait window: a small tool window with a progress bar, shown during long
// operations. Use it through OpenWaitForm / SetProgressBar / CloseWaitForm.
#include <QWidget>

class QFrame;
class QProgressBar;

class TWaitForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);
    void setPosition(int position);
    QProgressBar* progressBar() const { return bar_; }

protected:
    // The user cannot close it; its owner does.
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* bevel_;
    QProgressBar* bar_;
};
