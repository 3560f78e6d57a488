#pragma once
// The names a contact or coil can take, in the five groups of the names tree:
// the inputs and outputs of the rack's digital cards (slots 0 to 9 in order),
// the 64 local names, the three system bits and the project's global bit
// variables. A global bit array is left out: its elements have no name of
// their own, and the generated code would treat the whole array as one bit.
//
// The tree widget knows its five roots by node, not by label, so two roots
// whose texts happen to be equal are still told apart.
#include "ladder/EditRules.h"

#include <QStringList>
#include <QTreeWidget>
#include <array>

class TCardList;
class TVarList;

struct NamesTreeContent {
    std::array<QString, 5> rootLabels;        // texts 64, 65, 56, 67, 66 by NameRoot
    std::array<QStringList, 5> names;         // the children of each root, in order
};

// rootLabels are the texts in NameRoot order; systemBits the texts 59 to 61.
NamesTreeContent buildNamesContent(const TCardList* cards, TVarList* vars, const QStringList& locals,
                                   const std::array<QString, 5>& rootLabels, const QStringList& systemBits);

// Fills the window's tree LadderPLCTreeviewName and tells its nodes apart.
class LadderNamesTree : public QObject {
    Q_OBJECT
public:
    explicit LadderNamesTree(QTreeWidget* tree);
    void fill(const NamesTreeContent& content);

    // The root a node belongs to; false for a root itself or no node.
    bool nodeOf(const QTreeWidgetItem* item, NameRoot* root, int* index) const;
    QTreeWidgetItem* rootItem(NameRoot root) const { return roots_[static_cast<int>(root)]; }
    void setLocalLabel(int index, const QString& name);
    QTreeWidget* tree() const { return tree_; }

signals:
    // A double click on a name (not a root).
    void nameChosen(NameRoot root, int index, const QString& label);

private:
    QTreeWidget* tree_;
    std::array<QTreeWidgetItem*, 5> roots_{};
};
