/*
 * Fills the card and value lists from which a signal source is chosen, and finds the selected card
 * again. A card list is filled first, from the rack in slot order; selectedCard turns its selected
 * entry back into a card, and FillValueList then lists that card's signals. The order of the value
 * entries must be kept, because the window hands on the entry number and the count, not the text.
 */
#include "scope/ScopeSources.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "scope/ScopeTables.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The order counts: a card takes the first names of its table, and a name's place gives its
// language text. Two models stop one short of the end, with 4 of 5 and 11 of 12 names.
const char* const kEncoderSignals[] = {"Position réelle", "Capteur", "Capture", "Capture Ok", "Raz Ok"};
const char* const kServoSignals[] = {"Position à atteindre", "Position réelle", "Position Theorique",
                                     "Erreur de poursuite", "Capteur", "Consigne", "En position", "Capture",
                                     "Mode forcé", "Vitesse", "Capture Ok", "Raz Ok"};

// Adds the first `count` names of an axis signal table, then translates them
// from text `tag` on (entry i becomes text tag + i).
template <size_t N>
void addAxisSignals(QComboBox* values, const char* const (&names)[N], int count, int tag)
{
    for (int i = 0; i < count && i < int(N); ++i)
        values->addItem(QString::fromUtf8(names[i]));
    // SetLanguage works from the tag, so the tag is set first. With tag 44, entry 3 becomes text
    // 47.
    setTag(values, tag);
    SetLanguage(values);
}

// "In1 :name" for the 8-input card (no blank after the colon), "In9 : name" for the others.
void addSignals(QComboBox* values, const QString& kind, int first, const TChannelNames8& names,
                const QString& separator)
{
    // With first = 9 the names 0 to 7 are shown under the numbers 9 to 16.
    for (int i = 0; i < 8; ++i)
        values->addItem(kind + QString::number(first + i) + separator + names[size_t(i)]);
}

void addBlock(QComboBox* values, int block, const QString& name)
{
    values->addItem(QStringLiteral("Bloc %1 : ").arg(block) + name);
}

// A card of sixteen signals in two blocks: the card, "Bloc 1", "Bloc 2", then its signals.
void addSixteen(QComboBox* values, const QString& card, const QString& bloc1, const QString& bloc2,
                const QString& kind, const TChannelNames8& names1, const TChannelNames8& names2)
{
    // Makes 19 entries: 0 is the card, 1 and 2 the blocks, 3 to 10 the signals 1 to 8, and 11 to
    // 18 the signals 9 to 16.
    values->addItem(card);
    addBlock(values, 1, bloc1);
    addBlock(values, 2, bloc2);
    addSignals(values, kind, 1, names1, QStringLiteral(" : "));
    addSignals(values, kind, 9, names2, QStringLiteral(" : "));
}

void startCardList(QComboBox* cards, QComboBox* values, QLabel* label, uint16_t labelText)
{
    cards->clear();
    values->clear();
    label->setText(ReadString(labelText));
}

} // namespace

bool isInputCard(TModel m) { return cardClass(m) == TCardClass::DigitalInput; }
bool isOutputCard(TModel m) { return cardClass(m) == TCardClass::DigitalOutput; }
bool isLogicCard(TModel m) { return isInputCard(m) || isOutputCard(m); }

void FillLogicCardList(const TCardList& rack, QComboBox* cards, QComboBox* values, QLabel* label,
                       TLogicOrdinals& ordinals)
{
    startCardList(cards, values, label, ScopeText::Value);
    ordinals.fill(0);
    uint8_t inputs = 0, outputs = 0;
    for (int slot = 0; slot < kScopeSlots; ++slot) {
        const TCard& card = rack.List[size_t(slot)];
        if (!isLogicCard(card.Model))
            continue;
        // The count before adding is the index this card is about to get. It differs from the slot
        // as soon as an earlier slot holds no logic card.
        const int entry = cards->count();
        // An input card, an output card and a second input card get the ordinals 0, 0 and 1.
        if (entry < int(ordinals.size()))
            ordinals[size_t(entry)] = isInputCard(card.Model) ? inputs++ : outputs++;
        cards->addItem(card.Name, slot);
    }
}

void FillAxisCardList(const TCardList& rack, QComboBox* cards, QComboBox* values, QLabel* label)
{
    startCardList(cards, values, label, ScopeText::AxisValue);
    for (int slot = 0; slot < kScopeSlots; ++slot)
        if (isAxisModel(rack.List[size_t(slot)].Model))
            cards->addItem(rack.List[size_t(slot)].Name, slot);
}

void FillValueList(const TCard& card, QComboBox* values)
{
    values->clear();
    // Takes off the tag that an axis card's list may have left, since the entries of the logic
    // cards are built from the card's own names.
    setTag(values, 0);
    const QString in = ReadString(ScopeText::In), out = ReadString(ScopeText::Out);
    const QString spaced = QStringLiteral(" : ");
    switch (card.Model) {
    case TModel::KXACard:
    case TModel::KXPCard: addAxisSignals(values, kEncoderSignals, 5, ScopeText::EncoderSignals); return;
    case TModel::KXKCard: addAxisSignals(values, kEncoderSignals, 4, ScopeText::EncoderSignals); return;
    case TModel::KXBCard:
    case TModel::KXMCard:
    case TModel::KXQCard: addAxisSignals(values, kServoSignals, 12, ScopeText::ServoSignals); return;
    case TModel::KXLCard: addAxisSignals(values, kServoSignals, 11, ScopeText::ServoSignals); return;
    case TModel::KXCCard:
        values->addItem(card.Name);
        addSignals(values, in, 1, card.KXC.InputName, QStringLiteral(" :"));
        return;
    case TModel::KXDCard:
        addSixteen(values, card.Name, card.KXD.Bloc1Name, card.KXD.Bloc2Name, in, card.KXD.Bloc1InputName,
                   card.KXD.Bloc2InputName);
        return;
    case TModel::KXECard:
        // Makes 28 entries: the card, three blocks, then the 24 inputs from entry 4 on.
        values->addItem(card.Name);
        addBlock(values, 1, card.KXE.Bloc1Name);
        addBlock(values, 2, card.KXE.Bloc2Name);
        addBlock(values, 3, card.KXE.Bloc3Name);
        addSignals(values, in, 1, card.KXE.Bloc1InputName, spaced);
        addSignals(values, in, 9, card.KXE.Bloc2InputName, spaced);
        addSignals(values, in, 17, card.KXE.Bloc3InputName, spaced);
        return;
    case TModel::KXFCard:
        values->addItem(card.Name);
        addSignals(values, out, 1, card.KXF.OutputName, spaced);
        return;
    case TModel::KXGCard:
        addSixteen(values, card.Name, card.KXG.Bloc1Name, card.KXG.Bloc2Name, out, card.KXG.Bloc1OutputName,
                   card.KXG.Bloc2OutputName);
        return;
    // Any other model leaves the value list empty.
    default: return;
    }
}

const TCard* selectedCard(const TCardList& rack, const QComboBox* cards)
{
    const int entry = cards->currentIndex();
    if (entry < 0 || cards->currentText().isEmpty())
        return nullptr;
    bool ok = false;
    const int slot = cards->itemData(entry).toInt(&ok);
    if (!ok || slot < 0 || slot >= kScopeSlots)
        return nullptr;
    const TCard& card = rack.List[size_t(slot)];
    // The pointer leads into the rack's own list, not to a copy, so it must not be kept beyond a
    // change of the rack.
    return card.Name == cards->currentText() ? &card : nullptr;
}
