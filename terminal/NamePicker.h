#pragma once
// The name picker TTermPropertyForm: a tree of every name the terminal can
// read or watch (the rack's cards with their parameters and states or their
// inputs and outputs, the project's variables, each task's local variables
// from its map), from which a double-click picks the text to type and the
// watch request that goes with it. An array asks for its element index in
// the index dialog TTermIndexForm first.
//
// Below the fixed top level (cards root with one node per card, variables
// group, tasks group), children are built from the present project at the
// double-click that opens a node and deleted when it collapses, so each
// opening shows the project as it is. A cancelled index dialog picks
// nothing.
#include "model/protocol/Status.h"
#include "terminal/TermContext.h"
#include "terminal/TermReferences.h"
#include <QDialog>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QSpinBox;

// What each node of the tree carries.
struct TPickNodeData {
    QString Text;              // the text a double-click picks; empty for a group
    TDataRequest Request;      // the watch request of a pickable node
    int NodeKind = 0;          // 0 ordinary, 1 card (children on demand), 3 variables, 4 tasks
    uint8_t Slot = 0;          // rack slot of a card node
    uint16_t Count = 0;        // element count of a project variable
};
enum : int { kPickOrdinary = 0, kPickCard = 1, kPickVariables = 3, kPickTasks = 4 };

// The index dialog: a spin edit from 1 to the count, OK and Cancel.
class TTermIndexForm : public QDialog {
    Q_OBJECT
public:
    explicit TTermIndexForm(int count, QWidget* parent = nullptr);
    QSpinBox* SpinEdit() const { return spin_; }

private:
    QSpinBox* spin_;
};

class TTermPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TTermPropertyForm(const TTermContext& context, QWidget* parent = nullptr);

    QString PickText;          // at most 50 characters; empty: nothing picked
    TDataRequest PickRequest;

    // Asks the element index of an array of that many elements: the index,
    // or 0 when cancelled. The index dialog by default; tests answer instead.
    std::function<int(int count)> AskIndex;

    QTreeWidget* Tree() const { return tree_; }
    // The double-click on the current node: picks it (and closes) or builds
    // and opens its children.
    void TermPropertyTreeViewDblClick();
    void AddTaskSymbols(const QString& taskName, QTreeWidgetItem* parent);
    static const TPickNodeData& Data(const QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTopLevel();
    void BuildChildren(QTreeWidgetItem* node);
    void AddCardChildren(QTreeWidgetItem* node, int slot);
    void AddVariables(QTreeWidgetItem* node);
    void AddTasks(QTreeWidgetItem* node);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& caption, int picture, const TPickNodeData& data);
    void DeleteChildren(QTreeWidgetItem* node);

    TTermContext context_;
    TTermReferences refs_;
    QTreeWidget* tree_;
};

int AskIndexDialog(int count);
