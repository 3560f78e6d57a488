#pragma once
// The small controls of the oscilloscope window: a label that reports clicks
// (amplitudes, time bases, channel legends, the dX and dY modes), the screen
// picture that reports the mouse, a 1-pixel cursor line, and a spin edit that
// is stepped but not typed into.
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The screen: holds the picture the curves are drawn on and shows it
// stretched over the control.
class TScreenImage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
signals:
    void clicked();
    void doubleClicked();
    void mouseMoved(int x, int y);
protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
private:
    QImage picture_;
};

// A yellow cursor line, solid or dashed, as thick as the control is narrow.
class TLineShape : public QWidget {
    Q_OBJECT
public:
    TLineShape(bool dashed, QWidget* parent);
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    bool dashed_;
};

class TStepSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TStepSpinEdit(QWidget* parent);
};
