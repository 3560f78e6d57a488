// The card list's commands that open windows: the card dialog of AddCard and
// ModifyCard and the card names of the menu. They are part of the window side
// of the core library; the list and its file are in CardList.cpp.
#include "model/project/CardList.h"
#include "model/dialogs/CardDialog.h"
#include "model/host/HostContext.h"
#include "model/services/ModalDialog.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr int kTextLength = 255;

QWidget* dialogParent()
{
    THostContext* host = Host();
    return host ? host->MainWindow : nullptr;
}

} // namespace

void TCardList::AddCard(int slot)
{
    if (!validSlot(slot))
        return;
    TCardDialog dialog(dialogParent());
    dialog.setCardList(List);
    dialog.ModelComboBox()->setEnabled(true);
    dialog.ModelComboBox()->setCurrentIndex(0);
    if (runModalDialog(dialog) != QDialog::Accepted)
        return;
    Modified = true;
    TCard& card = List[slot];
    card.Name = dialog.NameEdit()->text().left(kTextLength);
    changeModel(card, TCardDialog::ModelOfEntry(dialog.ModelComboBox()->currentIndex()));
    card.Info = dialog.InfoEdit()->text();   // CommentFault: at most 255 characters
    InitCard(slot);
}

void TCardList::ModifyCard(int slot)
{
    if (!validSlot(slot))
        return;
    TCard& card = List[slot];
    TCardDialog dialog(dialogParent());
    dialog.setCardList(List);
    dialog.NameEdit()->setText(card.Name);
    dialog.ModelComboBox()->setCurrentIndex(TCardDialog::EntryOfModel(card.Model));
    dialog.ModelComboBox()->setEnabled(false);
    dialog.InfoEdit()->setText(card.Info);
    if (runModalDialog(dialog) != QDialog::Accepted)
        return;
    Modified = true;
    card.Name = dialog.NameEdit()->text().left(kTextLength);
    card.Info = dialog.InfoEdit()->text();   // CommentFault: at most 255 characters
}

void TCardList::UpdateCardName(uint8_t slot, QMenu* menu)
{
    if (!menu || slot >= kCardSlotCount)
        return;
    const QList<QAction*> items = menu->actions();
    const int index = slot + 2;
    if (index < items.size())
        items[index]->setText(List[slot].Name);
}
