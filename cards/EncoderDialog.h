#pragma once
// The incremental encoder dialog, of the first series (model 1) and of the new
// series (model 16, the same record): axis unit and program zero, resolution,
// unit per revolution, direction and modulo, each field written live in debug
// mode; the position with its Z and sensor inputs (two sensors on the new
// series) and a position reset on the manual page; the printed page of the
// two settings pages.
#include "cards/AxisPages.h"

class QCheckBox;
class QPushButton;

namespace cards {

class TEncoderDialog : public TAxisPages {
    Q_OBJECT
public:
    explicit TEncoderDialog(bool newSeries);

    void LoadFromCard() override;
    void StoreToCard() override;

protected:
    void Prepare() override { ShowUnits(); }
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;
    void LiveLook(bool live) override;

private:
    TKXA& Record() const;
    void BuildEncoderPage(QWidget* page);
    void BuildManualPage(QWidget* page);

    bool newSeries_;
    QCheckBox* invert_ = nullptr;
    QCheckBox* modulo_ = nullptr;
    QPushButton* raz_ = nullptr;
    QList<QCheckBox*> signals_;   // Z, then the sensor or sensors
};

} // namespace cards
