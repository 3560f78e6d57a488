#pragma once
// The card library's state behind its entry points: twelve dialog slots (0 to
// 9 the rack, 10 and 11 the serial ports), the live mode, and the host and
// card list addresses handed to Open. It makes the dialog of a slot's model
// (the factory), binds it to its slot, shows, prints, switches and frees it.
//
// A slot whose dialog is open keeps it: Affect leaves it, and Show brings it
// forward with what the user typed in it.
//
// A slot number above 11 does nothing. A freed dialog is hidden (its hide
// handler runs), its status timer stopped, its slot's NeededBySetup cleared,
// and it is deleted once control is back in the event loop: a dialog freed
// from within its own close handler is never deleted under its feet.
#include "cards/CardFrame.h"
#include "model/host/Libraries.h"

#include <QPointer>
#include <array>
#include <memory>

namespace cards {

// The class rank of a card: 1 + the number of lower slots whose card is of
// the same class (axis and encoder, digital input, digital output, analogue
// input, analogue output); 1 for a card of no class.
uint8_t CardClassOrdinal(const TCardList& list, uint8_t slot);

// A new dialog for the model, not yet bound; null for a model without one.
std::unique_ptr<TCardFrame> MakeDialog(TModel model);

class TCardLibrary {
public:
    static constexpr int kSlots = 12;

    void Open(THostRef mainForm, TCardList** cardList);
    void Affect(uint8_t slot);
    void Show(uint8_t slot);
    void Hide(uint8_t slot);
    void Print(uint8_t slot);
    void Delete(uint8_t slot);
    // The edits of the slot's open dialog into its record (TCardFrame::HandBack);
    // true when it has none to refuse, or no dialog.
    bool HandBack(uint8_t slot);
    // The project-file keys of the slot's open dialog (TCardFrame::ProjectKeyTexts).
    void ProjectKeys(uint8_t slot, QStringList* keys) const;
    void Manual();
    void Normal();

    bool LiveMode() const { return liveMode_; }
    TCardFrame* Dialog(uint8_t slot) const { return slot < kSlots ? slots_[slot].data() : nullptr; }

private:
    void ApplyMode(TCardFrame* dialog) const;
    TCardList* List() const { return cardList_ ? *cardList_ : nullptr; }

    std::array<QPointer<TCardFrame>, kSlots> slots_{};
    bool liveMode_ = false;
    THostRef mainForm_ = nullptr;
    TCardList** cardList_ = nullptr;
};

// The library's one instance, behind the entry points.
TCardLibrary& Library();

} // namespace cards
