/*
 * Builds and runs the dialog of an analogue card, with two outputs or four inputs depending on one
 * constructor flag. The flag settles the texts, the number of rows and the record fields that Name
 * reaches. Names travel between the card's record and the edits on load and store, while the volts
 * arrive with each status and are not stored. The output fields also accept a typed voltage,
 * whereas the input fields only display.
 */
#include "cards/AnalogDialog.h"

#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/NumberFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cards {

namespace {

enum : int {
    kInputsForm = 73, kOutputsForm = 75, kNamesText = 79, kPrintText = 106, kStateText = 107,
    kInputNumberText = 131, kNameText = 132, kOutputNumberText = 136, kHelpText = 3,
};

TFrameSpec frameSpec(bool outputs)
{
    TFrameSpec spec;
    spec.formTag = outputs ? kOutputsForm : kInputsForm;
    spec.designCaption = outputs ? "2 sorties analogiques" : "4 entrées analogiques";
    return spec;
}

// A tag of 0 leaves the widget untagged, as with the edits and the inputs' Debug box. The object
// name is set in either case; Translate finds its heading by it.
QWidget* tagged(QWidget* w, const QString& name, int tag)
{
    w->setObjectName(name);
    if (tag)
        setTag(w, tag);
    return w;
}

} // namespace

TAnalogDialog::TAnalogDialog(bool outputs) : TCardFrame(frameSpec(outputs)), outputs_(outputs)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    auto* names = static_cast<QGroupBox*>(tagged(new QGroupBox(QStringLiteral(" Noms "), this), QStringLiteral("GroupBox"), kNamesText));
    auto* state = static_cast<QGroupBox*>(tagged(new QGroupBox(QStringLiteral("Debug"), this), QStringLiteral("StateGroupBox"),
                                                 outputs ? kStateText : 0));
    grid->addWidget(names, 0, 0);
    grid->addWidget(state, 0, 1);
    auto* n = new QGridLayout(names);
    auto* s = new QGridLayout(state);
    const QString what = outputs ? QStringLiteral("Output") : QStringLiteral("Input");
    n->addWidget(tagged(new QLabel(outputs ? QStringLiteral("Sortie") : QStringLiteral("Entrée")), what + QStringLiteral("Label"),
                        outputs ? kOutputNumberText : kInputNumberText), 0, 0);
    n->addWidget(tagged(new QLabel(QStringLiteral("Nom")), QStringLiteral("NameLabel"), kNameText), 0, 1);
    // Grid row 0 holds the headings, so channel i sits in row i + 1, which is also the number
    // shown and used in the object names.
    for (int i = 0; i < Count(); ++i) {
        n->addWidget(new QLabel(QString::number(i + 1)), i + 1, 0);
        names_[size_t(i)] = static_cast<QLineEdit*>(tagged(new QLineEdit, what + QStringLiteral("%1Edit").arg(i + 1), 0));
        names_[size_t(i)]->setMaxLength(255);
        n->addWidget(names_[size_t(i)], i + 1, 1);
        values_[size_t(i)] = static_cast<QLineEdit*>(tagged(new QLineEdit, QStringLiteral("Value%1Edit").arg(i + 1), 0));
        s->addWidget(values_[size_t(i)], i + 1, 0);
        // The value rows line up with the name rows beside them, below their heading.
        s->setRowMinimumHeight(0, n->itemAtPosition(0, 1)->widget()->sizeHint().height());
        s->addWidget(new QLabel(QStringLiteral("V")), i + 1, 1);
        Colour(values_[size_t(i)], kSilverColour);
        if (outputs) {
            // The field takes 0 to 10 and writes to output i + 1, counted from 1. TStore::Nothing
            // keeps the voltage out of the card's record.
            BindField(values_[size_t(i)], TEditField{nullptr, 0, 10, false, TWrite::AnalogOutput, uint8_t(i + 1),
                                                     TStore::Nothing, TRefusal::Silent, TFocus::Form, TFocus::Form, true});
            BindFreeText(names_[size_t(i)], TFocus::Form);
        } else {
            values_[size_t(i)]->setReadOnly(true);
            values_[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        }
    }
    auto* print = static_cast<QPushButton*>(tagged(new QPushButton(QStringLiteral("Imprimer")), QStringLiteral("PrintButton"), kPrintText));
    auto* help = static_cast<QPushButton*>(tagged(new QPushButton(QStringLiteral("Aide")), QStringLiteral("HelpButton"), kHelpText));
    grid->addWidget(print, 1, 0);
    grid->addWidget(help, 1, 1);
    BindPrintHelp(print, help);
}

// Points into the current card's record, so that load and store share one choice of field. n
// counts from 0 and must stay below Count(); fetch the pointer anew for each use, since it belongs
// to the card of that moment.
QString* TAnalogDialog::Name(int n) const
{
    TCard& c = Card();
    return outputs_ ? &c.KXJ.OutputName[size_t(n)] : &c.KXH.InputName[size_t(n)];
}

void TAnalogDialog::LoadFromCard()
{
    for (int i = 0; i < Count(); ++i)
        ShowText(names_[size_t(i)], *Name(i));
}

void TAnalogDialog::StoreToCard()
{
    // Lives to the end of the function, so that it spans the storing of all the names.
    const TStoreScope scope(*this);
    for (int i = 0; i < Count(); ++i)
        StoreText(names_[size_t(i)], *Name(i));
}

// The names are shown again from the record before the base class goes live; the way back calls
// the base class first.
void TAnalogDialog::SwitchToManual()
{
    for (int i = 0; i < Count(); ++i)
        Colour(values_[size_t(i)], kLimeColour);
    LoadFromCard();
    TCardFrame::SwitchToManual();
}

void TAnalogDialog::SwitchToNormal()
{
    TCardFrame::SwitchToNormal();
    for (int i = 0; i < Count(); ++i)
        Colour(values_[size_t(i)], kSilverColour);
}

// The input fields take no focus and keep no accessible name. For outputs the constructor has
// created "OutputLabel", so the search finds it; changing that object name would leave a null
// pointer here.
void TAnalogDialog::Translate()
{
    if (!outputs_)
        return;
    const auto* heading = findChild<QLabel*>(QStringLiteral("OutputLabel"));
    for (int i = 0; i < Count(); ++i)
        values_[size_t(i)]->setAccessibleName(heading->text() + u' ' + QString::number(i + 1));
}

// Output fields can be edited, so their value goes through ShowText; the read-only input fields
// take the text directly. The array sizes 2 and 4 must agree with Count().
void TAnalogDialog::StatusTick(const TCardStatus& status)
{
    if (outputs_) {
        const std::array<double, 2> v = status.KXJStatus();
        for (int i = 0; i < 2; ++i)
            ShowText(values_[size_t(i)], formatFixed(v[size_t(i)], 2));   // what an Escape gives back
    } else {
        const std::array<double, 4> v = status.KXHStatus();
        for (int i = 0; i < 4; ++i)
            values_[size_t(i)]->setText(formatGeneral(v[size_t(i)], generalFormat(7, 2)));
    }
}

// The lines take what the edits show, not what the record holds. Four inputs are printed at
// heights 0.24, 0.26, 0.28 and 0.30, as "I1 :" to "I4 :".
QList<TPrintLine> TAnalogDialog::PrintLines()
{
    QList<TPrintLine> lines;
    const QChar letter = outputs_ ? u'O' : u'I';
    for (int i = 0; i < Count(); ++i) {
        const double y = 0.24 + 0.02 * i;
        lines.append({0.1, y, letter + QString::number(i + 1) + QStringLiteral(" :")});
        lines.append({0.2, y, names_[size_t(i)]->text()});
    }
    return lines;
}

} // namespace cards
