#include "shell/MultitaskDialog.h"
#include "model/services/Language.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A time field named by the language text of its label. The ageing time
// raises the normal slice's minimum, so a field takes its typed number when
// it is left or Enter is pressed, not at each digit.
TRangeSpinBox* TimeField(const char* name, int label, QWidget* parent)
{
    auto* field = new TRangeSpinBox(parent, TTvkMultiForm::kMinimum, TTvkMultiForm::kMaximum, label,
                                    TTvkMultiForm::kTextNumberNotTaken);
    field->setObjectName(QLatin1String(name));
    field->setSingleStep(TTvkMultiForm::kStep);
    field->setKeyboardTracking(false);
    return field;
}

} // namespace

TTvkMultiForm::TTvkMultiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TvkMultiForm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setTag(this, 351);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("TvkMultiGroupBox"));
    setTag(group, 359);
    ageing_ = TimeField("TvkMultiSpinEditViellissement", 352, group);
    normal_ = TimeField("TvkMultiSpinEditPrioriteNormale", 353, group);
    auto* grid = new QGridLayout(group);
    const struct { const char* name; int tag; TRangeSpinBox* spin; } rows[] = {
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
    connect(ageing_, &QSpinBox::valueChanged, this, &TTvkMultiForm::TvkMultiSpinEditViellissementChange);
}

// The normal slice starts at the ageing time: raised with it, never lowered.
void TTvkMultiForm::TvkMultiSpinEditViellissementChange(int value)
{
    normal_->setMinimum(value);
}

void TTvkMultiForm::SetTimes(int32_t ageing, int32_t normal)
{
    ageing_->setValue(ageing / kUnitsPerMicrosecond);
    TvkMultiSpinEditViellissementChange(ageing_->value());
    normal_->setValue(normal / kUnitsPerMicrosecond);
}

void TTvkMultiForm::GetTimes(int32_t& ageing, int32_t& normal) const
{
    // A number typed and not yet taken (the dialog closed while its field
    // had the focus) is the one the user set.
    ageing_->interpretText();
    normal_->interpretText();
    ageing = ageing_->value() * kUnitsPerMicrosecond;
    normal = normal_->value() * kUnitsPerMicrosecond;
}

void TTvkMultiForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetLanguageTree(this);
}
