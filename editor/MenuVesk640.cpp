/*
 * Builds and runs the window in which a screen's objects (texts, lines, rectangles) are laid out.
 * ListeObjet_ holds the objects; the list box, the simulated display and the tool pages show them
 * and the selected row. A change in a control goes through ControlChanged, which reads the pages
 * into the selected object and redraws; a change of selection goes the other way, through
 * WriteObjetToScreen. The two would set each other off, so loading_ is raised while the program
 * itself fills controls. Code that adds an object calls WriteListe before SelectRow, since a row
 * can be selected only once the list box has it.
 */
#include "editor/MenuVesk640.h"
#include "editor/EditorPictures.h"
#include "editor/EditorTexts.h"
#include "editor/InstructionDialogs.h"
#include "editor/ScreenPainter.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include <QButtonGroup>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- small controls

class TRadioGroup : public QGroupBox {
public:
    // The buttons get the ids 0, 1, 2 in the order of items, so an index is a place in that list.
    // The starting index is set before a caller can connect to Buttons(), so building a group
    // reports no change.
    TRadioGroup(QWidget* parent, const char* name, int title, std::initializer_list<int> items, int index)
        : QGroupBox(parent), buttons_(new QButtonGroup(this))
    {
        setObjectName(QLatin1String(name));
        setTag(this, title);
        auto* column = new QVBoxLayout(this);
        int i = 0;
        for (int text : items) {
            auto* b = new QRadioButton(this);
            b->setObjectName(QStringLiteral("%1Item%2").arg(QLatin1String(name)).arg(i));
            setTag(b, text);
            buttons_->addButton(b, i++);
            column->addWidget(b);
        }
        SetItemIndex(index);
    }
    // Gives -1 when no button is checked.
    int ItemIndex() const { return buttons_->checkedId(); }
    // An index without a button leaves the choice as it stands. A change of choice sends idToggled
    // twice, off for the old button and on for the new one, which is why the handlers connected to
    // it act on the "on" half.
    void SetItemIndex(int i)
    {
        if (QAbstractButton* b = buttons_->button(i))
            b->setChecked(true);
    }
    QButtonGroup* Buttons() const { return buttons_; }

private:
    QButtonGroup* buttons_;
};

// The simulated display: it draws the designer's list and tells of presses.
class TScreenPaintBox : public QWidget {
public:
    TScreenPaintBox(QWidget* parent, const TMenuVesk640& menu) : QWidget(parent), menu_(menu)
    {
        setObjectName(QStringLiteral("PaintBox"));
        setFixedSize(kScreenWidth, kScreenHeight);
    }
    std::function<void()> pressed;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintScreen640(p, menu_.ListeObjet(), menu_.Fond(), menu_.Selected());
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (pressed)
            pressed();
    }

private:
    // A reference, not a snapshot: a paint asks the designer for its present objects, background
    // and selection, so a plain update() is enough after a change.
    const TMenuVesk640& menu_;
};

namespace {

// A number field called by the language text `label`, or by `caption`
// where its label has no text.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value, int label, const char* caption = "")
{
    const QString fieldName = label > 0 ? ReadString(uint16_t(label)) : QString::fromUtf8(caption);
    auto* s = new TRangeSpinBox(parent, low, high, fieldName, ReadString(kTextNumberNotTaken));
    s->setObjectName(QLatin1String(name));
    // Set before BuildTools connects valueChanged, so a starting value does not reach
    // ControlChanged.
    s->setValue(value);
    return s;
}

template <class T>
T* Tagged(T* w, const char* name, int text)
{
    w->setObjectName(QLatin1String(name));
    setTag(w, text);
    return w;
}

// A row "caption spin" of a tool page.
void AddRow(QGridLayout* grid, int row, QWidget* label, QWidget* control)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

// Milliseconds: the wait before a held step button repeats, then the pace for a text and for the
// other models. A text whose button is held for 1250 ms steps at about 1000, 1100 and 1200, and
// once more for the click on release.
constexpr int kRepeatDelay = 1000, kRepeatText = 100, kRepeatShape = 50;

QString ListText(const TObjet& o)
{
    switch (o.Modele) {
    case TModele::ModeleTexte: return QLatin1Char('"') + o.Texte.Chaine + QLatin1Char('"');
    case TModele::ModeleLigneH: return QStringLiteral("Ligne horizontale");
    case TModele::ModeleLigneV: return QStringLiteral("Ligne verticale");
    case TModele::ModeleRectangle: return QStringLiteral("Rectangle");
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- building

TMenuVesk640::TMenuVesk640(QPlainTextEdit* memo, QWidget* parent)
    : TScreenDesigner(parent, Qt::Tool), memo_(memo)
{
    setObjectName(QStringLiteral("MenuVesk640"));
    setWindowTitle(QStringLiteral("Menu"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    // The display paints from list_, which BuildList makes later; that works because no paint
    // event comes before the constructor has returned.
    BuildDisplay(left);
    left->addWidget(BuildButtons());
    left->addWidget(BuildList(), 1);
    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addWidget(BuildTools());
    right->addWidget(BuildJoystick());
    right->addStretch();
    // Hides the tool and step groups until there is a selection. It uses the groups made by
    // BuildTools and BuildJoystick, so it has to come after both.
    ShowGroups(false);
}

void TMenuVesk640::BuildDisplay(QLayout* into)
{
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel"));
    // The picture is 40 pixels larger than the screen both ways, so the paint box placed at 20, 20
    // leaves a frame of 20 pixels on each side.
    panel->setPixmap(EditorPicture(QStringLiteral("VESK640")).pixmap(QSize(kScreenWidth + 40, kScreenHeight + 40)));
    panel->setFixedSize(kScreenWidth + 40, kScreenHeight + 40);
    paintBox_ = new TScreenPaintBox(panel, *this);
    paintBox_->move(20, 20);
    paintBox_->pressed = [this] { PaintBoxMouseDown(); };
    into->addWidget(panel);
    fond_ = new TRadioGroup(this, "FondRadioGroup", 81, {82, 83}, 0);
    // The background is not part of an object: Fond() reads it from this group when the display is
    // painted or the lines are written, so a change needs the redraw that ControlChanged ends
    // with.
    connect(fond_->Buttons(), &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ControlChanged();
    });
    into->addWidget(fond_);
}

QWidget* TMenuVesk640::BuildButtons()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        int text;
        void (TMenuVesk640::*action)();
    } buttons[] = {{"ReadBitBtn", 48, &TMenuVesk640::ReadBitBtnClick},
                   {"WriteBtn", 49, &TMenuVesk640::WriteBtnClick},
                   {"ClearBitBtn", 50, &TMenuVesk640::ClearBitBtnClick},
                   {"InsertBitBtn", 95, &TMenuVesk640::InsertBitBtnClick},
                   {"SupprimerBitBtn", 96, &TMenuVesk640::SupprimerBitBtnClick}};
    for (const auto& b : buttons) {
        auto* button = Tagged(new QPushButton(box), b.name, b.text);
        connect(button, &QPushButton::clicked, this, b.action);
        row->addWidget(button);
    }
    return box;
}

QWidget* TMenuVesk640::BuildList()
{
    auto* box = Tagged(new QGroupBox(this), "ListeGroupBox", 94);
    auto* column = new QVBoxLayout(box);
    list_ = new QListWidget(box);
    list_->setObjectName(QStringLiteral("ObjetListBox"));
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setDefaultDropAction(Qt::MoveAction);
    // Drags are delivered to the viewport, not to the list itself. The filter installed last runs
    // first, so eventFilter sees them before the view's own handling.
    list_->viewport()->installEventFilter(this);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list_);
    // itemClicked covers a click on the row that is already current, for which currentRowChanged
    // stays silent; currentRowChanged covers moves made with the keyboard.
    connect(list_, &QListWidget::itemClicked, this, &TMenuVesk640::ObjetListBoxClick);
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        // WriteListe and SelectRow change the current row themselves; reacting to that would load
        // a page in the middle of a rebuild.
        if (!loading_)
            ObjetListBoxClick();
    });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ListePopupMenu"));
    // ListePopupMenuPopup looks the entries up by these names and passes over one it does not
    // find: a name changed here alone would leave its entry enabled whatever the selection.
    const struct {
        const char* name;
        int text;
        void (TMenuVesk640::*action)();
    } items[] = {{"ListeCopier", kTextListeCopier, &TMenuVesk640::ListeCopier},
                 {"ListeAjouter", kTextListeAjouter, &TMenuVesk640::ListeAjouter},
                 {"ListeInserer", kTextListeInserer, &TMenuVesk640::ListeInserer},
                 {"ListeRemplacer", kTextListeRemplacer, &TMenuVesk640::ListeRemplacer},
                 {"ListeSupprimer", kTextListeSupprimer, &TMenuVesk640::SupprimerBitBtnClick}};
    for (const auto& item : items) {
        QAction* a = popup_->addAction(ReadString(uint16_t(item.text)));
        ui::named(a, item.name, item.text);   // translated again with the window
        connect(a, &QAction::triggered, this, item.action);
    }
    connect(popup_, &QMenu::aboutToShow, this, &TMenuVesk640::ListePopupMenuPopup);
    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(list_->viewport()->mapToGlobal(at)); });
    return box;
}

QWidget* TMenuVesk640::BuildTools()
{
    group_ = Tagged(new QGroupBox(this), "GroupBox", 97);
    auto* column = new QVBoxLayout(group_);
    auto* modelRow = new QHBoxLayout;
    column->addLayout(modelRow);
    // A button's id, its page's index in notebook_ and the value of its TModele are one number,
    // cast back and forth by PressedModel and WriteObjetToScreen. The pages below must therefore
    // be added in the order text, horizontal line, vertical line, rectangle.
    models_ = new QButtonGroup(this);
    const char* names[] = {"TexteSpeedButton", "LigneHSpeedButton", "LigneVSpeedButton", "RectangleSpeedButton"};
    const char* captions[] = {"T", "—", "|", "□"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(group_);
        b->setObjectName(QLatin1String(names[i]));
        b->setText(QString::fromUtf8(captions[i]));
        b->setCheckable(true);
        models_->addButton(b, i);
        modelRow->addWidget(b);
    }
    models_->button(0)->setChecked(true);
    notebook_ = new QStackedWidget(group_);
    notebook_->setObjectName(QStringLiteral("ToolsNotebook"));
    column->addWidget(notebook_);
    // With a row selected, pressing another button turns that object into the other kind, as
    // ControlChanged stores it again with the new Modele. The button going off is ignored, or one
    // press would be handled twice.
    connect(models_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        notebook_->setCurrentIndex(id);
        ControlChanged();
    });

    auto page = [this]() {
        auto* w = new QWidget(notebook_);
        notebook_->addWidget(w);
        return std::pair{w, new QGridLayout(w)};
    };
    auto label = [](QWidget* parent, const char* name, int text, const char* fixed = nullptr) {
        auto* l = new QLabel(fixed ? QLatin1String(fixed) : QString(), parent);
        l->setObjectName(QLatin1String(name));
        if (text > 0)
            setTag(l, text);
        return l;
    };
    auto [texte, tg] = page();
    police_ = Spin(texte, "PoliceSpinEdit", 1, 8, 1, 98);
    ligne_ = Spin(texte, "LigneSpinEdit", 1, 16, 1, 99);
    colonne_ = Spin(texte, "ColonneSpinEdit", 1, 40, 1, 100);
    texte_ = new QLineEdit(QStringLiteral("Texte"), texte);
    texte_->setObjectName(QStringLiteral("TexteEdit"));
    // The text is written between double quotes, so a quote inside it would end it early.
    RefuseOutsideLiteral(texte_, kTextCapacity);
    AddRow(tg, 0, label(texte, "PoliceLabel", 98), police_);
    AddRow(tg, 1, label(texte, "LigneLabel", 99), ligne_);
    AddRow(tg, 2, label(texte, "ColonneLabel", 100), colonne_);
    AddRow(tg, 3, label(texte, "TexteLabel", 65), texte_);

    auto [lh, hg] = page();
    // The order X1, X2, Y is relied on by index in WriteObjetToScreen and ReadObjetFromScreen. The
    // vertical line keeps X, Y1, Y2 and the rectangle X1, Y1, X2, Y2, so the arrays cannot be
    // filled alike.
    ligneH_ = {Spin(lh, "LigneHX1SpinEdit", 1, kScreenWidth, 10, 0, "X1"),
               Spin(lh, "LigneHX2SpinEdit", 1, kScreenWidth, 230, 0, "X2"),
               Spin(lh, "LigneHYSpinEdit", 1, kScreenHeight, 64, 0, "Y")};
    AddRow(hg, 0, label(lh, "LigneHX1Label", 0, "X1"), ligneH_[0]);
    AddRow(hg, 1, label(lh, "LigneHX2Label", 0, "X2"), ligneH_[1]);
    AddRow(hg, 2, label(lh, "LigneHYLabel", 0, "Y"), ligneH_[2]);
    ligneHCouleur_ = new TRadioGroup(lh, "LigneHCouleurRadioGroup", 84, {85, 86}, 1);
    hg->addWidget(ligneHCouleur_, 3, 0, 1, 2);

    auto [lv, vg] = page();
    ligneV_ = {Spin(lv, "LigneVXSpinEdit", 1, kScreenWidth, 120, 0, "X"),
               Spin(lv, "LigneVY1SpinEdit", 1, kScreenHeight, 10, 0, "Y1"),
               Spin(lv, "LigneVY2SpinEdit", 1, kScreenHeight, 118, 0, "Y2")};
    AddRow(vg, 0, label(lv, "LigneVXLabel", 0, "X"), ligneV_[0]);
    AddRow(vg, 1, label(lv, "LigneVY1Label", 0, "Y1"), ligneV_[1]);
    AddRow(vg, 2, label(lv, "LigneVY2Label", 0, "Y2"), ligneV_[2]);
    ligneVCouleur_ = new TRadioGroup(lv, "LigneVCouleurRadioGroup", 84, {85, 86}, 1);
    vg->addWidget(ligneVCouleur_, 3, 0, 1, 2);

    auto [re, rg] = page();
    rect_ = {Spin(re, "RectangleX1SpinEdit", 1, kScreenWidth, 110, 0, "X1"),
             Spin(re, "RectangleY1SpinEdit", 1, kScreenHeight, 54, 0, "Y1"),
             Spin(re, "RectangleX2SpinEdit", 1, kScreenWidth, 130, 0, "X2"),
             Spin(re, "RectangleY2SpinEdit", 1, kScreenHeight, 74, 0, "Y2")};
    const char* rectLabels[] = {"X1", "Y1", "X2", "Y2"};
    for (int i = 0; i < 4; ++i)
        AddRow(rg, i, label(re, "RectangleLabel", 0, rectLabels[i]), rect_[size_t(i)]);
    cadre_ = new TRadioGroup(re, "CadreRadioGroup", 91, {92, 93}, 1);
    remplissage_ = new TRadioGroup(re, "RemplissageRadioGroup", 87, {88, 89, 90}, 2);
    rg->addWidget(cadre_, 4, 0, 1, 2);
    rg->addWidget(remplissage_, 5, 0, 1, 2);

    // Connected once the fields have their starting values. The search covers the whole window as
    // built so far: a number field added by a later Build method would not be wired.
    for (QSpinBox* s : findChildren<QSpinBox*>())
        connect(s, &QSpinBox::valueChanged, this, &TMenuVesk640::ControlChanged);
    connect(texte_, &QLineEdit::textChanged, this, &TMenuVesk640::ControlChanged);
    for (TRadioGroup* g : {ligneHCouleur_, ligneVCouleur_, cadre_, remplissage_})
        connect(g->Buttons(), &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on)
                ControlChanged();
        });
    return group_;
}

// A short press gives one step, from clicked; a held one repeats from the timer as well. The step
// buttons share one timer, so the step to repeat is kept in joystickStep_.
QToolButton* TMenuVesk640::StepButton(QWidget* parent, const char* name, const QString& caption, TStep step)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    connect(b, &QToolButton::pressed, this, [this, step] {
        joystickStep_ = step;
        // Sets the interval back to the long wait, which StepClick shortens during a repeat.
        joystick_->start(kRepeatDelay);
    });
    // Qt sends released before clicked, so the timer is already stopped when the click makes its
    // step.
    connect(b, &QToolButton::released, this, [this] { joystick_->stop(); });
    connect(b, &QToolButton::clicked, this, [this, step] { StepClick(step); });
    return b;
}

QWidget* TMenuVesk640::BuildJoystick()
{
    joystick_ = new QTimer(this);
    joystick_->setObjectName(QStringLiteral("JoystickTimer"));
    connect(joystick_, &QTimer::timeout, this, [this] { StepClick(joystickStep_); });
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The two pads differ in names, steps and the members they fill; with those members given as
    // pointers, one loop builds both.
    const struct {
        const char* group;
        QGroupBox** into;
        const char* names[4];
        const char* captions[4];
        TStep steps[4];
        const char* x5;
        QToolButton** x5Button;
        int* increment;
    } pads[] = {
        {"PositionGroupBox", &positionGroup_, {"UpSpeedButton", "DownSpeedButton", "LeftSpeedButton", "RightSpeedButton"},
         {"↑", "↓", "←", "→"}, {TStep::Up, TStep::Down, TStep::Left, TStep::Right}, "x5SpeedButton1", &x5Pos_, &IncrementPos},
        {"DimensionGroupBox", &dimensionGroup_,
         {"HeightUpSpeedButton", "HeightDownSpeedButton", "WidthLeftSpeedButton", "WidthRightSpeedButton"},
         {"⇡", "⇣", "⇠", "⇢"}, {TStep::HeightUp, TStep::HeightDown, TStep::WidthLeft, TStep::WidthRight},
         "x5SpeedButton2", &x5Dim_, &IncrementDim},
    };
    for (const auto& pad : pads) {
        auto* group = new QGroupBox(box);
        group->setObjectName(QLatin1String(pad.group));
        *pad.into = group;
        auto* grid = new QGridLayout(group);
        const QPoint places[4] = {{1, 0}, {1, 2}, {0, 1}, {2, 1}};   // column, row of up, down, left, right
        for (int i = 0; i < 4; ++i)
            grid->addWidget(StepButton(group, pad.names[i], QString::fromUtf8(pad.captions[i]), pad.steps[i]),
                            places[i].y(), places[i].x());
        auto* x5 = new QToolButton(group);
        x5->setObjectName(QLatin1String(pad.x5));
        x5->setText(QStringLiteral("x1"));
        *pad.x5Button = x5;
        int* increment = pad.increment;
        connect(x5, &QToolButton::clicked, this, [x5, increment] {
            // The caption itself holds the state: while it reads x1 the next click shows x5 and
            // sets the increment to 5, and the click after that goes back to 1. The increment is a
            // member of the window reached by pointer, so StepClick uses the new value at the next
            // step.
            const bool toFive = x5->text() == QLatin1String("x1");
            x5->setText(toFive ? QStringLiteral("x5") : QStringLiteral("x1"));
            *increment = toFive ? 5 : 1;
        });
        grid->addWidget(x5, 1, 1);
        row->addWidget(group);
    }
    return box;
}

void TMenuVesk640::showEvent(QShowEvent* event)
{
    SetLanguageTree(this);
    Refresh();
    TScreenDesigner::showEvent(event);
}

// ---------------------------------------------------------------- state

int TMenuVesk640::Fond() const { return fond_->ItemIndex() == 1 ? 1 : 0; }
// A row counts when it is current, highlighted and backed by an object. It is compared with
// ListeObjet_ because the list box lags behind between a removal and the next WriteListe: with the
// last of three rows current and its object gone, row 2 fails the test 2 < 2 and gives -1.
int TMenuVesk640::Selected() const
{
    const int row = list_->currentRow();
    return row >= 0 && row < ListeObjet_.Nombre() && list_->currentItem() && list_->currentItem()->isSelected() ? row : -1;
}
// checkedId is -1 when no button is pressed; that is read as the first model, the text.
TModele TMenuVesk640::PressedModel() const { return TModele(std::max(0, models_->checkedId())); }

void TMenuVesk640::ShowGroups(bool on)
{
    for (QGroupBox* g : {group_, positionGroup_, dimensionGroup_})
        g->setVisible(on);
}

// Clearing the box loses the selection, so the row is noted first and selected again afterwards.
// It is the row number that is kept, not the object: after an insertion, a removal or a move the
// caller selects the row it wants.
void TMenuVesk640::WriteListe()
{
    // The former value is put back at the end, not false: SelectRow is called in here and raises
    // the flag too, and on its return the flag must still be up for the rest of this method.
    const bool was = loading_;
    loading_ = true;
    const int selected = Selected();
    list_->clear();
    for (const TObjet& o : ListeObjet_.ObjetTab)
        list_->addItem(ListText(o));
    if (selected >= 0 && selected < list_->count())
        SelectRow(selected);
    loading_ = was;
}

// Silent, as loading_ stops the list's signal from loading a page. A caller that wants the object
// in the fields calls ObjetListBoxClick or WriteObjetToScreen itself.
void TMenuVesk640::SelectRow(int row)
{
    const bool was = loading_;
    loading_ = true;
    list_->setCurrentRow(row);
    if (row < 0)
        list_->clearSelection();
    loading_ = was;
}

void TMenuVesk640::Refresh()
{
    WriteListe();
    // update() queues a paint instead of painting, so several calls within one action end in one
    // repaint.
    paintBox_->update();
}

// Fills the page of the object's own model and brings it to the front; the other pages keep their
// numbers. The object may be a reference into ListeObjet_: without loading_, the first field
// changed would run ControlChanged, which would overwrite that object with one new number and the
// page's old ones for the rest.
void TMenuVesk640::WriteObjetToScreen(const TObjet& o)
{
    const bool was = loading_;
    loading_ = true;
    // The fields now show the object's numbers: a refusal of a text they no
    // longer show is not held against them.
    for (TRangeSpinBox* field : group_->findChildren<TRangeSpinBox*>())
        field->ClearRefusal();
    models_->button(int(o.Modele))->setChecked(true);
    notebook_->setCurrentIndex(int(o.Modele));
    switch (o.Modele) {
    case TModele::ModeleTexte:
        police_->setValue(o.Texte.Police);
        ligne_->setValue(o.Texte.Ligne);
        colonne_->setValue(o.Texte.Colonne);
        texte_->setText(o.Texte.Chaine);
        break;
    case TModele::ModeleLigneH:
        ligneH_[0]->setValue(o.LigneH.X1);
        ligneH_[1]->setValue(o.LigneH.X2);
        ligneH_[2]->setValue(o.LigneH.Y);
        ligneHCouleur_->SetItemIndex(o.LigneH.Couleur);
        break;
    case TModele::ModeleLigneV:
        ligneV_[0]->setValue(o.LigneV.X);
        ligneV_[1]->setValue(o.LigneV.Y1);
        ligneV_[2]->setValue(o.LigneV.Y2);
        ligneVCouleur_->SetItemIndex(o.LigneV.Couleur);
        break;
    case TModele::ModeleRectangle:
        rect_[0]->setValue(o.Rectangle.X1);
        rect_[1]->setValue(o.Rectangle.Y1);
        rect_[2]->setValue(o.Rectangle.X2);
        rect_[3]->setValue(o.Rectangle.Y2);
        cadre_->SetItemIndex(o.Rectangle.Cadre);
        remplissage_->SetItemIndex(o.Rectangle.Remplissage);
        break;
    }
    loading_ = was;
}

// Takes the numbers of the four pages, not just those of the pressed model. This is what lets an
// object change its kind: it already carries what the other page shows.
TObjet TMenuVesk640::ReadObjetFromScreen() const
{
    TObjet o;
    o.Modele = PressedModel();
    // A number is stored in one byte, so the field ranges given in BuildTools must stay within
    // 255; 256 would be stored as 0.
    auto b = [](const QSpinBox* s) { return uint8_t(s->value()); };
    o.Texte = {b(police_), b(ligne_), b(colonne_), texte_->text()};
    o.LigneH = {b(ligneH_[0]), b(ligneH_[1]), b(ligneH_[2]), uint8_t(ligneHCouleur_->ItemIndex())};
    o.LigneV = {b(ligneV_[0]), b(ligneV_[1]), b(ligneV_[2]), uint8_t(ligneVCouleur_->ItemIndex())};
    o.Rectangle = {b(rect_[0]), b(rect_[1]), b(rect_[2]), b(rect_[3]), uint8_t(cadre_->ItemIndex()),
                   uint8_t(remplissage_->ItemIndex())};
    return o;
}

// Puts the numbers of a default object on the four pages by showing one object of each model in
// turn, with the typed text kept. That leaves the rectangle page in front, so the model pressed at
// the start is put back. WriteObjetToScreen raises loading_, so the selected object does not take
// over the defaults.
void TMenuVesk640::ResetPages()
{
    const TModele pressed = PressedModel();
    const TObjet defaults;
    for (TModele m : {TModele::ModeleTexte, TModele::ModeleLigneH, TModele::ModeleLigneV, TModele::ModeleRectangle}) {
        TObjet o = defaults;
        o.Modele = m;
        o.Texte.Chaine = texte_->text();
        WriteObjetToScreen(o);
    }
    const bool was = loading_;
    loading_ = true;
    models_->button(int(pressed))->setChecked(true);
    notebook_->setCurrentIndex(int(pressed));
    loading_ = was;
}

// The way from the controls to the data. With no row selected there is no object to store into,
// and just the list and the display are brought up to date.
void TMenuVesk640::ControlChanged()
{
    if (loading_)
        return;
    const int selected = Selected();
    if (selected >= 0)
        ListeObjet_.ObjetTab[selected] = ReadObjetFromScreen();
    Refresh();
}

// ---------------------------------------------------------------- the list

void TMenuVesk640::ObjetListBoxClick()
{
    const int selected = Selected();
    if (selected < 0)
        return;
    WriteObjetToScreen(ListeObjet_.ObjetTab[selected]);
    ShowGroups(true);
    // The painter is given the selected row, so a new selection needs a repaint although no object
    // changed.
    paintBox_->update();
}

// A press on the display drops the selection wherever it falls; the position is not used to pick
// an object.
void TMenuVesk640::PaintBoxMouseDown()
{
    SelectRow(-1);
    ShowGroups(false);
    paintBox_->update();
}

void TMenuVesk640::InsertBitBtnClick()
{
    if (ListeObjet_.Nombre() >= TListeObjet::kMaxObjets) {
        beep();
        return;
    }
    ShowGroups(true);
    TObjet o;
    o.Texte.Chaine = QStringLiteral("Texte");
    const int selected = Selected();
    // The new object goes in front of the selected one, but at the end when the last row or none
    // is selected. With three objects, row 0 selected gives 0, while row 2 or no selection gives
    // 3.
    const int at = selected >= 0 && selected < ListeObjet_.Nombre() - 1 ? selected : ListeObjet_.Nombre();
    ListeObjet_.ObjetTab.insert(at, o);
    WriteListe();
    SelectRow(at);
    WriteObjetToScreen(o);
    // Called after the new object is shown, since ResetPages keeps the text it finds in the field,
    // here the "Texte" just written.
    ResetPages();
    Refresh();
}

void TMenuVesk640::SupprimerBitBtnClick()
{
    const int selected = Selected();
    if (selected < 0)
        return;
    ListeObjet_.ObjetTab.removeAt(selected);
    if (ListeObjet_.Nombre() == 0) {
        ShowGroups(false);
        SelectRow(-1);
        Refresh();
        return;
    }
    // The selection stays on the same row, which now holds the next object, or falls back to the
    // new last one: of three objects, removing row 0 selects row 0 and removing row 2 selects
    // min(2, 1) = 1.
    const int now = std::min(selected, ListeObjet_.Nombre() - 1);
    WriteListe();
    SelectRow(now);
    WriteObjetToScreen(ListeObjet_.ObjetTab[now]);
    Refresh();
}

void TMenuVesk640::ClearBitBtnClick()
{
    ListeObjet_.ObjetTab.clear();
    ShowGroups(false);
    SelectRow(-1);
    Refresh();
}

// The object ends up at row to, and those between close the gap: A, B, C with from 0 and to 2
// becomes B, C, A. A from of -1, when the list has no current row, changes nothing.
void TMenuVesk640::ObjetListBoxDragDrop(int from, int to)
{
    if (from < 0 || from >= ListeObjet_.Nombre() || to == from)
        return;
    to = std::clamp(to, 0, ListeObjet_.Nombre() - 1);
    ListeObjet_.ObjetTab.move(from, to);
    WriteListe();
    SelectRow(to);
    ObjetListBoxClick();
}

// Takes drag moves and drops over the list away from the view. Returning true keeps the view from
// moving its own items, which would leave the list box and ListeObjet_ out of step.
bool TMenuVesk640::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && (event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        // QDragMoveEvent derives from QDropEvent, so one cast serves both kinds of event.
        auto* drop = static_cast<QDropEvent*>(event);
        const int from = list_->currentRow();
        const QModelIndex under = list_->indexAt(drop->position().toPoint());
        // The row dragged is taken to be the current one. A place below the rows has no index and
        // stands for the last row.
        const int to = under.isValid() ? under.row() : ListeObjet_.Nombre() - 1;
        if (event->type() == QEvent::DragMove) {
            if (drop->source() == list_ && to != from)
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::IgnoreAction);   // the list is rebuilt from the objects, not moved by the view
        drop->accept();
        ObjetListBoxDragDrop(from, to);
        return true;
    }
    return TScreenDesigner::eventFilter(watched, event);
}

// Runs each time the menu is about to open, so the entries match the selection and the copy of
// that moment. The actions check the same conditions again before they change anything.
void TMenuVesk640::ListePopupMenuPopup()
{
    const bool selected = Selected() >= 0;
    const struct {
        const char* name;
        bool enabled;
    } items[] = {{"ListeCopier", selected},
                 {"ListeSupprimer", selected},
                 {"ListeAjouter", ObjetCopie},
                 {"ListeInserer", ObjetCopie && selected},
                 {"ListeRemplacer", ObjetCopie && selected}};
    for (const auto& item : items)
        if (auto* a = popup_->findChild<QAction*>(QLatin1String(item.name)))
            a->setEnabled(item.enabled);
}

void TMenuVesk640::ListeCopier()
{
    const int selected = Selected();
    if (selected < 0)
        return;
    CurrentObjet = ListeObjet_.ObjetTab[selected];
    // Left set by the pasting methods, so one copy can be added, inserted or used as a replacement
    // several times.
    ObjetCopie = true;
}

void TMenuVesk640::ListeAjouter()
{
    if (!ObjetCopie)
        return;
    if (ListeObjet_.Nombre() >= TListeObjet::kMaxObjets) {
        beep();
        return;
    }
    ListeObjet_.ObjetTab << CurrentObjet;
    WriteListe();
    SelectRow(ListeObjet_.Nombre() - 1);
    // SelectRow is silent, so this call is what fills the page and shows the groups.
    ObjetListBoxClick();
    Refresh();
}

void TMenuVesk640::ListeInserer()
{
    const int selected = Selected();
    if (!ObjetCopie || selected < 0)
        return;
    if (ListeObjet_.Nombre() >= TListeObjet::kMaxObjets) {
        beep();
        return;
    }
    // The copy takes the selected row and the object there moves down: with row 1 selected, the
    // old row 1 becomes row 2. Unlike in InsertBitBtnClick, the last row is no exception.
    ListeObjet_.ObjetTab.insert(selected, CurrentObjet);
    WriteListe();
    SelectRow(selected);
    ObjetListBoxClick();
    Refresh();
}

void TMenuVesk640::ListeRemplacer()
{
    const int selected = Selected();
    if (!ObjetCopie || selected < 0)
        return;
    // The number of objects stays the same, so the limit need not be checked.
    ListeObjet_.ObjetTab[selected] = CurrentObjet;
    WriteListe();
    SelectRow(selected);
    ObjetListBoxClick();
    Refresh();
}

// ---------------------------------------------------------------- move and size

void TMenuVesk640::StepClick(TStep step)
{
    // A step starts from the numbers the page shows: not from one it refused.
    if (FirstRefusedField(notebook_->currentWidget())) {
        // Stopped before the refusal is given, so that a button still held does not bring it up
        // again.
        joystick_->stop();
        RefuseHeldNumber(notebook_->currentWidget(), windowTitle());
        return;
    }
    TObjet o = ReadObjetFromScreen();
    const bool position = step == TStep::Up || step == TStep::Down || step == TStep::Left || step == TStep::Right;
    // The two pads have increments of their own: x5 on one leaves the steps of the other as they
    // are.
    StepObjet(o, step, position ? IncrementPos : IncrementDim);
    // The repeat quickens after the first step; the timer stays on or off as it was.
    joystick_->setInterval(o.Modele == TModele::ModeleTexte ? kRepeatText : kRepeatShape);
    // This fills the fields without storing anything. ControlChanged then reads them back, so the
    // selected object gets the numbers the fields really hold, and the list and display are
    // redrawn once for the whole step.
    WriteObjetToScreen(o);
    ControlChanged();
}

// ---------------------------------------------------------------- Write and Read

void TMenuVesk640::WriteBtnClick()
{
    // The screen written holds the numbers the page shows: none is written
    // while a field there holds one it refused.
    if (RefuseHeldNumber(notebook_->currentWidget(), windowTitle()))
        return;
    // The whole list is written with the background, whichever row is selected; without a memo
    // there is nowhere to put the lines.
    if (memo_)
        InsertLines(memo_, WriteScreen640(ListeObjet_, Fond()));
}

void TMenuVesk640::ReadBitBtnClick()
{
    if (!memo_)
        return;
    // Starts as the present background, so it holds a usable index whatever the reading does with
    // it.
    int fond = Fond();
    // Lines that cannot be read give a beep, but the method goes on: the selection is dropped, the
    // groups are hidden and the views are drawn again from what the list then holds.
    if (!ReadScreen640(SelectedLines(memo_), ListeObjet_, fond))
        beep();
    fond_->SetItemIndex(fond);
    SelectRow(-1);
    ShowGroups(false);
    Refresh();
}
