#pragma once
// The editor window's grid: a string grid whose cells are the only copy of
// the values while the window is open, each cell its text and, until it is
// written, the bytes it was loaded from (DataValues.h). Column 0 holds the row
// titles, the header row the column titles; rows count from 1 as the values
// do (row 0 is the header). Typing in the title column (or in a read-only
// grid) is refused with a beep; the right button announces the cell under the
// mouse, so that the window can open its menu there.
//
// Guarantees: a cell is written when the user commits text typed into it
// (even the text it showed), or when the program sets it; a cell's editor
// opened and left without a key typed writes nothing. A written cell has no
// stored bytes, but one copied from a cell that has them.
#include "data/DataValues.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QTableView>

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The whole grid: column titles (column 0 first), value columns, row
    // titles, and the stored bytes of the value cells (none: every cell is
    // read from its text).
    void Reset(const QStringList& columnTitles, const TValueColumns& values, const QStringList& rowTitles,
               const TStoredColumns& stored = {});
    const TValueColumns& Values() const { return values_; }
    const TStoredColumns& Stored() const { return stored_; }
    void SetRowTitles(const QStringList& titles);
    // Value cells that cannot be typed in (a string array's).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void SetColumnTitles(const QStringList& titles);

    // Cell (column, row), row 0 being the titles; empty outside the grid.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // Value cell (toColumn, toRow) := value cell (column, row), text and stored bytes.
    void CopyCell(int column, int row, int toColumn, int toRow);

    // A row of "0" before row `row` (1 to rows + 1); the row at `row` out.
    void InsertRow(int row);
    void RemoveRow(int row);

private:
    QStringList columnTitles_;
    bool IsValueCell(int column, int row) const;

    TValueColumns values_;
    TStoredColumns stored_;   // as values_
    QStringList rowTitles_;
    bool readOnly_ = false;
};

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent);
    TGridModel* Model() const { return model_; }

    // The selected cell (column, row from 1); (0, 0) when none.
    int Col() const;
    int Row() const;
    // Selects the cell and shows it.
    void Select(int column, int row);
    // Puts what an open cell editor holds into its cell and closes the
    // editor, as leaving the cell would: what the user typed is the cell's
    // before the window closes or hands its values back.
    void CommitEdit();

signals:
    // A character typed in a value cell, before it reaches the cell.
    void characterTyped();
    // The right button over the value cell (column, row) at that global position.
    void menuRequested(const QPoint& globalPos);

protected:
    // A click on the cell already selected opens its editor only after the
    // double-click interval (a double click may follow), by the grid's own
    // timer: any other way of editing (the first key typed, a double click,
    // another cell made current) stops it, so that keys typed at once open
    // the editor with them and no later editor opens over what they typed.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TGridModel* model_;
    QBasicTimer clickEdit_;
    QPersistentModelIndex clicked_;
};
