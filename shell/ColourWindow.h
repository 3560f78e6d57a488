#pragma once
// The colour window: the four text styles of the task editor (normal text,
// keywords, strings, comments), each a text and a background colour chosen in
// a 4 x 4 grid of the sixteen standard colours (left button: text, right
// button: background). It edits the host context's HighLight in place; the
// settings file keeps it when the program closes. Selecting a style only shows
// it; only a pick in the grid changes it.
#include <QMdiSubWindow>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QListWidget;
class TMainForm;
struct TAspect;

// The grid: positions 0 to 15, row by row.
class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent);

    // The colour at a grid position (red in the low byte, then green, blue).
    static uint32_t ColourValue(int position);
    static QColor Colour(int position);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    // Marks the positions shown; announces nothing.
    void ShowPositions(int foreground, int background);
    // The cell at a point of the grid, or -1.
    int PositionAt(QPoint point) const;
    QRect CellRect(int position) const;

signals:
    // The user picked a position: the text colour with the left button, the
    // background with the right.
    void picked(int position, bool background);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int foreground_ = 0;
    int background_ = 0;
};

class TColorForm : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TColorForm(TMainForm& main);

    QListWidget* ListBox() const { return list_; }
    TColorGrid* Grid() const { return grid_; }
    QLineEdit* Sample() const { return sample_; }

    uint8_t ForeGroundIndex = 0;   // the grid positions last taken over
    uint8_t BackGroundIndex = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TAspect* Style(int row) const;
    void ColorListBoxClick();
    void ColorGridChange(int position, bool background);
    void ShowSample(const TAspect& style);

    TMainForm& main_;
    QListWidget* list_;
    TColorGrid* grid_;
    QLineEdit* sample_;
};
