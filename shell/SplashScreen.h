#pragma once
// The splash window shown while the libraries are bound: a picture with the
// program's caption, its version, a status line and a progress bar. Its delay
// timer closes it.
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    void SetProgress(int percent);
    void HideProgress();
    // Starts the delay after which the window closes itself (2000 ms normally).
    void StartDelay(int milliseconds);

    QLabel* StatusLabel() const { return status_; }
    QLabel* Caption() const { return caption_; }
    QProgressBar* ProgressBar() const { return progress_; }

signals:
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitCaption();

    QLabel* picture_;
    QLabel* caption_;
    QLabel* version_;
    QLabel* status_;
    QProgressBar* progress_;
    QTimer* delay_;
};
