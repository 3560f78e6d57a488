#include "ladder/LadderForm.h"
#include "ladder/EditRules.h"
#include "ladder/GeneReport.h"
#include "ladder/NamesTree.h"
#include "ladder/TextCompile.h"
#include "ladder/LadderLibrary.h"
#include "ladder/LadderPaint.h"
#include "ladder/LadderTexts.h"
#include "model/host/HostContext.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/TaskTextSize.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/AtomicFile.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr uint32_t kSilver = 0x00C0C0C0;
constexpr int kNamesTreeWidth = 120;

THostContext* host()
{
    THostContext** address = LadderState().MainForm;
    return address ? *address : nullptr;
}

// The grid's cells are painted by the one dispatch function.
class TLadderCellDelegate : public QStyledItemDelegate {
public:
    TLadderCellDelegate(const TPLCMAIN& window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TLigne* row = window_.GridModel->Row(index.row());
        if (!row)
            return;
        TLadderPaintContext context;
        context.row = index.row();
        context.col = index.column();
        context.table = &window_.Table;
        context.locals = &LadderState().ListeVarLocale;
        context.networkWord = window_.NetworkWord;
        painter->save();
        PaintLadderCell(*painter, option.rect, row->Colonne[size_t(index.column())], context);
        painter->restore();
    }

private:
    const TPLCMAIN& window_;
};

QAction* item(QMenu* menu, const char* name, int tag, const QKeySequence& shortcut = {})
{
    QAction* a = menu->addAction(QString::fromLatin1(name));
    a->setObjectName(QString::fromLatin1(name));
    if (tag > 0)
        setTag(a, tag);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QMenu* menu(QWidget* parent, const char* name, int tag)
{
    auto* m = new QMenu(QString::fromLatin1(name), parent);
    m->setObjectName(QString::fromLatin1(name));
    if (tag > 0)
        setTag(m, tag);
    return m;
}

QToolBar* paletteBar(QWidget* parent, QLayout* layout, const char* name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(Qt::Vertical);
    layout->addWidget(bar);
    return bar;
}

QString fileNamePart(const QString& path)
{
    const QString normal = normalizeSeparators(path);
    return normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
}

// Whether a file holds exactly these bytes (a file of another size is not
// read).
bool fileHolds(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    QByteArray content;
    return info.isFile() && info.size() == bytes.size() && readWholeFile(path, content) && content == bytes;
}

} // namespace

// ---------------------------------------------------------------- grid model
TLadderGridModel::TLadderGridModel(const TTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
    Reset();
}

int TLadderGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int TLadderGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }
QVariant TLadderGridModel::data(const QModelIndex&, int) const { return {}; }

void TLadderGridModel::Reset()
{
    beginResetModel();
    rows_.clear();
    for (const TLigne* r = table_.FirstRow; r; r = r->LigneSuivante)
        rows_.push_back(r);
    endResetModel();
}

const TLigne* TLadderGridModel::Row(int index) const
{
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)] : nullptr;
}

// ---------------------------------------------------------------- FormCreate
TPLCMAIN::TPLCMAIN(QWidget* parent)
    : QMainWindow(parent), Zip(host() ? host()->ProjectFile : QString())
{
    setObjectName(QStringLiteral("PLCMAIN"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::Window, true);
    setTag(this, ladtext::Caption);
    setWindowTitle(QStringLiteral("Langage LADDER"));
    resize(640, 510);
    setMinimumSize(640, 480);
    BuildMenus();
    BuildToolBars();
    BuildGrid();
    BuildStatusBar();
    LoadDiagram();
    BuildPresetLists();
    BuildEditing();
    auto* captionTimer = new QTimer(this);
    captionTimer->setObjectName(QStringLiteral("LadderCaptionTimer"));
    captionTimer->setInterval(200);
    connect(captionTimer, &QTimer::timeout, this, &TPLCMAIN::ShowCaption);
    captionTimer->start();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TPLCMAIN::~TPLCMAIN() { LadderWindowFreed(this); }

void TPLCMAIN::BuildMenus()
{
    QMenu* ladder = menu(this, "Ladder1", 34);
    item(ladder, "Imprimer1", 35);
    QAction* quit = item(ladder, "Quitter1", 36);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* reseau = menu(this, "Reseau1", 37);
    item(reseau, "Nouveau1", 38);
    item(reseau, "Inserer1", 39);
    item(reseau, "Supprimer2", 40);
    item(reseau, "Couper3", 149);
    item(reseau, "Copier3", 150);
    item(reseau, "Coller3", 151);
    item(reseau, "AllerauRseau1", 41);
    QMenu* edition = menu(this, "Edition1", 42);
    item(edition, "Couper2", 43);
    item(edition, "Copier2", 44);
    item(edition, "Coller2", 45);
    item(edition, "Supprimer", 40, QKeySequence(Qt::Key_Delete));
    menuBar()->addMenu(ladder);
    menuBar()->addMenu(reseau);
    menuBar()->addMenu(edition);

    LadderPLCPopMenuplantravail = menu(this, "LadderPLCPopMenuplantravail", 0);
    item(LadderPLCPopMenuplantravail, "NouveauRseau2", 38);
    item(LadderPLCPopMenuplantravail, "InsererRseau", 39);
    item(LadderPLCPopMenuplantravail, "SupprimerRseau1", 40);
    item(LadderPLCPopMenuplantravail, "CouperRseau1", 149, QKeySequence(Qt::CTRL | Qt::Key_S));
    item(LadderPLCPopMenuplantravail, "CopierRseau1", 150, QKeySequence(Qt::CTRL | Qt::Key_D));
    item(LadderPLCPopMenuplantravail, "CollerRseau1", 151, QKeySequence(Qt::CTRL | Qt::Key_F));
    item(LadderPLCPopMenuplantravail, "AllerauRseau2", 41);
    LadderPLCPopMenuplantravail->addSeparator();
    item(LadderPLCPopMenuplantravail, "Supprimer1", 40);
    item(LadderPLCPopMenuplantravail, "Couper1", 43, QKeySequence(Qt::CTRL | Qt::Key_X));
    item(LadderPLCPopMenuplantravail, "Copier1", 44, QKeySequence(Qt::CTRL | Qt::Key_C));
    item(LadderPLCPopMenuplantravail, "Coller1", 45, QKeySequence(Qt::CTRL | Qt::Key_V));
    LadderPLCPopMenutreeview = menu(this, "LadderPLCPopMenutreeview", 0);
    item(LadderPLCPopMenutreeview, "Renommer1", ladtext::Rename);
}

void TPLCMAIN::BuildToolBars()
{
    auto* cool = new QWidget(this);
    cool->setObjectName(QStringLiteral("LadderPLCCoolbarFonction"));
    auto* coolLayout = new QHBoxLayout(cool);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    LadderPLCToolbarFonctions = new QToolBar(cool);
    LadderPLCToolbarFonctions->setObjectName(QStringLiteral("LadderPLCToolbarFonctions"));
    coolLayout->addWidget(LadderPLCToolbarFonctions);
    struct Button {
        const char* name;
        int tag;
    };
    static const Button buttons[] = {
        {"LadderPLCtoolbtnPrint", 19},          {"LadderPLCtoolbtnQuit", 18},
        {"LadderPLCtoolbtnNVReseau", 68},       {"LadderPLCtoolbtninsertReseau", 69},
        {"LadderPLCtoolbtnsupprimReseau", 70},  {"LadderPLCToolbtnCutReseau", 149},
        {"LadderPLCToolbtnCopyReseau", 150},    {"LadderPLCToolbtnPasteReseau", 151},
        {"LadderPLCToolbtnCutElt", 152},        {"LadderPLCToolbtnCopyElt", 153},
        {"LadderPLCToolbtnPasteElt", 154},
    };
    for (const Button& b : buttons) {
        QAction* a = LadderPLCToolbarFonctions->addAction(QString::fromLatin1(b.name));
        a->setObjectName(QString::fromLatin1(b.name));
        setTag(a, b.tag);
    }
    LadderPLCtoolbtnPrint = findChild<QAction*>(QStringLiteral("LadderPLCtoolbtnPrint"));
    LadderPLCtoolbtnQuit = findChild<QAction*>(QStringLiteral("LadderPLCtoolbtnQuit"));
    connect(LadderPLCtoolbtnQuit, &QAction::triggered, this, &QWidget::close);   // LadderPLCtoolbtnQuitClick
    coolbar_ = cool;
}

void TPLCMAIN::BuildGrid()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    coolbar_->setParent(central);
    column->addWidget(coolbar_);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    column->addLayout(layout, 1);
    auto* palette = new QWidget(central);
    palette_ = palette;
    palette->setObjectName(QStringLiteral("LadderPLCCoolbarOutil"));
    // Two columns of bars, eight tools each (the cursor and links, the
    // contacts; the coils, the blocks, the free texts), so that every tool
    // shows at the window's smallest height.
    auto* paletteLayout = new QHBoxLayout(palette);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    paletteLayout->setSpacing(0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, right}) {
        column->setSpacing(0);
        paletteLayout->addLayout(column);
    }
    LadderPLCToolbarLien = paletteBar(palette, left, "LadderPLCToolbarLien");
    LadderPLCToolbarContact = paletteBar(palette, left, "LadderPLCToolbarContact");
    LadderPLCToolbarBobine = paletteBar(palette, right, "LadderPLCToolbarBobine");
    LadderPLCToolbarBloc = paletteBar(palette, right, "LadderPLCToolbarBloc");
    LadderPLCToolbarExtra = paletteBar(palette, right, "LadderPLCToolbarExtra");
    left->addStretch(1);
    right->addStretch(1);
    layout->addWidget(palette);

    LadderPLCTreeviewName = new QTreeWidget(central);
    LadderPLCTreeviewName->setObjectName(QStringLiteral("LadderPLCTreeviewName"));
    LadderPLCTreeviewName->setHeaderHidden(true);
    QPalette silver = LadderPLCTreeviewName->palette();
    silver.setColor(QPalette::Base, ladderColor(kSilver));
    LadderPLCTreeviewName->setPalette(silver);
    LadderPLCTreeviewName->setContextMenuPolicy(Qt::CustomContextMenu);
    LadderPLCTreeviewName->setVisible(false);
    LadderPLCTreeviewName->setEnabled(false);
    // About the palette's width, which it replaces: the grid keeps its
    // columns wide enough for the labels, and a long name scrolls in the tree.
    LadderPLCTreeviewName->setFixedWidth(kNamesTreeWidth);
    LadderPLCTreeviewName->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LadderPLCTreeviewName->header()->setStretchLastSection(false);
    layout->addWidget(LadderPLCTreeviewName);

    LadderPLCDgridplantravail = new QTableView(central);
    LadderPLCDgridplantravail->setObjectName(QStringLiteral("LadderPLCDgridplantravail"));
    GridModel = new TLadderGridModel(Table, this);
    LadderPLCDgridplantravail->setModel(GridModel);
    LadderPLCDgridplantravail->setItemDelegate(new TLadderCellDelegate(*this, LadderPLCDgridplantravail));
    LadderPLCDgridplantravail->horizontalHeader()->hide();
    LadderPLCDgridplantravail->verticalHeader()->hide();
    LadderPLCDgridplantravail->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    LadderPLCDgridplantravail->setShowGrid(false);
    LadderPLCDgridplantravail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LadderPLCDgridplantravail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LadderPLCDgridplantravail->setSelectionMode(QAbstractItemView::NoSelection);
    LadderPLCDgridplantravail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LadderPLCDgridplantravail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LadderPLCDgridplantravail, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        LadderPLCPopMenuplantravail->popup(LadderPLCDgridplantravail->viewport()->mapToGlobal(at));
    });
    layout->addWidget(LadderPLCDgridplantravail, 1);
    setCentralWidget(central);
}

void TPLCMAIN::BuildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("LadderPLCStatusbarEtat"));
    static const int widths[] = {200, 350, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[size_t(i)] = new QLabel(bar);
        StatusPanels[size_t(i)]->setObjectName(QStringLiteral("LadderPLCStatusbarEtatPanel%1").arg(i));
        StatusPanels[size_t(i)]->setFixedWidth(widths[i]);
        bar->addWidget(StatusPanels[size_t(i)]);
    }
    StatusPanels[0]->setText(ReadString(ladtext::Ready));
    setStatusBar(bar);
}

void TPLCMAIN::NewDiagram()
{
    TLadderState& s = LadderState();
    s.ListeVarLocale = defaultLocalNames(ReadString(ladtext::LocalPrefix));
    Table.Clear();
    appendNetwork(Table, 1, true, false);
}

void TPLCMAIN::LoadDiagram()
{
    TLadderState& s = LadderState();
    s.ListeVarLocale.clear();
    const TLoad load = LoadFromFile(Zip, s.TaskPath, Table, s.ListeVarLocale);
    held_ = load == TLoad::Held;
    if (load != TLoad::Read)
        NewDiagram();
    clearStoredSelection(Table);
    s.ReseauCourant = 0;
    s.ReseauPrecedent = 0;
    CaseFocalRow = 0;
    CaseFocalCol = 0;
    s.ReseauCourant = storedCurrentNetwork(Table);
    if (s.ReseauCourant == 0) {
        s.ReseauCourant = 1;
        MiseAJourReseauCourant(Table, s.ReseauPrecedent, s.ReseauCourant);
    }
    keptDiagram_ = ladBytes(Table, s.ListeVarLocale);
    RefreshGrid();
}

// The names offered for timer and counter presets: every byte, integer and
// long integer variable for both, reals for timers only; an array of n
// elements gives "name[1]" to "name[n]".
void TPLCMAIN::BuildPresetLists()
{
    TLadderState& s = LadderState();
    s.ListeVarTempo.clear();
    s.ListeVarCompteur.clear();
    TVarList* vars = s.VarList ? *s.VarList : nullptr;
    if (!vars || vars->IsEmpty())
        return;
    vars->First();
    do {
        QString name;
        uint8_t type = 0, len = 0;
        uint16_t count = 0;
        bool saved = false;
        vars->Read(name, type, count, len, saved);
        if (type < 1 || type > 4)
            continue;   // bits go to the names tree; strings and cams are no preset
        QStringList names;
        if (count > 1)
            for (int i = 1; i <= count; ++i)
                names << QStringLiteral("%1[%2]").arg(name).arg(i);
        else
            names << name;
        s.ListeVarTempo += names;
        if (type <= 3)
            s.ListeVarCompteur += names;
    } while (vars->Next());
}

// ---------------------------------------------------------------- grid
void TPLCMAIN::RefreshGrid()
{
    const int top = TopRow();
    GridModel->Reset();
    ScrollToRow(top);
}

void TPLCMAIN::RedrawCell(int row, int col)
{
    LadderPLCDgridplantravail->update(GridModel->index(row, col));
}

void TPLCMAIN::RedrawRow(int row)
{
    for (int col = 0; col < kColumns; ++col)
        RedrawCell(row, col);
}

int TPLCMAIN::TopRow() const { return LadderPLCDgridplantravail->rowAt(0) < 0 ? 0 : LadderPLCDgridplantravail->rowAt(0); }

void TPLCMAIN::ScrollToRow(int row)
{
    const QModelIndex index = GridModel->index(row, 0);
    if (index.isValid())
        LadderPLCDgridplantravail->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TPLCMAIN::FocusCell(int col, int row)
{
    if (TLigne* old = Table.row(CaseFocalRow); old && CaseFocalCol >= 1 && CaseFocalCol < kColumns) {
        TCellRecord& c = old->Colonne[size_t(CaseFocalCol)];
        if (c.isSelected()) {
            c.CellBrush = kOrdinaryBrush;
            c.CellPen = kOrdinaryPen;
            RedrawCell(CaseFocalRow, CaseFocalCol);
        }
    }
    CaseFocalRow = row;
    CaseFocalCol = col;
    TLigne* now = Table.row(row);
    if (now && col >= 1 && col < kColumns && !now->isHeader()) {
        now->Colonne[size_t(col)].CellBrush = kSelectedBrush;
        now->Colonne[size_t(col)].CellPen = kSelectedPen;
        RedrawCell(row, col);
    }
    // Moving the grid's cell from here is no click of the user's.
    settingCurrent_ = true;
    LadderPLCDgridplantravail->setCurrentIndex(GridModel->index(row, col));
    settingCurrent_ = false;
}

// ---------------------------------------------------------------- show
void TPLCMAIN::IniLanguage()
{
    SetLanguageTree(this);
    NetworkWord = ReadString(ladtext::Network);
}

void TPLCMAIN::showEvent(QShowEvent* event)
{
    IniLanguage();
    caption_ = windowTitle();
    ShowCaption();
    shownOnce_ = true;
    QMainWindow::showEvent(event);
}

// The caption names the task as the host knows it: a task renamed while the
// editor is open is named by its new name at once (the host's path is where
// the task list's rename puts it), as the window's own timer finds it.
void TPLCMAIN::ShowCaption()
{
    if (caption_.isEmpty())
        return;   // not shown yet: the show sets it
    THostContext* h = host();
    const QString path = h && !h->LadderTaskPath.isEmpty() ? h->LadderTaskPath : LadderState().TaskPath;
    const QString title = caption_ + QStringLiteral(" - ") + fileNamePart(path);
    if (windowTitle() != title)
        setWindowTitle(title);
}

// ---------------------------------------------------------------- close
// Every request to close (the quit button, the menu, the close box) comes
// here; the close itself runs outside the window system's close handling, so
// a second request while it runs reaches FormCloseQuery and is refused there.
void TPLCMAIN::closeEvent(QCloseEvent* event)
{
    if (closeAccepted_) {
        event->accept();
        return;
    }
    event->ignore();
    QMetaObject::invokeMethod(this, [this] { FormCloseQuery(); }, Qt::QueuedConnection);
}

bool TPLCMAIN::FormCloseQuery()
{
    if (!LadderPLCtoolbtnQuit->isEnabled()) {
        beep();   // a close is already running
        return false;
    }
    LadderPLCtoolbtnQuit->setEnabled(false);
    bool refuse = false;
    LadderPLCClose(refuse);
    if (refuse) {
        LadderPLCtoolbtnQuit->setEnabled(true);
        return false;
    }
    FormClose();
    return true;
}

QString TPLCMAIN::TaskTextFile() const
{
    return resolvePath(normalizeSeparators(LadderState().TaskPath) + QStringLiteral(".tsk"));
}

// The question after a refusal says that closing empties the task's text;
// No, the default, keeps the editor open and the text as it was.
bool TPLCMAIN::AskCloseAnyway(const QString& text)
{
    beep();
    return showMessage(text + kCrLf + ReadString(ladtext::CloseAnyway), windowTitle(),
                       MessageStyle::YesNo | MessageStyle::IconWarning | MessageStyle::DefaultSecond) ==
           MessageResult::Yes;
}

// A refused generation writes nothing, nor does a text longer than a task
// holds: the task's text file keeps what the last good close wrote until the
// user agrees to close anyway, which empties the task (the file goes, and the
// main window reads no text back). A text the file holds already is not
// written again: an untouched close changes no file.
void TPLCMAIN::LadderPLCClose(bool& Refuse)
{
    FollowProject();
    TLadderState& s = LadderState();
    Refuse = false;
    if (!WriteToFile(Zip, s.TaskPath, Table, s.ListeVarLocale)) {
        Refuse = true;   // closing now would lose the diagram
        return;
    }
    QByteArray text;
    bool textStarted = false;
    const TGeneResult r = TGeneCode::generate(Table, s.ListeVarLocale, LadderSystemBitNames(), &text, &textStarted);
    const QString tsk = TaskTextFile();
    QString error;
    if (r.Refuse) {
        ShowErrorPlace(r.Code, r.Row, r.Col, r.Net);
        Refuse = !AskCloseAnyway(GenerationRefusalText(r, Table, s.ListeVarLocale));
    } else if (const auto tooLong = TaskTextSizeProblem(text.size(), ReadString(ladtext::TextTooLong))) {
        Refuse = !AskCloseAnyway(*tooLong);   // the task list would refuse it: never written
    } else if (const auto tooBig = CodeSizeProblem(text, r)) {
        Refuse = !AskCloseAnyway(*tooBig);
    } else if (fileHolds(tsk, text)) {
        return;   // the text the file holds already: nothing is written
    } else if (!writeFileAtomic(tsk, text, &error)) {
        Refuse = !AskCloseAnyway(ReadString(ladtext::TextNotWritten) + tsk + kCrLf +
                                 error);
    } else {
        return;
    }
    if (!Refuse)
        QFile::remove(tsk);
}

// The text a task holds may still make more code than its 64 KB segment
// holds (conditions and actions are the user's own expressions, so no bound
// on the text can tell): the compiler itself compiles it, alone, in a folder
// of its own. Code that passes the segment is refused naming the network
// whose code passes it, shown in the editor. Any other error is left to the
// project's compile, which shows it in the task's text.
std::optional<QString> TPLCMAIN::CodeSizeProblem(const QByteArray& text, const TGeneResult& r)
{
    TLadderState& s = LadderState();
    THostContext* h = host();
    const QString path = normalizeSeparators(s.TaskPath);
    const QString taskName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const TTextCompile compiled =
        CompileTaskText(text, taskName, s.CardList ? *s.CardList : nullptr, h ? h->ConstList : nullptr,
                             s.VarList ? *s.VarList : nullptr, h ? h->CompilerOptions : TCompilerOptions{});
    if (!CodeTooBig(compiled))
        return std::nullopt;
    const int net = NetworkAtOffset(r.NetworkStarts, compiled.Position);
    ShowErrorPlace(genecode::NoCoil, 0, 0, net);
    return ReadString(ladtext::CodeTooBig).arg(compiled.Error).arg(net);
}

// The editor stays open: a text it cannot give leaves the task's earlier text
// in place (the editor's close still asks about it), and No, the default,
// stops the command that asked for it.
bool TPLCMAIN::AskGoOnAnyway(const QString& text)
{
    beep();
    return showMessage(text + kCrLf + ReadString(ladtext::GoOnAnyway), windowTitle(),
                       MessageStyle::YesNo | MessageStyle::IconWarning | MessageStyle::DefaultSecond) ==
           MessageResult::Yes;
}

bool TPLCMAIN::HandBack(QByteArray* text)
{
    if (!LadderPLCtoolbtnQuit->isEnabled()) {
        beep();   // a close is running
        return false;
    }
    FollowProject();
    TLadderState& s = LadderState();
    const QByteArray diagram = ladBytes(Table, s.ListeVarLocale);
    // The diagram is the task's source: changed, it is a change of the
    // project even where its text is not (a refused generation leaves the
    // task's earlier text), so that a close asks and a save stores it.
    if (!sameDiagram(diagram, keptDiagram_))
        MarkProjectChanged();
    // A command may take the text back twice (a close whose question is
    // answered Yes saves, and the save takes it back again): the user who
    // chose to go on past this very diagram is not asked again.
    if (!goOnDiagram_.isEmpty() && sameDiagram(diagram, goOnDiagram_))
        return true;
    const auto goOn = [&](const QString& why) {
        const bool yes = AskGoOnAnyway(why);
        goOnDiagram_ = yes ? diagram : QByteArray();
        return yes;
    };
    QByteArray generated;
    bool textStarted = false;
    const TGeneResult r =
        TGeneCode::generate(Table, s.ListeVarLocale, LadderSystemBitNames(), &generated, &textStarted);
    if (r.Refuse) {
        ShowErrorPlace(r.Code, r.Row, r.Col, r.Net);
        return goOn(GenerationRefusalText(r, Table, s.ListeVarLocale));
    }
    if (const auto tooLong = TaskTextSizeProblem(generated.size(), ReadString(ladtext::TextTooLong)))
        return goOn(*tooLong);
    if (const auto tooBig = CodeSizeProblem(generated, r))
        return goOn(*tooBig);
    goOnDiagram_.clear();
    if (text)
        *text = generated;
    return true;
}

// The task list holds the project's tasks and their sources: its mark of a
// change is the one the project's close and save read.
void TPLCMAIN::MarkProjectChanged()
{
    if (THostContext* h = host(); h && h->TaskList)
        h->TaskList->Modify = true;
}

bool TPLCMAIN::Store()
{
    FollowProject();
    TLadderState& s = LadderState();
    const QByteArray diagram = ladBytes(Table, s.ListeVarLocale);
    if (!WriteToFile(Zip, s.TaskPath, Table, s.ListeVarLocale))
        return false;
    keptDiagram_ = diagram;
    return true;
}

// The task is where the host says: Save As moves it into the new project's
// folder, and the task list's rename gives it its new name.
void TPLCMAIN::FollowProject()
{
    THostContext* h = host();
    if (!h || h->ProjectFile.isEmpty())
        return;
    TLadderState& s = LadderState();
    const QString name = fileNamePart(h->LadderTaskPath.isEmpty() ? s.TaskPath : h->LadderTaskPath);
    if (Zip.projectFile() == h->ProjectFile && name == fileNamePart(s.TaskPath))
        return;
    s.TaskPath = ProjectFolder(h->ProjectFile) + QLatin1Char('\\') + name;
    h->LadderTaskPath = s.TaskPath;
    Zip = TLadderZip(h->ProjectFile);
}

void TPLCMAIN::ShowErrorPlace(int code, int row, int col, int net)
{
    TLadderState& s = LadderState();
    s.ReseauPrecedent = s.ReseauCourant;
    if (code == genecode::OpenWire || code == genecode::NoName) {
        s.ReseauCourant = networkOfRow(row);
        MiseAJourReseauCourant(Table, s.ReseauPrecedent, s.ReseauCourant);
        FocusCell(col, row);
        ScrollToRow(headerRowOf(s.ReseauCourant));
    } else {
        s.ReseauCourant = net;
        MiseAJourReseauCourant(Table, s.ReseauPrecedent, s.ReseauCourant);
        ScrollToRow(headerRowOf(net));
    }
    LadderPLCDgridplantravail->viewport()->update();
}

void TPLCMAIN::FormClose()
{
    LadderState().LadderOpened = false;
    if (THostContext* h = host())
        h->notify(kNotifyLadderWritten, 0);
    LadderWindowClosed(this);
    closeAccepted_ = true;
    close();
    emit closed();
    deleteLater();
}

void TPLCMAIN::SaveAtExit()
{
    FollowProject();
    WriteToFile(Zip, LadderState().TaskPath, Table, LadderState().ListeVarLocale);
}

// ---------------------------------------------------------------- system bits
TSystemBitNames LadderSystemBitNames()
{
    TSystemBitNames names;
    const IniFile file(resolvePath(programFolder() + QStringLiteral("/Str/KRDLAD.STR")));
    const uint16_t numbers[] = {ladtext::InitBit, ladtext::HalfSecondClock, ladtext::SecondClock};
    for (size_t bit = 0; bit < names.names.size(); ++bit) {
        QStringList& list = names.names[bit];
        const QString current = ReadString(numbers[bit]);
        if (!current.isEmpty())
            list << current;
        for (const auto& [key, value] : file.readSectionValues(QString::number(numbers[bit])))
            if (const QString name = LanguageText(value); !name.isEmpty() && !list.contains(name))
                list << name;
    }
    return names;
}
