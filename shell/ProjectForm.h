#pragma once
// The project window: the MDI child that shows the open project, one page each
// for the controller (its picture with the built-in cards and ports as active
// spots, and the peripherals panel), the constants, the variables and the
// tasks, chosen by a tab set at the bottom. Its popup menu and the main
// window's Edition items add, modify, delete and open the entries of the page
// in use, and it keeps the main window's command states in step with what can
// be done there. It exists exactly while a project is open: closing it asks
// whether to save, closes the project's library windows and returns the main
// window to its state without a project.
#include "model/project/ProjectSnapshot.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QMenu;
class QStackedWidget;
class QTabBar;
class TCardList;
class TConstList;
class TMainForm;
class TTaskList;
class TVarList;

// A list whose rows are columns separated by tab characters, each column
// starting at its stop (percent of the list's width).
class TTabListBox : public QListWidget {
    Q_OBJECT
public:
    TTabListBox(const char* name, QList<int> stops, QWidget* parent);
    const QList<int>& Stops() const { return stops_; }
    // Where the rows draw column i, in the viewport's coordinates: from its
    // stop (the left edge for the first) to the next stop, or to the right
    // edge for the last column of a row.
    QRect ColumnSpan(int column, bool last) const;
    // Column i in the list's own coordinates, the last one reaching the right
    // edge: where its heading stands.
    QRect ColumnRect(int column) const;

signals:
    void pressed(Qt::MouseButton button, QPoint globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<int> stops_;
};

// A card picture of the controller: its tag is the slot it stands for.
class TCardPicture : public QLabel {
    Q_OBJECT
public:
    TCardPicture(const char* name, int slot, const char* picture, QWidget* parent);
    int Slot() const { return slot_; }

signals:
    void leftPressed(int slot, bool shift);
    void doubleClicked(int slot);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int slot_;
    bool dragArmed_ = false;
    friend class TProjectForm;
};

// A label that reacts to a click and changes colour under the mouse.
class TProjectantLabel : public QLabel {
    Q_OBJECT
public:
    TProjectantLabel(const char* name, const QString& caption, int tag, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A hot area of the picture (a port, the accessories): double click opens it.
class THotArea : public QWidget {
    Q_OBJECT
public:
    THotArea(const char* name, QWidget* parent);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Opens the accessories window (filled in by the part of the program that
// has it); unset, the accessories spot does nothing.
using TAccessoriesOpener = std::function<void(TMainForm& main)>;
void SetAccessoriesOpener(TAccessoriesOpener opener);

class TProjectForm : public QMdiSubWindow {
    Q_OBJECT
public:
    // Creation: MustCompile cleared, placed at the main window's corner with
    // its size, laid out, slot A selected.
    explicit TProjectForm(TMainForm& main);
    ~TProjectForm() override;

    // The host context's list fields (their addresses stay valid all the run).
    TCardList** CardList = nullptr;
    TConstList** ConstList = nullptr;
    TVarList** VarList = nullptr;
    TTaskList** TaskList = nullptr;
    uint8_t Index = 0;      // the selected card slot
    bool Copy = false;      // the Shift key at the last press of a card picture
    bool Config = true;     // the next press of a card picture starts no drag

    // The save command the close question runs; true when everything was saved.
    std::function<bool()> Save;

    // The controller picture of a terminal model; the file it was read from.
    void LoadPicture(int model);
    const QString& PictureFile() const { return pictureFile_; }

    QListWidget* ListBoxConst() const { return listConst_; }
    QListWidget* ListBoxVar() const { return listVar_; }
    QListWidget* ListBoxTask() const { return listTask_; }
    int Page() const;

    // Closes the window without the save question: a project refused while
    // loading is not opened.
    void Discard();

    // The page shown, as a click on its tab.
    void ShowPage(int page);

    // Commands (popup items, the main window's Edition items and buttons).
    void ProjectMenuItemAddClick();
    void ProjectMenuItemModifyClick();
    void ProjectMenuItemDeleteClick();
    void ProjectMenuItemViewClick();
    void ProjectMenuItemVerifySyntaxClick();
    void ProjectantLabelOptionClick();
    void ProjectPaintBoxOptionDblClick() { ProjectantLabelOptionClick(); }
    void ProjectViewSlotClick(int slot) { OpenCard(slot); }
    void ProjectViewDebugClick(int index);

    // The keys A to J (any case) select a slot while page 0 is shown.
    void ProjectFormKeyPress(QChar key);

    // The main window's Debug > Tasks submenu from the task rows.
    void RefreshTaskList();
    // The language changed: tabs, headings, menus and the rows' texts (types,
    // activations) follow at once.
    void LanguageChanged();

    // The enabled states of the commands for a list (as when it gets the focus).
    void ListStates(QListWidget* list);

    // True while a press of a card picture would start a drag.
    bool DragArmed(int slot) const;

signals:
    // Verify syntax: the main window compiles the selected task alone.
    void verifySyntaxRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void BuildPicturePage();
    void BuildPeripherals(QWidget* page);
    // A list page: its grey shadow, white frame, list and column headings.
    struct TListPage {
        QFrame* shadow = nullptr;
        QFrame* frame = nullptr;
        TTabListBox* list = nullptr;
        QList<QLabel*> headings;
    };
    QWidget* BuildListPage(int page, const char* name, QList<int> stops,
                           const QList<std::pair<const char*, int>>& headings);
    void BuildPopupMenu();
    void ProjectFormResize();
    void LayoutListPage(int page);
    void LayoutHeadings(int page);
    void FormShow();
    void ProjectTabSetClick(int page);
    void SelectSlot(int slot);
    void CardPressed(int slot, bool shift);
    void CardDoubleClicked(int slot);
    void OpenCard(int slot);
    bool ProjectOnDisk() const;
    void ShowUnsavedMessage() const;
    void ListDoubleClick(QListWidget* list);
    QListWidget* ActiveList() const;
    void AfterCardCommand();
    bool ProjectFormCloseQuery();
    void ProjectFormClose();
    bool AnyListModified() const;

    TMainForm& main_;
    QWidget* content_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QTabBar* tabSet_ = nullptr;
    QLabel* picture_ = nullptr;
    QFrame* pictureShadow_ = nullptr;
    QFrame* peripherals_ = nullptr;
    QListWidget* cardTypes_ = nullptr;
    TListPage pages_[4];
    QList<TCardPicture*> cards_;
    TTabListBox* listConst_ = nullptr;
    TTabListBox* listVar_ = nullptr;
    TTabListBox* listTask_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* add_ = nullptr;
    QAction* modify_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* setup_ = nullptr;
    QAction* verifySeparator_ = nullptr;
    QAction* verify_ = nullptr;
    QString pictureFile_;
    bool closing_ = false;
    // The project's files as they stood when the user chose not to save:
    // put back once everything that closes with the project has closed.
    std::unique_ptr<TProjectSnapshot> discarded_;
};
