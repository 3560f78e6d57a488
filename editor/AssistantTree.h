#pragma once
// The instruction assistant: the tree on the left of the editor window that
// offers the names a task may use (the system state words, the parameters,
// states and commands of every axis card of the rack, the inputs and outputs
// of the I/O cards, the project's constants, variables and tasks).
//
// The tree is built again at every show of the window (under the wait
// window). A category is filled from the current project data when it is
// double-clicked and emptied when it is collapsed, so a renamed card or
// variable shows once its category is opened again. A double click on a node
// that has a text inserts the whole text at the memo's caret, however long.
#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TCardList;
class TConstList;
class TTaskList;
class TVarList;
struct TCard;

// The project lists the tree reads; any may be null.
struct TAssistantSources {
    TCardList* Cards = nullptr;
    TConstList* Consts = nullptr;
    TVarList* Vars = nullptr;
    TTaskList* Tasks = nullptr;
};

// What each node carries, in the item's data roles.
enum TAssistantRole : int {
    kRoleData = Qt::UserRole,        // the text to insert; empty for a category
    kRoleTag = Qt::UserRole + 1,     // 0 cards, 1 system states, 2 one card, 3 constants, 4 variables, 5 tasks
    kRoleCard = Qt::UserRole + 2,    // the rack slot of a card node
    kRoleImage = Qt::UserRole + 3,   // the node's picture number
};

class TAssistantTree : public QObject {
    Q_OBJECT
public:
    TAssistantTree(QTreeWidget* tree, QPlainTextEdit* memo, std::function<TAssistantSources()> sources);

    // Clears and builds the tree: the cards root with the system states and
    // one node per card model that has names to offer, then the constants,
    // variables and tasks roots. Progress goes to Progress (the wait
    // window's bar by default) between OpenWait and CloseWait.
    void Build();
    // The double click on a node.
    void DoubleClicked(QTreeWidgetItem* item);
    // Appends the children of a category node from the current data.
    void Fill(QTreeWidgetItem* item);

    std::function<void()> OpenWait;
    std::function<void(int)> Progress;
    std::function<void()> CloseWait;

private:
    void Collapsed(QTreeWidgetItem* item);
    void FillCard(QTreeWidgetItem* item, const TCard& card);
    void InsertAtCaret(const QString& text);

    QTreeWidget* tree_;
    QPlainTextEdit* memo_;
    std::function<TAssistantSources()> sources_;
};
