#pragma once
// TMenuVesk640: the designer of one screen of the graphic operator terminal
// (240 x 128 pixels). The user places texts, horizontal and vertical lines
// and rectangles (at most 50) on a simulated display; Write inserts the
// statements that draw the screen at the caret of the editor's memo, Read
// turns such statements selected in the memo back into objects. The screen
// exists only as those statements: the list starts empty at every opening.
//
// Every change of a control of the selected object's page changes the
// object at once; the move and size buttons repeat while held down (after
// one second, then every 100 ms for a text and 50 ms for a line or a
// rectangle).
#include "editor/ScreenDesign.h"
#include "editor/ScreenDesigner.h"
#include <QPointer>
#include <QWidget>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class TScreenPaintBox;

// A titled group of radio buttons read and set by item index.
class TRadioGroup;

class TMenuVesk640 : public TScreenDesigner {
    Q_OBJECT
public:
    explicit TMenuVesk640(QPlainTextEdit* memo, QWidget* parent = nullptr);

    const TListeObjet& ListeObjet() const { return ListeObjet_; }
    int Fond() const;
    int Selected() const;   // -1: none

    void ReadBitBtnClick();
    void WriteBtnClick();
    void ClearBitBtnClick();
    void InsertBitBtnClick();
    void SupprimerBitBtnClick();
    void ObjetListBoxClick();
    void PaintBoxMouseDown();
    // Moves the object at from to to (the drop of a drag in the list).
    void ObjetListBoxDragDrop(int from, int to);
    void ListeCopier();
    void ListeAjouter();
    void ListeInserer();
    void ListeRemplacer();
    void ListePopupMenuPopup();
    // One step of a move or size button.
    void StepClick(TStep step);

    bool ObjetCopie = false;
    TObjet CurrentObjet;
    int IncrementPos = 1, IncrementDim = 1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDisplay(QLayout* into);
    QWidget* BuildButtons();
    QWidget* BuildList();
    QWidget* BuildTools();
    QWidget* BuildJoystick();
    QToolButton* StepButton(QWidget* parent, const char* name, const QString& caption, TStep step);

    // The page of a model from an object and an object from the pressed
    // model's page.
    void WriteObjetToScreen(const TObjet& objet);
    TObjet ReadObjetFromScreen() const;
    void ResetPages();
    void ControlChanged();
    void SelectRow(int row);
    void ShowGroups(bool on);
    void WriteListe();
    void Refresh();
    TModele PressedModel() const;

    QPointer<QPlainTextEdit> memo_;
    TListeObjet ListeObjet_;
    bool loading_ = false;

    TScreenPaintBox* paintBox_ = nullptr;
    TRadioGroup* fond_ = nullptr;
    QListWidget* list_ = nullptr;
    QMenu* popup_ = nullptr;
    QGroupBox* group_ = nullptr;
    QGroupBox* positionGroup_ = nullptr;
    QGroupBox* dimensionGroup_ = nullptr;
    QButtonGroup* models_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QSpinBox* police_ = nullptr;
    QSpinBox* ligne_ = nullptr;
    QSpinBox* colonne_ = nullptr;
    QLineEdit* texte_ = nullptr;
    std::array<QSpinBox*, 3> ligneH_{};   // X1, X2, Y
    std::array<QSpinBox*, 3> ligneV_{};   // X, Y1, Y2
    std::array<QSpinBox*, 4> rect_{};     // X1, Y1, X2, Y2
    TRadioGroup* ligneHCouleur_ = nullptr;
    TRadioGroup* ligneVCouleur_ = nullptr;
    TRadioGroup* cadre_ = nullptr;
    TRadioGroup* remplissage_ = nullptr;
    QToolButton* x5Pos_ = nullptr;
    QToolButton* x5Dim_ = nullptr;
    QTimer* joystick_ = nullptr;
    TStep joystickStep_ = TStep::Up;
};
