/*
 * Passes mouse actions on as signals and paints the screen picture and the cursor lines, leaving
 * what a click or a move means to the owner.
 */
#include "scope/ScopeWidgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
    QLabel::mousePressEvent(event);
}

void TScreenImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TScreenImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picture_.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(rect(), picture_);
}

void TScreenImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// QWidget's own handler would call mousePressEvent; without it a double click emits clicked once,
// at its first press, and then doubleClicked.
void TScreenImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TScreenImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMoved(at.x(), at.y());
}

TLineShape::TLineShape(bool dashed, QWidget* parent) : QWidget(parent), dashed_(dashed)
{
    // Lets the mouse through to what lies under the line, which would otherwise take the moves and
    // clicks at the cursor.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(QColor(255, 255, 0), 1, dashed_ ? Qt::DashLine : Qt::SolidLine);
    p.setPen(pen);
    if (width() >= height())
        p.drawLine(0, 0, width() - 1, 0);
    else
        p.drawLine(0, 0, 0, height() - 1);
}

TStepSpinEdit::TStepSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    // Only the line edit is made read-only; doing it to the whole spin box would stop the stepping
    // too.
    lineEdit()->setReadOnly(true);
}
