#pragma once
// The SSI absolute encoder dialog (model 12): axis unit and program zero; the
// SSI interface (number of points, number of bits, clock frequency set by a
// divider) and the scale (resolution for a unit per revolution), each field
// written live in debug mode; the position and the sensor input on the
// manual page; the printed page of the two settings pages.
#include "cards/AxisPages.h"
#include "cards/ClockDivider.h"

class QCheckBox;

namespace cards {

class TSsiEncoderDialog : public TAxisPages {
    Q_OBJECT
public:
    TSsiEncoderDialog();

    void LoadFromCard() override;
    void StoreToCard() override;
    int ClockDivider() const { return divider_->Divider(); }

protected:
    void Prepare() override { ShowUnits(); }
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;
    void LiveLook(bool live) override;

private:
    void BuildEncoderPage(QWidget* page);
    void BuildManualPage(QWidget* page);

    TClockDivider* divider_ = nullptr;
    QCheckBox* sensor_ = nullptr;
};

} // namespace cards
