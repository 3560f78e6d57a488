/*
 * Shows a clock frequency and moves its divider along a fixed series, keeping the record and the
 * card in agreement. Load sets the starting value, and Step checks the page, sends the new divider
 * when live and then runs the store callback, which can ask Stored for the value to keep. Place
 * has to run before Load or Step, as both write to the field it creates.
 */
#include "cards/ClockDivider.h"

#include "cards/CardFrame.h"
#include "cards/Commands.h"
#include "platform/Beep.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace cards {

namespace {

// Stepping goes by position, so the values must stay in ascending order.
constexpr std::array<int, 7> kDividers = {5, 7, 10, 12, 16, 25, 50};
constexpr int kFreqText = 150;
constexpr uint8_t kDividerParam = 8;

} // namespace

int StepClockDivider(int divider, bool down)
{
    const auto it = std::find(kDividers.begin(), kDividers.end(), divider);
    if (it == kDividers.end())
        return 16;
    const auto i = it - kDividers.begin();
    // Down moves to the next larger divider: from 16 to 25, which takes the display from 312 to
    // 200 kHz. The bound 6 is the last index and has to follow the length of the series.
    return down ? kDividers[size_t(std::min<long>(i + 1, 6))] : kDividers[size_t(std::max<long>(i - 1, 0))];
}

int LoadedClockDivider(int stored)
{
    return std::find(kDividers.begin(), kDividers.end(), stored) == kDividers.end() ? 16 : stored;
}

TClockDivider::TClockDivider(TCardFrame& frame, int page, std::function<void()> store)
    : QObject(&frame), frame_(frame), page_(page), store_(std::move(store))
{
}

void TClockDivider::Place(QGridLayout* grid, int row)
{
    grid->addWidget(named(new QLabel(QStringLiteral("Fréquence :")), "FreqLabel", kFreqText), row, 0);
    freq_ = named(new QLineEdit, "FreqEdit");
    freq_->setReadOnly(true);
    freq_->setEnabled(false);
    frame_.Colour(freq_, kSilverColour);
    grid->addWidget(freq_, row, 1);
    spin_ = named(new QWidget, "FreqSpinButton");
    auto* s = new QVBoxLayout(spin_);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    for (const bool down : {false, true}) {
        auto* b = named(new QToolButton, down ? "FreqSpinButtonDown" : "FreqSpinButtonUp");
        b->setArrowType(down ? Qt::DownArrow : Qt::UpArrow);
        b->setFixedHeight(11);
        connect(b, &QToolButton::clicked, this, [this, down] { Step(down); });
        s->addWidget(b);
    }
    auto* h = new QHBoxLayout;
    h->addWidget(spin_);
    h->addWidget(named(new QLabel(QStringLiteral("KHz")), "FreqUnitLabel"));
    h->addStretch();
    grid->addLayout(h, row, 2);
}

void TClockDivider::Show() { freq_->setText(QString::number(ClockKHz(divider_))); }

void TClockDivider::Load(int stored)
{
    // The raw value is kept beside the edited one, so that Stored can return it unchanged until a
    // step is taken.
    loaded_ = stored;
    divider_ = LoadedClockDivider(stored);
    stepped_ = false;
    Show();
}

void TClockDivider::Step(bool down)
{
    if (frame_.Busy()) {
        frame_.RefuseWhileBusy(TFocus::Notebook);
        return;
    }
    const int before = divider_;
    divider_ = StepClockDivider(divider_, down);
    Show();
    // The page is checked first: a refusal focuses the invalid field, which
    // then is the field under edit.
    try {
        frame_.CheckPage(page_);
    } catch (const EValid&) {
        divider_ = before;
        Show();
        return;
    }
    // Both locks stay on while the request runs, so a second click cannot start another one.
    spin_->setEnabled(false);
    frame_.setBusy(true);
    bool taken = true;   // offline, or sent
    if (frame_.Live()) {
        THostContext* host = frame_.Host();
        // This object is a child of the dialog and goes with it, so the guard is tested before any
        // member is touched again.
        const QPointer<TCardFrame> self(&frame_);
        const bool written = host && WriteByteParam(*host, frame_.Slot(), kDividerParam, uint8_t(divider_));
        if (!self || frame_.Released())
            return;   // freed while the request ran
        if (!written) {
            beep();
            taken = false;
            divider_ = before;
            Show();
        }
    }
    if (taken)
        stepped_ = true;
    // The store runs after a refused write too; if no step was ever taken, Stored still gives the
    // loaded value.
    if (!frame_.StoreTyped(page_, store_))
        return;   // freed while a request ran
    spin_->setEnabled(true);
    frame_.setBusy(false);
}

} // namespace cards
