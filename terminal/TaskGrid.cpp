/*
 * Draws the terminal's tasks from the shared task table and sends run, continue, suspend and halt
 * requests for the selected one. Refresh writes new states into the table and calls ShowTable,
 * which fills the cells from the table alone. The four menu commands meet in TaskCommand, which
 * reads the selection and sends one request. The table and the requester are held by reference, so
 * both must outlive the grid.
 */
#include "terminal/TaskGrid.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "terminal/TermPictures.h"
#include "terminal/TermTexts.h"
#include "platform/NumberFormat.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <QMenu>

namespace {
using M = tMessagePC;
} // namespace

TTermTaskGrid::TTermTaskGrid(TTermTaskTable& table, TTermRequester& requester, bool withTrace, QWidget* parent)
    : QTableWidget(kTaskRows, withTrace ? 4 : 2, parent), table_(table), requester_(requester), withTrace_(withTrace)
{
    setObjectName(QStringLiteral("TermDrawGridTask"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(true);
    setHorizontalHeaderLabels({ReadString(termtext::GridName), ReadString(termtext::GridState),
                               ReadString(termtext::GridLine), ReadString(termtext::GridLoad)});
    // The fixed columns keep their narrow widths unless a heading needs more:
    // a heading is read whole in every language. The names column takes the
    // rest of the width, but never less than its heading and a name of
    // kShownNameLength characters (FitNameColumn).
    for (int c = 0; c < columnCount(); ++c) {
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        if (c > 0)
            setColumnWidth(c, std::max(c == 1 ? 30 : 40, horizontalHeader()->sectionSizeHint(c)));
    }
    // This comes after the loop because the names column is fitted to the width the fixed columns
    // leave.
    FitNameColumn();
    setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    for (int s = 0; s < 3; ++s)
        states_[size_t(s)] = QIcon(TermPicture(TaskStatePicture(s)));

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("TermPopupMenuTask"));
    // The names, the texts, items_ and the connections below share one order by position, so a new
    // or moved entry must change in all of them.
    const char* names[] = {"TermMenuItemRun", "TermMenuItemContinue", "TermMenuItemSuspend", "TermMenuItemHalt"};
    const char* texts[] = {"Run", "Continue", "Suspend", "Halt"};
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i] = menu_->addAction(QString::fromLatin1(texts[i]));
        items_[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    connect(items_[0], &QAction::triggered, this, [this] { TermMenuItemRunClick(); });
    connect(items_[1], &QAction::triggered, this, [this] { TermMenuItemContinueClick(); });
    connect(items_[2], &QAction::triggered, this, [this] { TermMenuItemSuspendClick(); });
    connect(items_[3], &QAction::triggered, this, [this] { TermMenuItemHaltClick(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands act on the selected row, so a right-click first selects the row under the
    // pointer. Below the last row the earlier selection stays, and the menu acts on that.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (const QModelIndex index = indexAt(at); index.isValid())
            selectRow(index.row());
        menu_->popup(viewport()->mapToGlobal(at));
    });
    ShowTable();
}

int TTermTaskGrid::NameColumnNeed() const
{
    // The text of a cell stands within the style's margins on either side,
    // and the grid line takes one pixel.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    // W is among the widest letters, so a usual name of eight letters fits the width measured
    // here.
    const int name = fontMetrics().horizontalAdvance(QString(kShownNameLength, QLatin1Char('W'))) + margins;
    return std::max(name, horizontalHeader()->sectionSizeHint(0));
}

int TTermTaskGrid::OtherColumnsWidth() const
{
    int width = 0;
    for (int c = 1; c < columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

int TTermTaskGrid::NeededWidth() const
{
    return NameColumnNeed() + OtherColumnsWidth() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void TTermTaskGrid::FitNameColumn()
{
    // With 110 pixels in the other columns and a need of 90, a viewport of 300 gives the names
    // 190; one of 150 would leave 40, so they get 90 and the grid scrolls sideways.
    setColumnWidth(0, std::max(NameColumnNeed(), viewport()->width() - OtherColumnsWidth()));
}

void TTermTaskGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    FitNameColumn();
}

void TTermTaskGrid::ShowTable()
{
    ++repaints_;
    for (int r = 0; r < kTaskRows; ++r) {
        const TTermTask& task = table_.Tasks[size_t(r)];
        const bool shown = !task.Name.isEmpty();
        // An item is created the first time its cell is filled and reused afterwards, so a redraw
        // changes just its text and icon.
        auto cell = [&](int column, const QString& text) {
            QTableWidgetItem* item = this->item(r, column);
            if (!item)
                setItem(r, column, item = new QTableWidgetItem);
            item->setText(text);
            return item;
        };
        cell(0, shown ? task.Name : QString());
        // A status above 2 shows the last of the three pictures instead of reading past the array.
        cell(1, QString())->setIcon(shown ? states_[std::min<size_t>(size_t(task.Status), 2)] : QIcon());
        if (withTrace_) {
            cell(2, shown ? QString::number(task.Trace) : QString());
            cell(3, shown ? formatFixed(task.Charge / 10.0, 1) : QString());
        }
    }
}

bool TTermTaskGrid::Refresh(const std::array<TTaskStatus, kProgramStatusEntries>& states)
{
    bool runs = false;
    bool changed = false;
    const int count = table_.TaskCount();
    for (int d = table_.FirstTaskNumber; d <= table_.LastTaskNumber; ++d) {
        const TTaskStatus& s = states[size_t(d)];
        // The first load entry is LastTaskNumber + 3. With tasks 1 to 3 the count is 3 and task 1
        // reads entry 6; with an event task as well the count is 4 and task 0 reads entry 6. An
        // entry past the mailbox counts as load 0.
        const int loadEntry = count + 2 + d;
        const uint16_t load = loadEntry < kProgramStatusEntries ? states[size_t(loadEntry)].Charge() : 0;
        TTermTask& task = table_.Tasks[size_t(d)];
        runs = runs || s.Status != TStatus::Halted;
        changed = changed || task.Status != s.Status || task.Trace != s.Trace || task.Charge != load;
        task.Status = s.Status;
        task.Trace = s.Trace;
        task.Charge = load;
    }
    if (changed)
        ShowTable();
    return runs;
}

int TTermTaskGrid::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    return ranges.isEmpty() ? 0 : ranges.first().topRow() + 1;
}

void TTermTaskGrid::SelectRow(int row) { selectRow(row - 1); }

bool TTermTaskGrid::TaskCommand(tMessagePC code, const TTermMessageKey& key)
{
    const int row = SelectedRow();
    // Row 1 is task 0, so the table index and the number sent are both the row less one: row 3
    // sends task 2. A row without a name sends nothing.
    if (row < 1 || row > kTermTasks || table_.Tasks[size_t(row - 1)].Name.isEmpty())
        return false;
    // The actions stay disabled during the exchange and come back whatever its result, so no path
    // may return between the two loops.
    for (QAction* a : items_)
        a->setEnabled(false);
    tInfoDuPC q = TermRequest(code, 4);
    q.numTask = uint8_t(row - 1);
    tInfoVersPC reply;
    const uint8_t result = requester_.Send(q, reply, key);
    if (result != 0)
        beep();
    for (QAction* a : items_)
        a->setEnabled(true);
    return result == 0;
}

bool TTermTaskGrid::TermMenuItemRunClick() { return TaskCommand(M::msgstart, termkeys::Start); }
bool TTermTaskGrid::TermMenuItemContinueClick() { return TaskCommand(M::msgResume, termkeys::Resume); }
bool TTermTaskGrid::TermMenuItemSuspendClick() { return TaskCommand(M::msgstop, termkeys::Stop); }
bool TTermTaskGrid::TermMenuItemHaltClick() { return TaskCommand(M::msgkill, termkeys::Kill); }
