/*
 * An editable table of texts with a fixed title column, made of a Qt model and its view. The model
 * keeps each cell's text beside optional stored bytes, and an edit of the text drops the bytes, so
 * both must keep the same shape. Edits travel from the view through the delegate to setData and
 * SetCell. Cell coordinates are (column, row) with row 0 as the header, while Qt indexes count
 * rows from 0, hence the shifts by one.
 */
#include "data/DataGrid.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimerEvent>

namespace {

// The cell editor's delegate: only text the user typed is committed, so that
// a cell whose editor was opened and left untouched keeps its stored bytes.
class TTypedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A line edit reports itself modified only after user input, not after its text was set by the
    // program. Returning early here keeps SetCell from running, which would discard the cell's
    // stored bytes.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (const auto* edit = qobject_cast<const QLineEdit*>(editor); edit && !edit->isModified())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

int TGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rowTitles_.size());
}

int TGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnTitles_.size());
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Cell(index.column(), index.row() + 1);
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    SetCell(index.column(), index.row() + 1, value.toString());
    return true;
}

// Column 0 holds the row titles and is never editable; setData, edit and keyPressEvent all take
// their decision from these flags.
Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() >= 1 && !readOnly_ ? base | Qt::ItemIsEditable : base;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return Cell(section, 0);
    return section + 1;
}

// Replaces the whole content. The first column title belongs to the row titles, so values[0] fills
// column 1, and a value column is needed for each further title. Columns shorter than the row
// titles are padded with empty texts, so that SetCell can index any row.
void TGridModel::Reset(const QStringList& columnTitles, const TValueColumns& values, const QStringList& rowTitles,
                       const TStoredColumns& stored)
{
    beginResetModel();
    columnTitles_ = columnTitles;
    values_ = values;
    rowTitles_ = rowTitles;
    stored_ = stored;
    stored_.resize(values_.size());
    for (size_t c = 0; c < values_.size(); ++c) {
        QStringList& column = values_[c];
        while (column.size() < rowTitles_.size())
            column << QString();
        stored_[c].resize(size_t(column.size()));   // a cell without stored bytes is read from its text
    }
    endResetModel();
}

// Announces changed texts only, not a changed row count, so the list must be as long as the one it
// replaces. Rows are added and removed through InsertRow and RemoveRow.
void TGridModel::SetRowTitles(const QStringList& titles)
{
    rowTitles_ = titles;
    if (!rowTitles_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rowTitles_.size()) - 1, 0));
}

void TGridModel::SetColumnTitles(const QStringList& titles)
{
    columnTitles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, int(titles.size()) - 1);
}

QString TGridModel::Cell(int column, int row) const
{
    if (column < 0 || column >= columnTitles_.size() || row < 0 || row > rowTitles_.size())
        return {};
    if (row == 0)
        return columnTitles_[column];
    if (column == 0)
        return rowTitles_[row - 1];
    const QStringList& texts = values_[size_t(column - 1)];
    return row - 1 < texts.size() ? texts[row - 1] : QString();
}

bool TGridModel::IsValueCell(int column, int row) const
{
    return column >= 1 && column < columnTitles_.size() && row >= 1 && row <= rowTitles_.size();
}

void TGridModel::SetCell(int column, int row, const QString& text)
{
    if (!IsValueCell(column, row))
        return;
    values_[size_t(column - 1)][row - 1] = text;
    // The old bytes no longer match the new text.
    stored_[size_t(column - 1)][size_t(row - 1)].reset();
    emit dataChanged(index(row - 1, column), index(row - 1, column));
}

void TGridModel::CopyCell(int column, int row, int toColumn, int toRow)
{
    if (!IsValueCell(column, row) || !IsValueCell(toColumn, toRow))
        return;
    // Taken before SetCell, which clears the target's bytes; copying a cell onto itself would
    // otherwise lose them.
    const TStoredCell bytes = stored_[size_t(column - 1)][size_t(row - 1)];
    SetCell(toColumn, toRow, Cell(column, row));
    stored_[size_t(toColumn - 1)][size_t(toRow - 1)] = bytes;
}

// The new row takes the 1-based number given and pushes the rows from there down; the row count
// plus 1 appends. Its values are "0" without stored bytes and its title is empty. Values, stored
// bytes and titles must all change between the begin and end calls, or the view would see columns
// of different lengths.
void TGridModel::InsertRow(int row)
{
    beginInsertRows({}, row - 1, row - 1);
    for (QStringList& column : values_)
        column.insert(row - 1, QStringLiteral("0"));
    for (std::vector<TStoredCell>& column : stored_)
        column.insert(column.begin() + (row - 1), TStoredCell());
    rowTitles_.insert(row - 1, QString());
    endInsertRows();
}

void TGridModel::RemoveRow(int row)
{
    beginRemoveRows({}, row - 1, row - 1);
    for (QStringList& column : values_)
        column.removeAt(row - 1);
    for (std::vector<TStoredCell>& column : stored_)
        column.erase(column.begin() + (row - 1));
    rowTitles_.removeAt(row - 1);
    endRemoveRows();
}

// ---------------------------------------------------------------- the view

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TGridModel(this))
{
    // Neither setModel nor setItemDelegate takes ownership; both objects are deleted with the grid
    // because it is their parent.
    setModel(model_);
    setItemDelegate(new TTypedCellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TStringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

// 1-based, so 0 means that there is no current cell; Col returns 0 both then and for the title
// column.
int TStringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void TStringGrid::Select(int column, int row)
{
    // Row 0 or a position outside the table gives an invalid index, and the selection stays as it
    // is.
    const QModelIndex at = model_->index(row - 1, column);
    if (!at.isValid())
        return;
    setCurrentIndex(at);
    scrollTo(at);
}

// Ends an open edit as if the user had left the cell, so that the model holds the typed text. The
// delegate still decides, so an untouched editor writes nothing.
void TStringGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // A closed editor may remain a hidden child until Qt deletes it, so only the visible one
    // counts.
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
}

// A click on the selected cell does not open the editor at once but starts a timer of one
// double-click interval. Any other trigger, such as a double click or a key, stops that timer and
// goes to Qt directly, so the editor is not opened a second time.
bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == SelectedClicked) {
        if (!(editTriggers() & SelectedClicked) || state() == EditingState || !index.isValid() ||
            !(model_->flags(index) & Qt::ItemIsEditable))
            return false;
        clicked_ = index;
        clickEdit_.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    clickEdit_.stop();
    return QTableView::edit(index, trigger, event);
}

void TStringGrid::timerEvent(QTimerEvent* event)
{
    // The base view runs timers of its own, which must still reach it.
    if (event->timerId() != clickEdit_.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    clickEdit_.stop();
    // The current cell may have moved or an editor may have opened while the timer ran; then the
    // click is dropped. AllEditTriggers makes Qt open the editor whatever triggers are set.
    if (clicked_.isValid() && clicked_ == currentIndex() && state() != EditingState)
        QTableView::edit(clicked_, AllEditTriggers, nullptr);
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Arrows, Enter and similar keys carry no printable text and go straight to the base class.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        if (!(model_->flags(currentIndex()) & Qt::ItemIsEditable)) {
            beep();   // the row titles are not typed over
            return;
        }
        // Sent before the base class handles the key, thus before the editor opens.
        emit characterTyped();
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    // A right click bypasses the base class, so it cannot start an edit. The cell becomes current
    // before the signal, so that a receiver can ask Col and Row; the title column and empty space
    // give no menu.
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid() || at.column() < 1)
        return;
    setCurrentIndex(at);
    emit menuRequested(event->globalPosition().toPoint());
}
