#pragma once
// TVarFormMain: the editor window of one saved array variable. Its grid holds
// one row per element (VarStringGrid, DataGrid.h); a cam table also gets its
// master and slave axes, the cam options, "Calcul" and the graph button
// (VarFormCam.cpp), and the grid prints (VarFormPrint.cpp).
//
// The window is created hidden by the library's table (DataTable.h) and freed
// only by it. Its close handler neither hides nor frees it: when the values
// pass the close test it tells the host (notification 3 with its Id), whose
// answer takes the values back and has the table free the window later.
//
// Guarantees:
// - Closing is refused, with a beep and the faulty cell selected, while a
//   value is invalid, and while the window's cam graph is shown.
// - An array keeps at least one row, a cam table four, and holds at most
//   65,535 elements: an insertion beyond beeps and says so on the status line,
//   which wraps so that it is read whole.
// - The window, its frame included, fits the screen's available area.
// - Values handed back are those the cells hold, or none: a cell nobody wrote
//   gives back the bytes it was loaded from, a written one its text as read;
//   a cell the close test refuses keeps the take-back out (DataTable's
//   GetData).
// - A string array's block is neither shown nor changed: its rows cannot be
//   inserted or deleted, and the block it was opened with is handed back.
// - The axis lists hold every qualifying card of the rack.
#include "data/DataGrid.h"
#include "data/DataValues.h"

#include <QByteArray>
#include <QWidget>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TCardList;
class TDataTable;
struct TVar;

class TVarFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TVarFormMain(TDataTable& table);
    ~TVarFormMain() override;

    // SetData's initialisation: Id, type, count, axis lists, grid, layout.
    void Initialise(int id, const TVar& v, const TCardList* cards);
    // Writes the Count values into v's block; false when it has no room for them.
    bool ReadGrid(TVar& v) const;
    // The first cell the close test refuses (column and row), if any.
    bool FirstInvalidCell(int& column, int& row) const;
    // A refused cell when the project takes the values back: the window
    // comes up with the cell selected, a beep, and a box saying which
    // variable, row and text.
    void RefuseTakeBack(int column, int row);

    // The grid's texts (row 0 the titles).
    QString Cell(int column, int row) const { return VarStringGrid->Model()->Cell(column, row); }
    void SetCell(int column, int row, const QString& text) { VarStringGrid->Model()->SetCell(column, row, text); }
    TStringGrid* Grid() const { return VarStringGrid; }

    // The handlers, as the controls call them.
    void AddMenuClick();
    void DelMenuClick();
    bool FormCloseQuery();
    void PrintBitBtnClick();
    void CalculBitBtnClick();
    void GraphicBtnClick();
    void MasterComboBoxChange();

    // The graph window was hidden: it is freed and the window may close again.
    void GraphClosed();

    // The most elements an array may hold: its count is 16 bits.
    static constexpr int kMaxCount = 65535;
    // The grid's rows a window shows with `clientHeight` pixels inside its
    // frame (at least one, at most `rows`), its status line and margins beside.
    static int FittingRows(int rows, int clientHeight, int rowHeight);
    // The client height around the grid (margins and the status line), and
    // the frame a window is given before it is first shown.
    static constexpr int kAroundGrid = 80;
    static constexpr int kFrameAllowance = 40;

    uint8_t Size = 0;
    uint8_t Len = 0;
    int Count = 0;
    QString Name;   // the variable's, for the boxes
    int Id = 0;
    bool GraphShown = false;

    // Per entry of the axis lists (entry k is item k).
    std::vector<double> MasterScale;
    std::vector<QString> MasterUnit;
    std::vector<uint16_t> MasterResolution;
    std::vector<double> SlaveScale;
    std::vector<uint16_t> SlaveResolution;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void SetupGrid();
    void RowTitles();
    void FillMasterList(const TCardList* cards);
    void FillSlaveList(const TCardList* cards);
    void ReadOptions();
    void WriteOptions() const;
    QString OptionsFile() const;
    void PlaceStatus();
    void ShowStatus(const QString& text);
    // Beeps, selects the cell and gives the grid the focus.
    void Refuse(int column, int row);
    void MoveGraphCursor();
    int MinimumCount() const;

    TDataTable& table_;
    QByteArray stringBlock_;   // a string array's block, handed back as it came
    bool everShown_ = false;

public:
    QPushButton* HelpBtn;
    TStringGrid* VarStringGrid;
    QPushButton* GraphicBtn;
    QMenu* PopupMenu;
    QAction* AddMenu;
    QAction* DelMenu;
    QPushButton* PrintBitBtn;
    QGroupBox* MasterGroupBox;
    QComboBox* MasterComboBox;
    QLineEdit* MasterSpeedEdit;
    QGroupBox* SlaveGroupBox;
    QComboBox* SlaveComboBox;
    QLabel* MasterUnitLabel;
    QGroupBox* PointGroupBox;
    QCheckBox* LoopCheckBox;
    QPushButton* CalculBitBtn;
    QCheckBox* MonoCheckBox;
    QLabel* StatusLabel;   // why the last insertion was refused
};
