#pragma once
// The serial port dialogs (the pseudo-cards of slots 10 and 11): speed, data
// bits, parity and stop bits chosen from fixed lists, taken over on close. No
// live mode, status, placement, printing or help. A change of any value marks
// the card list modified, so that a change of port settings alone is saved.
#include "cards/CardFrame.h"

class QComboBox;

namespace cards {

class TCommDialog : public TCardFrame {
    Q_OBJECT
public:
    explicit TCommDialog(int port);   // 1 or 2

    void LoadFromCard() override;
    void StoreToCard() override;
    bool CanPrint() const override { return false; }
    void SwitchToManual() override {}
    void SwitchToNormal() override {}

protected:
    bool ValidateClose() override;
    QList<TPrintLine> PrintLines() override { return {}; }

private:
    // The record's four values in the order the lists are checked: speed, data, stop, parity.
    std::array<uint8_t*, 4> Values() const;

    int port_;
    std::array<QComboBox*, 4> lists_{};
};

} // namespace cards
