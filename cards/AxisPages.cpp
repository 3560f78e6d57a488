/*
 * Supplies the parts from which a dialog with a notebook, an axis page and a manual page is put
 * together. A derived dialog calls the building helpers first; these keep the notebook, unit combo
 * and position display in members that the mode switches, the status display and the printing use
 * later without a null test. Object names tie the rest together: the row table and the printed
 * lines both look controls up by name.
 */
#include "cards/AxisPages.h"

#include "model/services/Language.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace cards {

namespace {

constexpr int kPrintText = 106, kHelpText = 3, kDiversText = 103, kUnitText = 28, kZeroText = 29,
              kPositionGroupText = 108;
constexpr int kUnitItems = 168;   // "mm" ... "unités", in TUnit order
// The place in this list is the combo index, the offset from text 168 and the TUnit value at once,
// so the three must keep the same order.
constexpr const char* kUnitNames[] = {"mm", "points", "degrés", "radians", "inch", "tours", "m", "unités"};

} // namespace

TFrameSpec EncoderFrameSpec()
{
    TFrameSpec spec;
    spec.formTag = 67;
    spec.designCaption = "Codeur";
    spec.statusInterval = 333;
    return spec;
}

TAxisPages::TAxisPages(const TFrameSpec& spec) : TCardFrame(spec) { setFocusPolicy(Qt::StrongFocus); }

QTabWidget* TAxisPages::MakeNotebook(int tabText)
{
    notebook_ = new QTabWidget(this);
    notebook_->setObjectName(QStringLiteral("TabbedNotebook"));
    setTag(notebook_, tabText);
    GuardPages(notebook_, false);
    return notebook_;
}

// The list is rebuilt on each call and serves as both check orders. A count of 2 gives pages 0 and
// 1, which leaves a third, manual page unchecked.
void TAxisPages::CheckSettingsPages(int count)
{
    order_.clear();
    for (int page = 0; page < count; ++page)
        order_.append(page);
    SetCheckOrders(order_, order_);
}

// Call this once the pages are built and belong to the dialog: findChild sees only the dialog's
// descendants, and a misspelt control name yields a null edit.
void TAxisPages::BindRows(const QList<TPageRow>& rows)
{
    for (const TPageRow& r : rows) {
        // The initialiser fills TEditField by position, so a member inserted there shifts the
        // values given here.
        TEditField f{r.control, r.low, r.high, r.wholeOnly, r.write, r.param, TStore::Record, TRefusal::BeepAndFocus,
                     TFocus::Notebook, TFocus::Notebook, false, r.value, r.format, r.fallback, true};
        f.page = r.page;
        f.message = r.message;
        f.lowOpen = r.lowOpen;
        f.wholeOnly = r.wholeOnly;
        BindField(findChild<QLineEdit*>(QLatin1String(r.control)), f);
    }
}

QString TAxisPages::ReadTextOr(int number, const QString& design)
{
    const QString text = ReadString(uint16_t(number));
    return text.isEmpty() ? design : text;
}

// An unknown name, or a widget of another kind, gives an empty string, so a wrong name shows up as
// a gap on the printed page.
QString TAxisPages::TextOf(const char* name) const
{
    QWidget* w = findChild<QWidget*>(QLatin1String(name));
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return QString();
}

QString TAxisPages::OnOff(const QAbstractButton* box)
{
    return box->text() + (box->isChecked() ? QStringLiteral(" : On") : QStringLiteral(" : Off"));
}

QLineEdit* TAxisPages::MakeEdit(const char* name)
{
    auto* e = named(new QLineEdit, name);
    Colour(e, kSilverColour);
    return e;
}

// A disabled edit takes no typing or focus, but setText still fills it.
QLineEdit* TAxisPages::MakeDisplay(const char* name)
{
    QLineEdit* e = MakeEdit(name);
    e->setEnabled(false);
    return e;
}

// The row comes back without a parent; the layout it is added to gives it one. The prefix "Axis"
// makes the names "AxisPrintButton" and "AxisHelpButton".
QWidget* TAxisPages::PrintHelp(const QString& prefix, const char* printSuffix)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    auto* print = new QPushButton(QStringLiteral("Imprimer"));
    print->setObjectName(prefix + QLatin1String(printSuffix));
    setTag(print, kPrintText);
    auto* help = new QPushButton(QStringLiteral("Aide"));
    help->setObjectName(prefix + QStringLiteral("HelpButton"));
    setTag(help, kHelpText);
    h->addStretch();
    h->addWidget(print);
    h->addWidget(help);
    BindPrintHelp(print, help);
    return row;
}

void TAxisPages::ColourAll(const QList<QWidget*>& widgets, bool live)
{
    for (QWidget* w : widgets)
        Colour(w, live ? kLimeColour : kSilverColour);
}

void TAxisPages::BuildAxisPage(QWidget* page, const char* printSuffix)
{
    auto* v = new QVBoxLayout(page);
    auto* divers = named(new QGroupBox(QStringLiteral(" Divers ")), "DiversGroupBox", kDiversText);
    auto* g = new QGridLayout(divers);
    g->addWidget(named(new QLabel(QStringLiteral("Unité :")), "AxisUnitLabel", kUnitText), 0, 0);
    g->addWidget(MakeUnitCombo(), 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Zéro programme :")), "ProgramZeroLabel", kZeroText), 1, 0);
    g->addWidget(MakeEdit("ProgramZeroEdit"), 1, 1);
    // Left blank here; ShowUnits fills it, as it does the other labels registered with
    // AddUnitLabel.
    auto* unit = named(new QLabel, "ProgramZeroUnitLabel");
    g->addWidget(unit, 1, 2);
    AddUnitLabel(unit);
    v->addWidget(divers);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Axis"), printSuffix));
}

QGroupBox* TAxisPages::MakePositionGroup()
{
    auto* group = named(new QGroupBox(QStringLiteral(" Position ")), "ManualPositionGroupBox", kPositionGroupText);
    auto* h = new QHBoxLayout(group);
    position_ = MakeDisplay("PositionEdit");
    h->addWidget(position_);
    return group;
}

void TAxisPages::ShowPosition(double position) { position_->setText(formatFixed(position, 3)); }

QComboBox* TAxisPages::MakeUnitCombo()
{
    unit_ = new QComboBox;
    unit_->setObjectName(QStringLiteral("AxisUnitComboBox"));
    for (const char* name : kUnitNames)
        unit_->addItem(QString::fromUtf8(name));
    setTag(unit_, kUnitItems);
    // Connected after the items are added, because the first addItem already changes the index
    // from -1 to 0. The signal also comes when code changes the index, so the labels follow a
    // loaded unit too.
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
        if (Busy())
            RefuseWhileBusy(TFocus::Notebook);
        else
            ShowUnits();
    });
    GuardFocus(unit_);
    return unit_;
}

void TAxisPages::AddUnitLabel(QLabel* label, int perText) { unitLabels_.append({label, perText}); }

// Works before the combo exists and while nothing is selected; both cases give "unités".
QString TAxisPages::UnitText() const
{
    const QString text = unit_ ? unit_->currentText() : QString();
    return text.isEmpty() ? QStringLiteral("unités") : text;
}

// With "mm" selected, a label registered with 0 shows "mm"; one whose text number has no text in
// the language file shows "mm/tour".
void TAxisPages::ShowUnits()
{
    for (const auto& [label, perText] : unitLabels_)
        label->setText(perText ? UnitText() + u'/' + ReadTextOr(perText, QStringLiteral("tour")) : UnitText());
}

void TAxisPages::SwitchToManual()
{
    TCardFrame::SwitchToManual();
    LiveLook(true);
    LoadFromCard();
    // The manual page is found by its position, so a dialog must add it as its last tab.
    notebook_->setCurrentIndex(notebook_->count() - 1);
}

void TAxisPages::SwitchToNormal()
{
    TCardFrame::SwitchToNormal();
    LiveLook(false);
    notebook_->setCurrentIndex(0);
}

// Needs the unit combo and at least two tabs. The last line is the heading of the second tab, at
// height 0.275, and the caller's own lines go on below it.
QList<TPrintLine> TAxisPages::AxisPrintLines() const
{
    const QString unit = unit_->currentText();
    return {
        {0.1, 0.2, notebook_->tabText(0), true},
        {0.2, 0.23, TextOf("AxisUnitLabel") + u' ' + unit},
        {0.2, 0.245, TextOf("ProgramZeroLabel") + u' ' + TextOf("ProgramZeroEdit") + u' ' + unit},
        {0.1, 0.275, notebook_->tabText(1), true},
    };
}

// The parameter is the bit that the live write addresses; the page decides which fields are
// checked on a click.
void TAxisPages::BindBitBox(QCheckBox* box, int page, uint8_t param)
{
    AddOptionBox(box);
    TChoice choice;
    choice.page = page;
    choice.write = TWrite::Bit;
    choice.param = param;
    BindChoice(box, choice);
}

} // namespace cards
