// The editor window's editing: the tool bars and their pictures, the grid's
// clicks, keys and double clicks, the menus and tool buttons of networks and
// clipboards, the names tree, the dialogs and the print command. The rules
// themselves are the editor's (EditRules.h); this file turns window events
// into its operations and repaints what it announces.
//
// The grid raises a click on every change of its selected cell, the arrow
// keys included, and on a press of the cell already selected; the first press
// of a double click is such a click, so a placing tool has acted on the cell
// before its double click opens the cell's properties.
#include "ladder/CellPainter.h"
#include "ladder/EditRules.h"
#include "ladder/ElementDialogs.h"
#include "ladder/LadderForm.h"
#include "ladder/LadderTexts.h"
#include "ladder/LadderPrinting.h"
#include "ladder/NamesTree.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// One button of the tool bars: its name, its status text (tag) and the tool.
struct ToolButton {
    const char* name;
    int tag;
    TCellType type;
    uint8_t kind;
    int bar;   // 0 link, 1 contact, 2 coil, 3 block, 4 extra
};
const ToolButton kToolButtons[] = {
    {"LadderPLCToolBtnCurseur", 4, TCellType::Aucun, 0, 0},
    {"LadderPLCToolBtnBS", 5, TCellType::Lien, uint8_t(TLienType::SERIE), 0},
    {"LadderPLCToolBtnBP", 6, TCellType::Lien, uint8_t(TLienType::PARALLELE), 0},
    {"LadderPLCToolBtnBF", 7, TCellType::Lien, uint8_t(TLienType::DIRECT), 0},
    {"LadderPLCToolBtnCNO", 8, TCellType::Contact, uint8_t(TContactType::NO), 1},
    {"LadderPLCToolBtnCNF", 9, TCellType::Contact, uint8_t(TContactType::NF), 1},
    {"LadderPLCToolBtnCFP", 10, TCellType::Contact, uint8_t(TContactType::FP), 1},
    {"LadderPLCToolBtnCFN", 11, TCellType::Contact, uint8_t(TContactType::FN), 1},
    {"LadderPLCToolBtnBN", 12, TCellType::Bobine, uint8_t(TBobineType::SORTIE_NORM), 2},
    {"LadderPLCToolBtnBI", 13, TCellType::Bobine, uint8_t(TBobineType::SORTIE_INV), 2},
    {"LadderPLCToolBtnBAS", 14, TCellType::Bobine, uint8_t(TBobineType::ACTION_SET), 2},
    {"LadderPLCToolBtnBAR", 15, TCellType::Bobine, uint8_t(TBobineType::ACTION_RESET), 2},
    {"LadderPLCToolBtnBT", 16, TCellType::Bloc, uint8_t(TBlocType::TIMER), 3},
    {"LadderPLCToolBtnBC", 17, TCellType::Bloc, uint8_t(TBlocType::COUNTER), 3},
    {"LadderPLCToolBtnCLibre", 139, TCellType::Extra, uint8_t(TExtraType::Condition), 4},
    {"LadderPLCToolBtnBLibre", 140, TCellType::Extra, uint8_t(TExtraType::Actionneur), 4},
};

// The tool's picture: the element itself, drawn by the cell painter on a
// small cell (a block shows its upper left corner, links their line).
QIcon toolPicture(const ToolButton& b)
{
    QImage img(36, 24, QImage::Format_ARGB32);
    img.fill(Qt::white);
    TTable table;
    table.CreateRow();
    TCellRecord c;
    c.CellType = b.type == TCellType::Aucun ? TCellType::Aucun : b.type;
    c.ContactType = TContactType(b.kind);
    c.BobineType = TBobineType(b.kind);
    c.ExtraType = TExtraType(b.kind);
    c.BlocTypeRecord.BlocType = TBlocType(b.kind);
    c.BlocTypeRecord.EltTimer = c.BlocTypeRecord.EltCounter = TElt::HL;
    const QStringList none;
    QPainter p(&img);
    LadderPaint paint{p, table, none, {}};
    const QRect r(0, -6, 36, 30);
    switch (b.type) {
    case TCellType::Contact: paint.DessinContact(r, c); break;
    case TCellType::Bobine: paint.DessinBobine(r, c); break;
    case TCellType::Bloc: c.BlocTypeRecord.BlocType == TBlocType::TIMER ? paint.DessinTempo(r, c) : paint.DessinCounter(r, c); break;
    case TCellType::Extra:
        b.kind == uint8_t(TExtraType::Condition) ? paint.DessinExtraCondition(r, c) : paint.DessinExtraAction(r, c);
        break;
    case TCellType::Lien:
        // Series: the rung line. Parallel: the line and the vertical link of
        // its left edge. Segment: the line running on, an arrow at its end.
        if (b.kind == uint8_t(TLienType::PARALLELE)) {
            paint.DessinLienSerie(QRect(0, -6, 17, 30), c);
            paint.DessinLienSerie(QRect(17, -6, 19, 30), c);
            c.Lienparallelehaut = c.Lienparallelebas = true;
            paint.DessinLPH(QRect(17, -6, 19, 30), c);
            paint.DessinLPB(QRect(17, -6, 19, 30), c);
        } else {
            paint.DessinLienSerie(r, c);
        }
        if (b.kind == uint8_t(TLienType::DIRECT)) {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(27, 12, 34, 17);
            p.drawLine(27, 22, 34, 17);
        }
        break;
    default: {   // the cursor: an arrow
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(12, 4, 12, 20);
        p.drawLine(12, 4, 24, 14);
        p.drawLine(12, 20, 24, 14);
    }
    }
    return QIcon(QPixmap::fromImage(img));
}

} // namespace

void TPLCMAIN::BuildEditing()
{
    TLadderState& s = LadderState();
    Editor = std::make_unique<TLadderEditor>(
        Table, s, TLadderEditFields{InterfaceOutil, CaseFocalRow, CaseFocalCol, EltPressePapiers, ReseauPressePapiers},
        [](int n) { return ReadString(uint16_t(n)); });
    Editor->drawCell = [this](int col, int row) {
        const TLigne* line = Table.row(row);
        line && line->isHeader() ? RedrawRow(row) : RedrawCell(row, col);
    };
    Editor->repaintAll = [this] { LadderPLCDgridplantravail->viewport()->update(); };
    Editor->rowsChanged = [this] { RefreshGrid(); };
    Editor->showTreeview = [this](bool open) { open ? OpenTreeview() : CloseTreeview(); };
    Editor->confirmDeleteNetwork = [this] {
        return showMessage(ReadString(ladtext::DeleteNetworkQuestion), windowTitle(),
                           MessageStyle::YesNo | MessageStyle::IconInformation) == MessageResult::Yes;
    };
    Editor->statusChanged = [this] { ShowStatus(); };
    NetworkWord = ReadString(ladtext::Network);
    ShowStatus();

    NamesTree = new LadderNamesTree(LadderPLCTreeviewName);
    const std::array<QString, 5> roots = {ReadString(ladtext::RootInputs), ReadString(ladtext::RootOutputs),
                                          ReadString(ladtext::RootLocal), ReadString(ladtext::RootSystem),
                                          ReadString(ladtext::RootGlobal)};
    const QStringList system = {ReadString(ladtext::InitBit), ReadString(ladtext::HalfSecondClock),
                                ReadString(ladtext::SecondClock)};
    NamesTree->fill(buildNamesContent(s.CardList ? *s.CardList : nullptr, s.VarList ? *s.VarList : nullptr,
                                      s.ListeVarLocale, roots, system));
    connect(NamesTree, &LadderNamesTree::nameChosen, this, [this](NameRoot root, int index, const QString& label) {
        Editor->assignName(TextCol, TextRow, root, index, label);
    });
    // LadderPLCTreeviewNameClick: Renommer1 is offered for local names only.
    connect(LadderPLCTreeviewName, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        NameRoot root;
        int index;
        const bool local = NamesTree->nodeOf(item, &root, &index) && root == NameRoot::Local;
        if (QAction* rename = findChild<QAction*>(QStringLiteral("Renommer1")))
            rename->setVisible(local);
    });
    connect(LadderPLCTreeviewName, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        LadderPLCPopMenutreeview->popup(LadderPLCTreeviewName->viewport()->mapToGlobal(at));
    });

    BuildToolPalette();
    ConnectCommands();

    QTableView* grid = LadderPLCDgridplantravail;
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!settingCurrent_ && now.isValid())
            LadderPLCDgridplantravailClick(now.column(), now.row());
    });
    FormResize();
}

// ---------------------------------------------------------------- tool bars

void TPLCMAIN::BuildToolPalette()
{
    QToolBar* bars[] = {LadderPLCToolbarLien, LadderPLCToolbarContact, LadderPLCToolbarBobine, LadderPLCToolbarBloc,
                        LadderPLCToolbarExtra};
    for (const ToolButton& b : kToolButtons) {
        QAction* a = bars[b.bar]->addAction(toolPicture(b), QString::fromLatin1(b.name));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setCheckable(true);
        setTag(a, b.tag);
        a->setToolTip(ReadString(uint16_t(b.tag)));
        toolButtons_.push_back(a);
        connect(a, &QAction::triggered, this, [this, a] { ToolClicked(a); });
    }
    cursorButton_ = toolButtons_.front();
    cursorButton_->setChecked(true);
}

// A button of one bar releases every button of the other bars; a button
// released by a second click leaves the cursor tool. The two buttons of the
// extra bar cannot be released.
void TPLCMAIN::ToolClicked(QAction* button)
{
    const size_t index = size_t(std::find(toolButtons_.begin(), toolButtons_.end(), button) - toolButtons_.begin());
    const ToolButton& b = kToolButtons[index];
    if (!button->isChecked() && b.bar == 4)
        button->setChecked(true);
    if (button->isChecked()) {
        for (QAction* other : toolButtons_)
            if (other != button)
                other->setChecked(false);
        Editor->setTool(outilOf(b.type, b.kind), b.tag);
        return;
    }
    cursorButton_->setChecked(true);
    Editor->setTool(TOutil{}, ladtext::Ready);
}

void TPLCMAIN::ShowStatus()
{
    for (int i = 0; i < 3; ++i)
        StatusPanels[size_t(i)]->setText(Editor->panelText(i));
}

// ---------------------------------------------------------------- the grid

void TPLCMAIN::LadderPLCDgridplantravailClick(int col, int row)
{
    Editor->LadderPLCDgridplantravailClick(col, row);
    SyncGridFocus();
}

// The grid's selected cell follows the editor's focus (a block's focus is
// its upper left cell) without raising another click.
void TPLCMAIN::SyncGridFocus()
{
    const QModelIndex now = LadderPLCDgridplantravail->currentIndex();
    if (now.row() == CaseFocalRow && now.column() == CaseFocalCol)
        return;
    settingCurrent_ = true;
    LadderPLCDgridplantravail->setCurrentIndex(GridModel->index(CaseFocalRow, CaseFocalCol));
    settingCurrent_ = false;
}

bool TPLCMAIN::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* grid = LadderPLCDgridplantravail;
    if (grid && watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press on the selected cell changes nothing the grid reports.
            const QModelIndex at = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at.isValid() && at == grid->currentIndex())
                LadderPLCDgridplantravailClick(at.column(), at.row());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex at = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at.isValid())
                LadderPLCDgridplantravailDblClick(at.column(), at.row());
            return true;
        }
    } else if (grid && watched == grid) {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            Editor->destructionelement();
        else if (event->type() == QEvent::Resize)
            FormResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Columns of (grid width - 30) / 12, rows two thirds of a column.
void TPLCMAIN::FormResize()
{
    QTableView* grid = LadderPLCDgridplantravail;
    const int cw = std::max(1, (grid->width() - 30) / kColumns);
    grid->horizontalHeader()->setDefaultSectionSize(cw);
    for (int c = 0; c < kColumns; ++c)
        grid->horizontalHeader()->resizeSection(c, cw);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(std::max(1, 2 * cw / 3));
    grid->viewport()->update();
}

void TPLCMAIN::OpenTreeview()
{
    LadderPLCTreeviewName->setVisible(true);
    LadderPLCTreeviewName->setEnabled(true);
    palette_->setVisible(false);
    palette_->setEnabled(false);
}

void TPLCMAIN::CloseTreeview()
{
    LadderPLCTreeviewName->setVisible(false);
    LadderPLCTreeviewName->setEnabled(false);
    palette_->setVisible(true);
    palette_->setEnabled(true);
}

// ---------------------------------------------------------------- double click

void TPLCMAIN::LadderPLCDgridplantravailDblClick(int col, int row)
{
    const TCellRecord* cell = Table.cellAt(row, col);
    if (!cell)
        return;
    const TCellRecord c = *cell;
    TLadderState& s = LadderState();
    switch (c.CellType) {
    case TCellType::Contact:
    case TCellType::Bobine:
        OpenTreeview();
        TextCol = col;
        TextRow = row;
        break;
    case TCellType::Bloc: {
        const bool timer = c.BlocTypeRecord.BlocType == TBlocType::TIMER;
        const TBlocType kind = c.BlocTypeRecord.BlocType;
        TPLCInfo dialog(timer ? TPLCInfo::Kind::Timer : TPLCInfo::Kind::Counter, c.BlocTypeRecord,
                        timer ? s.ListeVarTempo : s.ListeVarCompteur,
                        [this, kind](const QString& name) { return Editor->blockNamed(kind, name); }, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (timer)
            Editor->SaisieTimer(col, row, dialog.name(), dialog.value(), dialog.unit(), dialog.variable());
        else
            Editor->SaisieCounter(col, row, dialog.name(), dialog.value(), dialog.direction(), dialog.variable());
        break;
    }
    case TCellType::Commentaire: {
        TPLCFicheCommentaire dialog(ReadString(ladtext::Network) + QLatin1Char(' ') + QString::number(c.NumeroReseau),
                                    c.Texte, this);
        if (dialog.exec() == QDialog::Accepted)
            Editor->setComment(row, dialog.comment());
        break;
    }
    case TCellType::Extra: {
        const bool condition = c.ExtraType == TExtraType::Condition;
        TPLCFicheEditLibre dialog(ReadString(condition ? ladtext::ConditionPrompt : ladtext::ActionPrompt), c.TextExtra,
                                  condition ? TGeneCode::ConditionTextRoom() : TGeneCode::ActionTextRoom(), this);
        if (dialog.exec() == QDialog::Accepted)
            Editor->setExtraText(col, row, dialog.text());
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- commands

void TPLCMAIN::ConnectCommands()
{
    auto on = [this](const char* name, auto&& slot) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    auto after = [this](auto&& op) {
        return [this, op] {
            op();
            SyncGridFocus();
        };
    };
    for (const char* n : {"Nouveau1", "NouveauRseau2", "LadderPLCtoolbtnNVReseau"})
        on(n, after([this] {
               if (Editor->newNetwork())
                   ScrollToRow(std::max(0, Table.rowCount() - 1));
           }));
    for (const char* n : {"Inserer1", "InsererRseau", "LadderPLCtoolbtninsertReseau"})
        on(n, after([this] { Editor->insertNetwork(); }));
    for (const char* n : {"Supprimer2", "SupprimerRseau1", "LadderPLCtoolbtnsupprimReseau"})
        on(n, after([this] { Editor->deleteNetwork(); }));
    for (const char* n : {"AllerauRseau1", "AllerauRseau2"})
        on(n, [this] { AllerauRseau1Click(); });
    for (const char* n : {"Couper2", "Couper1", "LadderPLCToolbtnCutElt"})
        on(n, [this] { Editor->cutElement(); });
    for (const char* n : {"Copier2", "Copier1", "LadderPLCToolbtnCopyElt"})
        on(n, [this] { Editor->copyElement(); });
    for (const char* n : {"Coller2", "Coller1", "LadderPLCToolbtnPasteElt"})
        on(n, [this] { Editor->pasteElement(); });
    for (const char* n : {"Couper3", "CouperRseau1", "LadderPLCToolbtnCutReseau"})
        on(n, after([this] { Editor->cutNetwork(); }));
    for (const char* n : {"Copier3", "CopierRseau1", "LadderPLCToolbtnCopyReseau"})
        on(n, [this] { Editor->copyNetwork(); });
    for (const char* n : {"Coller3", "CollerRseau1", "LadderPLCToolbtnPasteReseau"})
        on(n, after([this] { Editor->pasteNetwork(); }));
    for (const char* n : {"Supprimer", "Supprimer1"})
        on(n, [this] { Editor->destructionelement(); });
    for (const char* n : {"Imprimer1", "LadderPLCtoolbtnPrint"})
        on(n, [this] { LadderPLCtoolbtnPrintClick(); });
    on("Renommer1", [this] { Renommer1Click(); });
    // The shortcuts of the grid's menu work while the grid has the focus.
    for (QAction* a : LadderPLCPopMenuplantravail->actions())
        if (!a->shortcut().isEmpty())
            LadderPLCDgridplantravail->addAction(a);
}

void TPLCMAIN::AllerauRseau1Click()
{
    TLadderState& s = LadderState();
    TPLCFicheChercherReseau dialog(s.ReseauCourant, Table.NbReseau(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int top = 0;
    if (Editor->gotoNetwork(dialog.number(), &top))
        ScrollToRow(top);
}

void TPLCMAIN::Renommer1Click()
{
    NameRoot root;
    int index;
    if (!NamesTree->nodeOf(LadderPLCTreeviewName->currentItem(), &root, &index) || root != NameRoot::Local)
        return;
    TPLCEditeurVarLocale editor(LadderState().ListeVarLocale, index, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    NamesTree->setLocalLabel(index, editor.name());
    Editor->renameLocal(index, editor.name());
}

void TPLCMAIN::LadderPLCtoolbtnPrintClick()
{
    TPLCFicheImpression dialog(Table.NbReseau(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<int> selection = dialog.selection();
    if (selection.isEmpty())
        return;
    TLadderState& s = LadderState();
    LadderPrintJob job{Table, s.ListeVarLocale, s.TaskPath,
                       {ReadString(ladtext::PrintJob), ReadString(ladtext::PrintTitle), ReadString(ladtext::Network)}};
    ImpressionSelection(job, selection);
}
