/*
 * Keeps at most one dialog per slot and steers it from creation to release. Affect replaces a
 * slot's closed dialog with one made for the model now in the card list and binds it; showing,
 * hiding, printing and mode switching then act on whatever the slot holds. Open has to come first,
 * because Affect does nothing until the address it was given leads to a card list. The slots are
 * guarded pointers, so a dialog destroyed elsewhere reads as null here.
 */
#include "cards/CardLibrary.h"

#include "cards/AnalogDialog.h"
#include "cards/CanDialog.h"
#include "cards/DigitalDialogs.h"
#include "cards/EncoderDialog.h"
#include "cards/SerialDialog.h"
#include "cards/ServoDialog.h"
#include "cards/SsiEncoderDialog.h"
#include "model/project/CardList.h"

#include <QApplication>

namespace cards {

namespace {

bool isSerial(TModel model) { return model == TModel::Comm1Card || model == TModel::Comm2Card; }

} // namespace

// The slot indexes the list unchecked, so the caller passes one that lies within it. With classes
// A, B, A in slots 0 to 2, slot 2 finds one match below it and gets 2.
uint8_t CardClassOrdinal(const TCardList& list, uint8_t slot)
{
    const TCardClass own = cardClass(list.List[slot].Model);
    uint8_t ordinal = 1;
    // Without this return, cards of no class would be counted against each other.
    if (own == TCardClass::None)
        return ordinal;
    for (int i = 0; i < slot; ++i)
        if (cardClass(list.List[size_t(i)].Model) == own)
            ++ordinal;
    return ordinal;
}

std::unique_ptr<TCardFrame> MakeDialog(TModel model)
{
    // The digital family table is asked first, so the switch below lists just the models outside
    // it.
    if (const TDigitalFamily* f = digitalFamily(model)) {
        if (f->inputs)
            return std::make_unique<TInputDialog>(*f);
        return std::make_unique<TOutputDialog>(*f);
    }
    switch (model) {
    case TModel::KXHCard: return std::make_unique<TAnalogDialog>(false);
    case TModel::KXJCard: return std::make_unique<TAnalogDialog>(true);
    case TModel::Comm1Card: return std::make_unique<TCommDialog>(1);
    case TModel::Comm2Card: return std::make_unique<TCommDialog>(2);
    case TModel::KXNCard: return std::make_unique<TCanForm>();
    case TModel::KXBCard:
    case TModel::KXLCard:
    case TModel::KXMCard:
    case TModel::KXQCard: return std::make_unique<TServoDialog>(model);
    case TModel::KXACard: return std::make_unique<TEncoderDialog>(false);
    case TModel::KXPCard: return std::make_unique<TEncoderDialog>(true);
    case TModel::KXKCard: return std::make_unique<TSsiEncoderDialog>();
    default: return nullptr;
    }
}

TCardLibrary& Library()
{
    static TCardLibrary library;
    return library;
}

void TCardLibrary::Open(THostRef mainForm, TCardList** cardList)
{
    // Dialogs already in the slots are not touched here. The addresses are kept rather than the
    // pointers behind them, so a later change of host or list is seen at the next call.
    liveMode_ = false;
    mainForm_ = mainForm;
    cardList_ = cardList;
}

void TCardLibrary::Affect(uint8_t slot)
{
    if (slot >= kSlots || !List())
        return;
    // An open dialog keeps what the user typed in it: Show brings it forward.
    if (const TCardFrame* open = Dialog(slot); open && open->isVisible())
        return;
    // This also empties the slot when the new model turns out to have no dialog.
    Delete(slot);
    const TModel model = List()->List[slot].Model;
    std::unique_ptr<TCardFrame> dialog = MakeDialog(model);
    if (!dialog)
        return;
    THostContext* host = mainForm_ ? *mainForm_ : nullptr;
    const QString projectFile = host && !isSerial(model) ? host->ProjectFile : QString();
    // A KXN card is bound with 0 in place of a class rank.
    const uint8_t ordinal = model == TModel::KXNCard ? 0 : CardClassOrdinal(*List(), slot);
    dialog->Bind(slot, ordinal, mainForm_, cardList_, projectFile);
    // The slot's pointer does not own the dialog: from here on it is freed through Delete.
    slots_[slot] = dialog.release();
}

void TCardLibrary::ApplyMode(TCardFrame* dialog) const
{
    if (dialog->Slot() >= kRackSlotCount)
        return;
    if (liveMode_)
        dialog->SwitchToManual();
    else
        dialog->SwitchToNormal();
}

// The mode is applied to the dialog being shown only: switching the others
// again would reload their controls and lose what the user typed there.
void TCardLibrary::Show(uint8_t slot)
{
    TCardFrame* dialog = Dialog(slot);
    if (!dialog)
        return;
    if (dialog->isVisible()) {
        if (dialog->isMinimized())
            dialog->showNormal();
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    ApplyMode(dialog);
    dialog->show();
}

void TCardLibrary::Hide(uint8_t slot)
{
    if (TCardFrame* dialog = Dialog(slot))
        dialog->hide();
}

void TCardLibrary::Print(uint8_t slot)
{
    if (slot >= kSlots)
        return;
    if (TCardFrame* dialog = Dialog(slot)) {
        dialog->PrintCard();
        return;
    }
    // With no dialog in the slot, one is made for this print alone and deleted at the end.
    Affect(slot);
    QApplication::processEvents();
    // The slot is looked up again, since Affect may have made nothing and the events just handled
    // may have freed the dialog.
    if (TCardFrame* dialog = Dialog(slot))
        dialog->PrintCard();
    QApplication::processEvents();
    Delete(slot);
}

void TCardLibrary::Delete(uint8_t slot)
{
    if (slot >= kSlots)
        return;
    if (TCardFrame* dialog = slots_[slot].data())
        dialog->Release();
    slots_[slot] = nullptr;
}

bool TCardLibrary::HandBack(uint8_t slot)
{
    TCardFrame* dialog = Dialog(slot);
    return !dialog || dialog->HandBack();
}

void TCardLibrary::ProjectKeys(uint8_t slot, QStringList* keys) const
{
    if (!keys)
        return;
    keys->clear();
    if (const TCardFrame* dialog = Dialog(slot))
        *keys = dialog->ProjectKeyTexts();
}

void TCardLibrary::Manual()
{
    // The flag serves dialogs made or shown later, through ApplyMode; the loop switches the ones
    // that exist now, hidden ones included.
    liveMode_ = true;
    for (int slot = 0; slot < kRackSlotCount; ++slot)
        if (TCardFrame* dialog = Dialog(uint8_t(slot)))
            dialog->SwitchToManual();
}

void TCardLibrary::Normal()
{
    liveMode_ = false;
    for (int slot = 0; slot < kRackSlotCount; ++slot)
        if (TCardFrame* dialog = Dialog(uint8_t(slot)))
            dialog->SwitchToNormal();
}

} // namespace cards
