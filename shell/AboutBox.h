#pragma once
// The about window: the program's picture with its caption and version,
// always on top; a click on the picture closes it.
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* Picture() const { return picture_; }
    QLabel* VersionLabel() const { return version_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_;
    QLabel* caption_;
    QLabel* version_;
};
