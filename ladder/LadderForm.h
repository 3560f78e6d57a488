#pragma once
// TPLCMAIN: the ladder editor window, one at a time, for the task the
// library's Show named. Creating it loads the task's diagram (or starts a new
// one); closing it saves the diagram, generates the task text into the task's
// text file and tells the main window (notification code 5), which reads the
// text back; then the window frees itself.
//
// The grid paints every cell through PaintLadderCell (LadderPaint.h) and
// nothing else; the editing commands, the names tree's content, the dialogs,
// the clipboard and printing build on the controls and the state kept here.
//
// Guarantees:
// - A close runs once at a time: a close asked for while one runs (the save's
//   wait window lets window messages through) beeps and changes nothing.
// - A diagram that was not read and could not be kept aside is never stored
//   over: the library does not show a window whose load held it.
// - The diagram is saved before anything is generated; a save that fails
//   keeps the window open (the stored diagram of the previous save is kept).
// - The [Ladder] entry goes to the project file the window was opened with.
// - A task text that cannot be written is reported like a generation error;
//   a text the task's file holds already is not written again, so a close
//   that changed nothing writes no file and asks nothing.
// - A refused generation writes nothing: the task's text file keeps what the
//   last good close wrote until the user agrees to empty it (No is the
//   question's default).
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderFile.h"
#include "ladder/LadderModel.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class TLadderEditor;
class LadderNamesTree;
enum class NameRoot : uint8_t;
class QMenu;
class QTableView;
class QToolBar;
class QTreeWidget;

// The grid's rows: one per table row, 12 columns; the cells themselves are
// painted from the table.
class TLadderGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLadderGridModel(const TTable& table, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row count follows the table (after rows were added or removed).
    void Reset();
    const TLigne* Row(int index) const;

private:
    const TTable& table_;
    std::vector<const TLigne*> rows_;
};

class TPLCMAIN : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: builds the window and loads the diagram of the library's
    // TaskPath.
    explicit TPLCMAIN(QWidget* parent = nullptr);
    ~TPLCMAIN() override;

    // FormCloseQuery: the guarded close; true when the window closes (it has
    // then notified the main window and will be freed).
    bool FormCloseQuery();
    // Saves, generates and, after a refused generation, shows the place and
    // asks; Refuse keeps the window open.
    void LadderPLCClose(bool& Refuse);
    // Hands the diagram's text back without closing and without writing:
    // generated into *text, which the project takes into the task as a task
    // editor's text (the files are written by a save). After a refused
    // generation the place is shown and the user is asked whether the command
    // goes on with the task's earlier text (*text left empty); false when it
    // does not (or a close is running). Asked once for one diagram: the same
    // diagram again goes on without a question. A diagram that differs from
    // the one read or last stored marks the project changed, so that its
    // close asks and a save stores it, whether or not its text changed.
    bool HandBack(QByteArray* text);
    // Stores the diagram in the open project's folder, as a save writes the
    // task texts; false when it could not be (a box said why).
    bool Store();
    // Translates the window from the tags of its controls.
    void IniLanguage();
    // Saves the diagram as the last thing before the program ends.
    void SaveAtExit();
    // The task's diagram could not be read nor kept aside (LoadFromFile's
    // Held): the window must not be shown, and nothing it holds is stored.
    bool Held() const { return held_; }

    // The diagram and what the editing commands share.
    TTable Table;
    TINTERFACE InterfaceOutil;
    int32_t TextCol = 0, TextRow = 0;
    int32_t CaseFocalRow = 0, CaseFocalCol = 0;
    TCellRecord EltPressePapiers;
    std::array<std::array<TCellRecord, kColumns>, kRowsPerNetwork> ReseauPressePapiers{};
    QStringList ListeCondition, ListeAction;

    // The grid follows the table's rows; one cell or one row is painted again.
    void RefreshGrid();
    void RedrawCell(int row, int col);
    void RedrawRow(int row);
    // Focus on (col, row) and the grid's top row.
    void FocusCell(int col, int row);
    void ScrollToRow(int row);
    int TopRow() const;

    // Controls (their objectNames are the system's own).
    QTableView* LadderPLCDgridplantravail = nullptr;
    TLadderGridModel* GridModel = nullptr;
    QToolBar* LadderPLCToolbarFonctions = nullptr;
    QToolBar* LadderPLCToolbarLien = nullptr;
    QToolBar* LadderPLCToolbarContact = nullptr;
    QToolBar* LadderPLCToolbarBobine = nullptr;
    QToolBar* LadderPLCToolbarBloc = nullptr;
    QToolBar* LadderPLCToolbarExtra = nullptr;
    QTreeWidget* LadderPLCTreeviewName = nullptr;
    QMenu* LadderPLCPopMenuplantravail = nullptr;
    QMenu* LadderPLCPopMenutreeview = nullptr;
    std::array<QLabel*, 3> StatusPanels{};   // panels of LadderPLCStatusbarEtat
    QAction* LadderPLCtoolbtnQuit = nullptr;
    QAction* LadderPLCtoolbtnPrint = nullptr;

    // The zip transfer (its project file is the open project's: FollowProject).
    TLadderZip Zip;
    // The task path and the transfer follow the open project and the task's
    // name: saved under a new name, the project's diagram is stored in its
    // new folder; the task renamed, under the task's new name.
    void FollowProject();

    // ---- editing (LadderFormEdit.cpp): the editor's operations behind the
    // tool bars, the grid's clicks and keys, the menus and the dialogs.
    std::unique_ptr<TLadderEditor> Editor;
    LadderNamesTree* NamesTree = nullptr;
    QString NetworkWord;   // text 53, before each network's number
    void LadderPLCDgridplantravailClick(int col, int row);
    void LadderPLCDgridplantravailDblClick(int col, int row);
    void OpenTreeview();
    void CloseTreeview();
    void AllerauRseau1Click();
    void LadderPLCtoolbtnPrintClick();
    void Renommer1Click();

signals:
    // The window has closed and notified the main window.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildGrid();
    void BuildStatusBar();
    void LoadDiagram();
    void BuildPresetLists();
    void NewDiagram();
    void FormClose();
    void ShowErrorPlace(int code, int row, int col, int net);
    bool AskCloseAnyway(const QString& text);
    std::optional<QString> CodeSizeProblem(const QByteArray& text, const TGeneResult& r);
    bool AskGoOnAnyway(const QString& text);
    QString TaskTextFile() const;

    void BuildEditing();
    void BuildToolPalette();
    void ConnectCommands();
    void ToolClicked(QAction* button);
    void ShowStatus();
    void SyncGridFocus();
    void FormResize();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* coolbar_ = nullptr;   // LadderPLCCoolbarFonction
    QWidget* palette_ = nullptr;   // LadderPLCCoolbarOutil
    std::vector<QAction*> toolButtons_;
    QAction* cursorButton_ = nullptr;   // LadderPLCToolBtnCurseur
    bool settingCurrent_ = false;
    bool closeAccepted_ = false;
    bool held_ = false;
    bool shownOnce_ = false;
    // The diagram as it was read or last stored (working-file bytes): one
    // that differs from it is a change of the project, whatever its text.
    QByteArray keptDiagram_;
    // The diagram the user chose to go on with past a refused hand-back.
    QByteArray goOnDiagram_;
    void MarkProjectChanged();
    // The translated caption, before " - " and the task's name.
    QString caption_;
    void ShowCaption();
};

// The current language's and every other language's names of the three
// system bits (texts 59 to 61 of Str/KRDLAD.STR).
TSystemBitNames LadderSystemBitNames();
