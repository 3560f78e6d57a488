/*
 * Gathers the names a contact or coil can take into five groups, shows them in a tree widget and
 * reports double clicks on them. buildNamesContent works on plain lists; fill turns these into
 * nodes and keeps the root pointers, by which nodeOf maps a node back to its group and position.
 * The integer value of NameRoot indexes labels, names and roots alike. Until fill has run, nodeOf
 * and setLocalLabel find nothing.
 */
#include "ladder/NamesTree.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"

namespace {
constexpr uint8_t kBitType = 0;
constexpr int kDigitalSlots = 10;

// Blank names are appended too, so a channel keeps its place within its card's run of names.
void add(QStringList& to, const TChannelNames8& names)
{
    for (const QString& n : names)
        to << n;
}
} // namespace

NamesTreeContent buildNamesContent(const TCardList* cards, TVarList* vars, const QStringList& locals,
                                   const std::array<QString, 5>& rootLabels, const QStringList& systemBits)
{
    NamesTreeContent t;
    t.rootLabels = rootLabels;
    QStringList& inputs = t.names[static_cast<int>(NameRoot::Inputs)];
    QStringList& outputs = t.names[static_cast<int>(NameRoot::Outputs)];
    // With no card list the loop is skipped and both groups stay empty. A name's index depends on
    // the cards in the slots before it.
    for (int slot = 0; cards && slot < kDigitalSlots; ++slot) {
        const TCard& card = cards->List[slot];
        switch (card.Model) {
        case TModel::KXCCard: add(inputs, card.KXC.InputName); break;
        case TModel::KXDCard: add(inputs, card.KXD.Bloc1InputName); add(inputs, card.KXD.Bloc2InputName); break;
        case TModel::KXECard:
            add(inputs, card.KXE.Bloc1InputName);
            add(inputs, card.KXE.Bloc2InputName);
            add(inputs, card.KXE.Bloc3InputName);
            break;
        case TModel::KXFCard: add(outputs, card.KXF.OutputName); break;
        case TModel::KXGCard: add(outputs, card.KXG.Bloc1OutputName); add(outputs, card.KXG.Bloc2OutputName); break;
        default: break;
        }
    }
    t.names[static_cast<int>(NameRoot::Local)] = locals;
    t.names[static_cast<int>(NameRoot::System)] = systemBits;
    for (int k = 0; vars && k < vars->Count(); ++k)
        if (const TVar* v = vars->At(k); v && v->Size == kBitType && v->Count() <= 1)
            t.names[static_cast<int>(NameRoot::Global)] << v->Name;
    return t;
}

LadderNamesTree::LadderNamesTree(QTreeWidget* tree) : QObject(tree), tree_(tree)
{
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);   // labels are never edited in place
    // The tree is also this object's parent and deletes it, so the connection cannot outlive
    // either. root and index are read only once nodeOf has set them.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        NameRoot root;
        int index;
        if (nodeOf(item, &root, &index))
            emit nameChosen(root, index, item->text(0));
    });
}

void LadderNamesTree::fill(const NamesTreeContent& content)
{
    // Clearing deletes the old nodes, so item pointers kept from an earlier fill must not be used
    // afterwards.
    tree_->clear();
    // The roots in the order of the tree: inputs, outputs, local, system, global.
    for (int r = 0; r < 5; ++r) {
        roots_[r] = new QTreeWidgetItem(tree_, {content.rootLabels[r]});
        for (const QString& name : content.names[r])
            new QTreeWidgetItem(roots_[r], {name});
    }
}

// The third name under the second root gives root value 1 and index 2. When the result is false,
// root and index are left unwritten.
bool LadderNamesTree::nodeOf(const QTreeWidgetItem* item, NameRoot* root, int* index) const
{
    if (!item || !item->parent())
        return false;
    for (int r = 0; r < 5; ++r)
        if (item->parent() == roots_[r]) {
            *root = static_cast<NameRoot>(r);
            *index = roots_[r]->indexOfChild(const_cast<QTreeWidgetItem*>(item));
            return true;
        }
    return false;
}

void LadderNamesTree::setLocalLabel(int index, const QString& name)
{
    // The root is null before the first fill. An index out of range is ignored, and the list given
    // to fill is not changed.
    if (QTreeWidgetItem* local = rootItem(NameRoot::Local); local && index >= 0 && index < local->childCount())
        local->child(index)->setText(0, name);
}
