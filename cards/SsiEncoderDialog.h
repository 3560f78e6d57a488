#pragma once
// The SSI absolute encoder dialog (model 12): axis unit and program zero; the
// SSI interface (number of points, number of bits, clock frequency set by a
// divider) and the scale (resolution for a unit per revolution), each field
// written live in debug mode; the position and the sensor input on the
// manual page; the printed page of the two settings pages.
#include "cards/AxisPages.h"

class QCheckBox;
class QToolButton;

namespace cards {

// The SSI clock divider's series, from the fastest clock: 5, 7, 10, 12, 16,
// 25, 50. A step down slows the clock, up speeds it; the ends stay; a divider
// outside the series becomes 16.
int StepClockDivider(int divider, bool down);
// A stored divider as the dialog edits it (0 and values outside the series: 16).
int LoadedClockDivider(int stored);
// The clock frequency in kHz that a divider gives.
inline int ClockKHz(int divider) { return 5000 / divider; }

class TSsiEncoderDialog : public TAxisPages {
    Q_OBJECT
public:
    TSsiEncoderDialog();

    void LoadFromCard() override;
    void StoreToCard() override;
    int ClockDivider() const { return divider_; }

protected:
    void Prepare() override { ShowUnits(); }
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;
    void LiveLook(bool live) override;

private:
    void BuildEncoderPage(QWidget* page);
    void BuildManualPage(QWidget* page);
    void StepDivider(bool down);
    void ShowFrequency();

    int divider_ = 16;
    QLineEdit* freq_ = nullptr;
    QWidget* spin_ = nullptr;
    QCheckBox* sensor_ = nullptr;
};

} // namespace cards
