/*
 * Edits two times in microseconds through spin boxes that step but take no typing. SetTimes
 * divides the stored units down before the dialog is shown, and GetTimes multiplies the boxes'
 * values back up afterwards. In between, a change of the ageing box moves the lower limit of the
 * normal box, so the pair stays in order.
 */
#include "shell/MultitaskDialog.h"
#include "model/services/Language.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TArrowSpinBox::TArrowSpinBox(const char* name, QWidget* parent) : QSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    lineEdit()->setReadOnly(true);
    setKeyboardTracking(false);
}

void TArrowSpinBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QSpinBox::keyPressEvent(event);
        return;
    default:
        // An ignored key goes on to the parent widget instead of being lost here.
        event->ignore();
    }
}

TTvkMultiForm::TTvkMultiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TvkMultiForm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setTag(this, 351);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("TvkMultiGroupBox"));
    setTag(group, 359);
    ageing_ = new TArrowSpinBox("TvkMultiSpinEditViellissement", group);
    ageing_->setRange(kMinimum, kMaximum);
    ageing_->setSingleStep(kStep);
    normal_ = new TArrowSpinBox("TvkMultiSpinEditPrioriteNormale", group);
    normal_->setRange(kMinimum, kMaximum);
    normal_->setSingleStep(kStep);
    auto* grid = new QGridLayout(group);
    const struct { const char* name; int tag; TArrowSpinBox* spin; } rows[] = {
        {"TvkMultiLabelViellissement", 352, ageing_}, {"TvkMultiLabelPrioriteNormale", 353, normal_}};
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(group);
        label->setObjectName(QLatin1String(rows[row].name));
        setTag(label, rows[row].tag);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].spin, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("µs"), group), row, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // Connected last, since the slot uses normal_, which must exist by then.
    connect(ageing_, &QSpinBox::valueChanged, this, &TTvkMultiForm::TvkMultiSpinEditViellissementChange);
}

// The normal slice starts at the ageing time: raised with it, never lowered.
void TTvkMultiForm::TvkMultiSpinEditViellissementChange(int value)
{
    normal_->setMinimum(value);
}

void TTvkMultiForm::SetTimes(int32_t ageing, int32_t normal)
{
    // The division drops any remainder: 33050 shows as 1001 and reads back as 33033.
    ageing_->setValue(ageing / kUnitsPerMicrosecond);
    // Called directly because setValue emits no signal when the value stays the same. It must come
    // before the normal time is set: with ageing 1000, a stored normal time of 600 is then held at
    // 1000.
    TvkMultiSpinEditViellissementChange(ageing_->value());
    normal_->setValue(normal / kUnitsPerMicrosecond);
}

void TTvkMultiForm::GetTimes(int32_t& ageing, int32_t& normal) const
{
    ageing = ageing_->value() * kUnitsPerMicrosecond;
    normal = normal_->value() * kUnitsPerMicrosecond;
}

void TTvkMultiForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetLanguageTree(this);
}
