#include "cards/AxisPages.h"

#include "cards/Commands.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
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
#include <QPointer>
#include <QTabWidget>

namespace cards {

namespace {

constexpr int kPrintText = 106, kHelpText = 3, kDiversText = 103, kUnitText = 28, kZeroText = 29,
              kPositionGroupText = 108;
constexpr int kUnitItems = 168;   // "mm" ... "unités", in TUnit order
constexpr const char* kUnitNames[] = {"mm", "points", "degrés", "radians", "inch", "tours", "m", "unités"};

} // namespace

bool Passes(const QString& text, const TPageCheck& check)
{
    if (check.kind == TCheckKind::Whole) {
        const std::optional<long long> v = parseInteger(text.trimmed());
        return v && *v >= check.low && *v <= check.high;
    }
    const std::optional<double> v = parseReal(text);
    if (!v)
        return false;
    switch (check.kind) {
    case TCheckKind::Converts: return true;
    case TCheckKind::Positive: return *v > 0;
    case TCheckKind::Range: return *v >= check.low && *v <= check.high;
    case TCheckKind::Above: return *v > check.low && *v <= check.high;
    case TCheckKind::Whole: break;
    }
    return false;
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

int TAxisPages::PageOf(const QWidget* control) const
{
    for (int page = 0; page < checks_.size(); ++page)
        for (const TPageCheck& c : checks_[page])
            if (control && control->objectName() == QLatin1String(c.control))
                return page;
    return -1;
}

void TAxisPages::CheckPage(int page)
{
    if (page < 0 || page >= checks_.size())
        return;
    for (const TPageCheck& c : checks_[page]) {
        auto* edit = findChild<QLineEdit*>(QLatin1String(c.control));
        if (!edit || Passes(edit->text(), c))
            continue;
        notebook_->setCurrentIndex(page);
        beep();
        edit->setFocus();
        edit->selectAll();
        throw EValid(c.message);
    }
}

bool TAxisPages::CheckAll()
{
    try {
        for (int page = 0; page < checks_.size(); ++page)
            CheckPage(page);
    } catch (const EValid&) {
        return false;
    }
    return true;
}

void TAxisPages::Activate() { CheckAll(); }

bool TAxisPages::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !Busy())
        Activate();
    return TCardFrame::event(e);
}

bool TAxisPages::eventFilter(QObject* watched, QEvent* e)
{
    // The unit takes no focus while a field is open.
    if (watched == unit_ && e->type() == QEvent::FocusIn && Busy()) {
        RefuseWhileBusy(TFocus::Notebook);
        return false;
    }
    return TCardFrame::eventFilter(watched, e);
}

bool TAxisPages::CheckCommit(QLineEdit* edit)
{
    try {
        CheckPage(PageOf(edit));
    } catch (const EValid&) {
        return false;
    }
    return true;
}

void TAxisPages::Tag(QWidget* w, int tag) { setTag(w, tag); }

QString TAxisPages::ReadTextOr(int number, const QString& design)
{
    const QString text = ReadString(uint16_t(number));
    return text.isEmpty() ? design : text;
}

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
    auto* e = Named(new QLineEdit, name);
    Colour(e, kSilverColour);
    return e;
}

QLineEdit* TAxisPages::MakeDisplay(const char* name)
{
    QLineEdit* e = MakeEdit(name);
    e->setEnabled(false);
    return e;
}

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
    auto* divers = Named(new QGroupBox(QStringLiteral(" Divers ")), "DiversGroupBox", kDiversText);
    auto* g = new QGridLayout(divers);
    g->addWidget(Named(new QLabel(QStringLiteral("Unité :")), "AxisUnitLabel", kUnitText), 0, 0);
    g->addWidget(MakeUnitCombo(), 0, 1);
    g->addWidget(Named(new QLabel(QStringLiteral("Zéro programme :")), "ProgramZeroLabel", kZeroText), 1, 0);
    g->addWidget(MakeEdit("ProgramZeroEdit"), 1, 1);
    auto* unit = Named(new QLabel, "ProgramZeroUnitLabel");
    g->addWidget(unit, 1, 2);
    AddUnitLabel(unit);
    v->addWidget(divers);
    v->addStretch();
    v->addWidget(PrintHelp(QStringLiteral("Axis"), printSuffix));
}

QGroupBox* TAxisPages::MakePositionGroup()
{
    auto* group = Named(new QGroupBox(QStringLiteral(" Position ")), "ManualPositionGroupBox", kPositionGroupText);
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
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
        if (Busy())
            RefuseWhileBusy(TFocus::Notebook);
        else
            ShowUnits();
    });
    unit_->installEventFilter(this);
    return unit_;
}

void TAxisPages::AddUnitLabel(QLabel* label, int perText) { unitLabels_.append({label, perText}); }

QString TAxisPages::UnitText() const
{
    const QString text = unit_ ? unit_->currentText() : QString();
    return text.isEmpty() ? QStringLiteral("unités") : text;
}

void TAxisPages::ShowUnits()
{
    for (const auto& [label, perText] : unitLabels_)
        label->setText(perText ? UnitText() + u'/' + ReadTextOr(perText, QStringLiteral("tour")) : UnitText());
}

void TAxisPages::BindBitBox(QCheckBox* box, int page, uint8_t param)
{
    AddOptionBox(box);
    connect(box, &QCheckBox::clicked, this, [this, box, page, param] { BoxClicked(box, page, param); });
}

void TAxisPages::BoxClicked(QCheckBox* box, int page, uint8_t param)
{
    if (Busy()) {
        SetCheckedQuietly(box, !box->isChecked());
        RefuseWhileBusy(TFocus::Notebook);
        return;
    }
    // The page is checked first: a refusal focuses the invalid field, which
    // then is the field under edit.
    try {
        CheckPage(page);
    } catch (const EValid&) {
        SetCheckedQuietly(box, !box->isChecked());
        return;
    }
    box->setEnabled(false);
    setBusy(true);
    const QPointer<TAxisPages> self(this);
    bool keep = true;
    if (Live()) {
        THostContext* host = Host();
        keep = host && WriteBitParam(*host, Slot(), param, box->isChecked());
        if (!self || Released())
            return;   // freed while the request ran
        if (!keep)
            beep();
    }
    if (!keep)
        SetCheckedQuietly(box, !box->isChecked());
    else
        StoreToCard();
    setBusy(false);
    box->setEnabled(true);
}

} // namespace cards
