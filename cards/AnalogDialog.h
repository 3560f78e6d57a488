#pragma once
// The analogue card dialogs: one class for the 4-input card (names, and the
// measured volts in live mode) and the 2-output card (names, volts, and in
// live mode a voltage per output that is checked and passed through the
// request gate; the controller has no message to take it).
#include "cards/CardFrame.h"

#include <array>

class QLineEdit;

namespace cards {

class TAnalogDialog : public TCardFrame {
    Q_OBJECT
public:
    explicit TAnalogDialog(bool outputs);

    void LoadFromCard() override;
    void StoreToCard() override;
    void SwitchToManual() override;
    void SwitchToNormal() override;

protected:
    // An output's voltage field goes by the heading of its row and its number
    // ("Sortie 1"), in the dialog's language.
    void Translate() override;
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;

private:
    int Count() const { return outputs_ ? 2 : 4; }
    QString* Name(int n) const;

    bool outputs_;
    std::array<QLineEdit*, 4> names_{};
    std::array<QLineEdit*, 4> values_{};
};

} // namespace cards
