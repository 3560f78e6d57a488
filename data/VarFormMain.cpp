/*
 * Edits one PLC-style variable in a window: the variable's data block is decoded into a grid of
 * text cells, edited there, and encoded into a block again by ReadGrid. Initialise must run before
 * the other steps, because Size, Len and Count decide the grid's shape, the window's layout and
 * which rows may be added or removed. Row changes update the model first, then Count, then run
 * SetupGrid, which lays everything out again from both. Cam options are read when the window is
 * shown and written when it is hidden, and closing is passed to the table once the cells are valid
 * and no graph is open.
 */
#include "data/VarFormMain.h"
#include "data/DataTable.h"
#include "data/DataTexts.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// Grid shape by type: value column widths and titles.
struct TGridShape {
    // The element size code a row is looked up by; both arrays below are indexed by value column,
    // without the row title column.
    int size;
    int widths[2];
    uint16_t titles[2];
};
constexpr TGridShape kGridShapes[] = {
    {VarBit, {50, 0}, {DataText::BitTitle, 0}},
    {VarByte, {60, 0}, {DataText::ValueTitle, 0}},
    {VarInteger, {80, 0}, {DataText::ValueTitle, 0}},
    {VarLong, {120, 0}, {DataText::ValueTitle, 0}},
    {VarReal, {120, 0}, {DataText::ValueTitle, 0}},
    {VarString, {0, 0}, {DataText::StringTitle, 0}},   // width from Len
    {VarCam, {80, 80}, {DataText::MasterTitle, DataText::SlaveTitle}},
};
constexpr int kTitleColumnWidth = 50;

// A size that is not in the table gets the second entry's shape, one column 60 pixels wide, so the
// order of the first two entries matters.
const TGridShape& shapeOf(int size)
{
    for (const TGridShape& s : kGridShapes)
        if (s.size == size)
            return s;
    return kGridShapes[1];
}

using ui::named;

} // namespace

// The window has no parent widget, so no other widget frees it, and the table must outlive it
// because table_ is used until the close.
TVarFormMain::TVarFormMain(TDataTable& table) : QWidget(nullptr, Qt::Dialog), table_(table) { Build(); }

TVarFormMain::~TVarFormMain() = default;

// The captions set here stand until showEvent calls SetLanguage.
void TVarFormMain::Build()
{
    setObjectName(QStringLiteral("VarFormMain"));
    setTag(this, DataText::Caption);
    setWindowTitle(QStringLiteral("Variable"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);
    HelpBtn = named(new QPushButton(QStringLiteral("Aide"), this), "HelpBtn", DataText::Help);
    VarStringGrid = named(new TStringGrid(this), "VarStringGrid");
    GraphicBtn = named(new QPushButton(QStringLiteral("Graphic"), this), "GraphicBtn");
    GraphicBtn->hide();
    PopupMenu = named(new QMenu(this), "PopupMenu");
    AddMenu = named(PopupMenu->addAction(QStringLiteral("Ajouter")), "AddMenu", DataText::AddRow);
    DelMenu = named(PopupMenu->addAction(QStringLiteral("Supprimer")), "DelMenu", DataText::DeleteRow);
    PrintBitBtn = named(new QPushButton(QStringLiteral("Imprime"), this), "PrintBitBtn", DataText::Print);
    MasterGroupBox = named(new QGroupBox(QString::fromUtf8(" Maître "), this), "MasterGroupBox", DataText::MasterGroup);
    MasterComboBox = named(new QComboBox(MasterGroupBox), "MasterComboBox");
    MasterSpeedEdit = named(new QLineEdit(MasterGroupBox), "MasterSpeedEdit");
    MasterUnitLabel = named(new QLabel(QStringLiteral("mm/s"), MasterGroupBox), "MasterUnitLabel");
    SlaveGroupBox = named(new QGroupBox(QStringLiteral(" Esclave "), this), "SlaveGroupBox", DataText::SlaveGroup);
    SlaveComboBox = named(new QComboBox(SlaveGroupBox), "SlaveComboBox");
    PointGroupBox = named(new QGroupBox(QString::fromUtf8("Entrée / Sortie"), this), "PointGroupBox", DataText::EntryExit);
    LoopCheckBox = named(new QCheckBox(QStringLiteral("Came finie"), PointGroupBox), "LoopCheckBox", DataText::Loop);
    // This default lasts only while ReadOptions finds no project file; with a file, a missing key
    // unchecks the box.
    LoopCheckBox->setChecked(true);
    CalculBitBtn = named(new QPushButton(QStringLiteral("Calcul"), PointGroupBox), "CalculBitBtn", DataText::Calcul);
    MonoCheckBox = named(new QCheckBox(QStringLiteral("Came mono coup"), PointGroupBox), "MonoCheckBox", DataText::Mono);
    StatusLabel = named(new QLabel(this), "StatusLabel");
    StatusLabel->setWordWrap(true);
    StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Only a cam uses these groups, and SetupGrid shows them once the size is known.
    for (QGroupBox* box : {MasterGroupBox, SlaveGroupBox, PointGroupBox})
        box->hide();

    HelpBtn->resize(89, 25);
    GraphicBtn->resize(89, 25);
    PrintBitBtn->resize(89, 25);
    MasterGroupBox->resize(129, 105);
    MasterComboBox->setGeometry(8, 20, 113, 21);
    MasterSpeedEdit->setGeometry(8, 50, 70, 21);
    MasterUnitLabel->setGeometry(82, 52, 45, 16);
    SlaveGroupBox->resize(129, 55);
    SlaveComboBox->setGeometry(8, 20, 113, 21);
    PointGroupBox->resize(136, 105);
    LoopCheckBox->setGeometry(6, 20, 128, 17);
    MonoCheckBox->setGeometry(6, 42, 128, 17);
    CalculBitBtn->setGeometry(8, 68, 89, 25);

    connect(AddMenu, &QAction::triggered, this, [this] { AddMenuClick(); });
    connect(DelMenu, &QAction::triggered, this, [this] { DelMenuClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    connect(CalculBitBtn, &QPushButton::clicked, this, [this] { CalculBitBtnClick(); });
    connect(GraphicBtn, &QPushButton::clicked, this, [this] { GraphicBtnClick(); });
    connect(MasterComboBox, &QComboBox::activated, this, [this] { MasterComboBoxChange(); });
    connect(VarStringGrid, &TStringGrid::menuRequested, this, [this](const QPoint& at) { PopupMenu->popup(at); });
    // Typing and clicking both report here, and MoveGraphCursor returns at once while this editor
    // has no graph shown.
    connect(VarStringGrid, &TStringGrid::characterTyped, this, [this] { MoveGraphCursor(); });
    connect(VarStringGrid, &QAbstractItemView::clicked, this, [this] { MoveGraphCursor(); });
}

// The axis lists are filled before the first show, since ReadOptions selects their entries by
// index and shows none for an index beyond the list.
void TVarFormMain::Initialise(int id, const TVar& v, const TCardList* cards)
{
    Id = id;
    Name = v.Name;
    Size = v.Size;
    Len = v.Len;
    Count = v.Count();
    FillMasterList(cards);
    FillSlaveList(cards);
    const TGridShape& shape = shapeOf(Size);
    const TElementKind* kind = ElementKind(Size);
    QStringList titles{ReadString(DataText::RowTitle)};
    const int valueColumns = kind ? kind->columns : 1;
    for (int c = 0; c < valueColumns; ++c)
        titles << ReadString(shape.titles[c]);
    TValueColumns values = kind ? kind->FillCells(v.Data, Count) : TValueColumns(1);
    TStoredColumns stored = kind ? StoredCells(*kind, v.Data, Count) : TStoredColumns();
    // Without an element kind the cells are not decoded: the raw block is kept for ReadGrid and
    // the grid is made read-only.
    if (!kind)
        stringBlock_ = v.Data;
    VarStringGrid->Model()->Reset(titles, values, QStringList(Count, QString()), stored);
    VarStringGrid->Model()->SetReadOnly(!kind);
    SetupGrid();
}

// The caller sizes v.Data beforehand, and a block that is too small is left untouched. For
// instance, 3 strings with a Len of 20 need 60 bytes, so 59 bytes give false.
bool TVarFormMain::ReadGrid(TVar& v) const
{
    const TElementKind* kind = ElementKind(Size);
    const qsizetype elementBytes = kind ? kind->elementBytes : Len;
    if (v.Data.size() < elementBytes * Count)
        return false;   // the block has no room for the values
    // Both copies write over v.Data in place. If the kept block has 40 bytes and 60 are needed, 40
    // are copied and the last 20 stay as the caller had them.
    if (kind)
        WriteCells(*kind, VarStringGrid->Model()->Values(), VarStringGrid->Model()->Stored(), v.Data);
    else
        std::copy_n(stringBlock_.constData(), std::min(stringBlock_.size(), elementBytes * Count), v.Data.data());
    return true;
}

// A cam needs 4 rows because Calcul reads rows 2, 3, n - 2 and n - 1 to work out rows 1 and n.
int TVarFormMain::MinimumCount() const { return Size == VarCam ? 4 : 1; }

// Runs again after each change of Count, and expects the model to have its new rows already.
void TVarFormMain::SetupGrid()
{
    const TGridShape& shape = shapeOf(Size);
    TStringGrid* grid = VarStringGrid;
    const int columns = grid->Model()->columnCount();
    grid->setColumnWidth(0, kTitleColumnWidth);
    // A string column takes 9 pixels a character, for at least 8 characters and up to 360 pixels:
    // a Len of 4 gives 72, 20 gives 180 and 50 gives 360.
    for (int c = 1; c < columns; ++c)
        grid->setColumnWidth(c, Size == VarString ? std::min(9 * std::max<int>(Len, 8), 360) : shape.widths[c - 1]);
    const bool cam = Size == VarCam;
    for (QWidget* w : std::initializer_list<QWidget*>{GraphicBtn, MasterGroupBox, SlaveGroupBox, PointGroupBox})
        w->setVisible(cam);
    // The title row counts too, so the scroll bar's room is added from 15 values on. A cam's
    // columns of 50, 80 and 80 give 2 + 52 + 82 + 82 = 218 pixels, or 234 with that room.
    const int rowCount = Count + 1;
    int gridWidth = 2;
    for (int c = 0; c < columns; ++c)
        gridWidth += grid->columnWidth(c) + 2;
    if (rowCount > 15)
        gridWidth += 16;   // room for the scroll bar
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // The window, its frame included, fits the screen's available area.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // Before the window is first shown its frame geometry does not yet include a frame, so the
    // allowance stands in for it.
    const int frame = std::max(frameGeometry().height() - height(), kFrameAllowance);
    const int visibleRows = FittingRows(rowCount, shownOn->availableGeometry().height() - frame, rowHeight);
    const int gridHeight = visibleRows * (rowHeight + 2);
    grid->setGeometry(20, 20, gridWidth, gridHeight);
    // A cam needs the greater minimum height, as its lowest group ends at 310 + 105 = 415. The
    // size is set before PlaceStatus, which works from the window's width and height.
    setFixedSize(gridWidth + 170, std::max(gridHeight + kAroundGrid, cam ? 440 : 180));
    HelpBtn->move(gridWidth + 50, 20);
    GraphicBtn->move(gridWidth + 50, 60);
    PrintBitBtn->move(gridWidth + 50, cam ? 100 : 60);
    MasterGroupBox->move(gridWidth + 30, 140);
    SlaveGroupBox->move(gridWidth + 30, 250);
    PointGroupBox->move(gridWidth + 30, 310);
    PlaceStatus();
    RowTitles();
}

// With 400 pixels left for the grid and rows of 18, 400 / 20 = 20 rows fit: 31 rows show 20, and 6
// rows show all 6. At least one row is given even when the height is too small, and the inner max
// keeps clamp's upper bound from falling below its lower one.
int TVarFormMain::FittingRows(int rows, int clientHeight, int rowHeight)
{
    return std::clamp((clientHeight - kAroundGrid) / (rowHeight + 2), 1, std::max(rows, 1));
}

// The status line wraps inside the window's width and grows upwards from the
// window's foot, so that its whole text is seen.
void TVarFormMain::PlaceStatus()
{
    const int w = width() - 40;
    const int h = std::max(18, StatusLabel->heightForWidth(w));
    StatusLabel->setGeometry(20, height() - 6 - h, w, h);
}

void TVarFormMain::ShowStatus(const QString& text)
{
    // The text is set first because the label's wrapped height depends on it.
    StatusLabel->setText(text);
    PlaceStatus();
}

// A cam's inner points are numbered from 1 after the entry row, so 6 rows read entry, 1, 2, 3, 4,
// exit. Inserting or removing a row renumbers them all.
void TVarFormMain::RowTitles()
{
    QStringList titles;
    for (int r = 1; r <= Count; ++r)
        titles << QString::number(Size == VarCam ? r - 1 : r);
    if (Size == VarCam && Count >= 2) {
        titles.first() = ReadString(DataText::EntryPoint);
        titles.last() = ReadString(DataText::ExitPoint);
    }
    VarStringGrid->Model()->SetRowTitles(titles);
}

// Row 0 holds the titles, so a row below 1 means that no value row is selected.
void TVarFormMain::AddMenuClick()
{
    const int r = VarStringGrid->Row();
    if (Size == VarString || r < 1) {
        beep();   // a string array's block goes back as it came
        return;
    }
    if (Count >= kMaxCount) {
        beep();
        ShowStatus(ReadString(DataText::CountLimit));
        return;
    }
    StatusLabel->clear();
    VarStringGrid->Model()->InsertRow(r);
    ++Count;
    SetupGrid();
    // Column 0 holds the row titles, so the selection is kept at column 1 or beyond.
    VarStringGrid->Select(std::max(VarStringGrid->Col(), 1), r);
}

void TVarFormMain::DelMenuClick()
{
    const int r = VarStringGrid->Row();
    if (Size == VarString || r < 1 || Count <= MinimumCount()) {
        beep();
        return;
    }
    VarStringGrid->Model()->RemoveRow(r);
    --Count;
    StatusLabel->clear();
    SetupGrid();
    // Removing the last row leaves r one too high: deleting row 6 of 6 selects row 5.
    VarStringGrid->Select(std::max(VarStringGrid->Col(), 1), std::min(r, Count));
}

void TVarFormMain::Refuse(int column, int row)
{
    beep();
    VarStringGrid->Select(column, row);
    VarStringGrid->setFocus();
}

// Rows are searched from the top, and a column of 0 from CellInvalid means the row is valid. The
// outputs are set only when true is returned.
bool TVarFormMain::FirstInvalidCell(int& column, int& row) const
{
    const TElementKind* kind = ElementKind(Size);
    if (!kind)
        return false;
    const TValueColumns& values = VarStringGrid->Model()->Values();
    for (int r = 1; r <= Count; ++r)
        if (const int c = kind->CellInvalid(values, r)) {
            column = c;
            row = r;
            return true;
        }
    return false;
}

// The open cell edit is committed first, so that the check sees what was just typed. A valid grid
// still may not close while its graph is shown; GraphClosed lifts that.
bool TVarFormMain::FormCloseQuery()
{
    VarStringGrid->CommitEdit();
    int column = 0, row = 0;
    if (FirstInvalidCell(column, row)) {
        Refuse(column, row);
        return false;
    }
    return !GraphShown;
}

// The window is restored and the cell selected before the message box opens, so the user sees
// which cell is meant. A row without a title is named by its number.
void TVarFormMain::RefuseTakeBack(int column, int row)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    Refuse(column, row);
    const QString rowTitle = Cell(0, row);
    ShowMessageBox(ReadString(DataText::CellRefused)
                       .arg(Name, rowTitle.isEmpty() ? QString::number(row) : rowTitle, Cell(column, row)),
                   ReadString(DataText::VariableCaption), MessageStyle::IconError);
}

void TVarFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window is restored;
    // reading the options again then would overwrite choices not yet saved.
    if (event->spontaneous())
        return;
    SetLanguage(this);
    for (QObject* o : std::initializer_list<QObject*>{HelpBtn, LoopCheckBox, MonoCheckBox, PrintBitBtn, MasterGroupBox,
                                                      SlaveGroupBox, PointGroupBox, CalculBitBtn, AddMenu, DelMenu})
        SetLanguage(o);
    // The options' section is the window title, here as it stands after SetLanguage; WriteOptions
    // uses the title at hiding, so it must not change in between.
    ReadOptions();
    everShown_ = true;
    VarStringGrid->Select(1, 1);
    VarStringGrid->setFocus();
}

void TVarFormMain::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimizing writes nothing, and neither does a hide before the first show, when the boxes do
    // not yet hold the file's options.
    if (!event->spontaneous() && everShown_)
        WriteOptions();
}

void TVarFormMain::closeEvent(QCloseEvent* event)
{
    // The window is never hidden or freed by its closing: the host's answer
    // has the table free it.
    event->ignore();
    // WindowClosed comes last because it starts the steps that free this window, so no member may
    // be used after it.
    if (FormCloseQuery())
        table_.WindowClosed(*this);
}
