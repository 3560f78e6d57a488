#pragma once
// TGraphicDialog: the cam graph window. It draws a cam table (CamCurve.h) as
// the slave's position, speed and acceleration over the master in three
// boxes, with a red cursor at the master of the row selected in the editor,
// and shows under the mouse the master and the box's quantity in the user's
// units. It is shown without a modal loop beside the editor it was opened
// from, which it moves to the top left corner while it is shown; its OK
// button hides it, and the library frees it once its editor hears of that.
#include "data/CamCurve.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TGraphicDialog;
class TVarFormMain;
struct TCamScales;

// One drawing box; its painting and mouse moves are the dialog's.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    TPaintBox(TGraphicDialog& dialog, TCurve curve, QWidget* parent);
    TCurve Curve() const { return curve_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TGraphicDialog& dialog_;
    TCurve curve_;
};

class TGraphicDialog : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicDialog(TVarFormMain& editor);

    // Stores the numbers and takes the table from the editor's grid.
    void SetTable(const TCamScales& scales, double masterSpeed);
    // Moves the cursor (master user units); the boxes are drawn again when it moved.
    void SetCursor(double master);
    const TCamCurve& Curve() const { return curve_; }
    TVarFormMain* EditorForm() const { return editor_.data(); }

    // The factor from counts to the user's units of a box's quantity.
    double Factor(TCurve c) const;
    void PaintBox(TPaintBox& box);
    void BoxMouseMove(const TPaintBox& box, int x, int y);
    void OKBtnClick() { close(); }

    double MasterCursor = 0;
    int SavedLeft = 0;
    int SavedTop = 0;
    double MasterSpeed = 1;
    double MasterScale = 1;
    double MasterResolution = 1;
    double SlaveScale = 1;
    double SlaveResolution = 1;

    QWidget* ScrollBox;
    QPushButton* OKBtn;
    TPaintBox* PositionPaintBox;
    TPaintBox* AccPaintBox;
    TPaintBox* SpeedPaintBox;
    QLineEdit* AccEdit;
    QLineEdit* SpeedEdit;
    QLineEdit* PositionEdit;
    QLineEdit* MasterEdit;
    QLabel* MasterLabel;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

signals:
    // The window was hidden (its OK button or its close box).
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The window's place and the boxes' sizes for the screen and the editor.
    void Layout();
    QLineEdit* EditOf(TCurve c) const;
    void ClearReadouts();

    QPointer<TVarFormMain> editor_;
    TCamCurve curve_;
    bool movedEditor_ = false;
};

// The graph's place on a screen beside an editor that wide: on a screen wider
// than 800 pixels all of it right of the editor (which moves to the top left
// corner), else the screen less 80 pixels from (80, 80).
QRect GraphPlace(const QRect& screen, int editorWidth);

// A value in fixed notation with `decimals` decimals, taken to `precision`
// significant digits (scientific beyond `precision` digits before the point).
QString FormatGraphNumber(double value, int precision, int decimals);
