#pragma once
// The SSI clock divider of the SSI dialogs (encoder and servo axis): a
// frequency display (5000 div the divider, in kHz) with a spin button whose
// arrows step the divider along its series. A click is refused while a field
// is under edit; otherwise the page is checked first (a refusal leaves the
// divider as it was and focuses the invalid field), the divider is written
// live as a byte of parameter 8 (a refused write beeps and returns it), and
// the dialog's store runs, so that record, card and display agree. A store
// takes the divider only once the user has stepped it: a record value outside
// the series (shown as 16) stays as the record holds it, so that looking at a
// card leaves it as it was and, live, the record never holds a divider the
// card was not sent.
#include <QObject>
#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace cards {

class TCardFrame;

// The divider's series, from the fastest clock: 5, 7, 10, 12, 16, 25, 50. A
// step down slows the clock, up speeds it; the ends stay; a divider outside
// the series becomes 16.
int StepClockDivider(int divider, bool down);
// A stored divider as the dialog edits it (0 and values outside the series: 16).
int LoadedClockDivider(int stored);
// The clock frequency in kHz that a divider gives.
inline int ClockKHz(int divider) { return 5000 / divider; }

class TClockDivider : public QObject {
    Q_OBJECT
public:
    // `page` is checked before each step; `store` keeps the divider in the record.
    TClockDivider(TCardFrame& frame, int page, std::function<void()> store);

    // FreqLabel, FreqEdit, the spin button (FreqSpinButtonUp, FreqSpinButtonDown)
    // and FreqUnitLabel ("KHz", never translated) on one row of the grid.
    void Place(QGridLayout* grid, int row);
    void Load(int stored);
    int Divider() const { return divider_; }
    // What a store puts into the record: the divider once stepped, else the
    // value it was loaded from.
    int Stored() const { return stepped_ ? divider_ : loaded_; }
    QLineEdit* Edit() const { return freq_; }
    void Step(bool down);

private:
    void Show();

    TCardFrame& frame_;
    int page_;
    std::function<void()> store_;
    int divider_ = 16;
    int loaded_ = 16;       // the record's value when loaded
    bool stepped_ = false;  // a step was taken (and, live, sent) since
    QLineEdit* freq_ = nullptr;
    QWidget* spin_ = nullptr;
};

} // namespace cards
