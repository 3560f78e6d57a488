#pragma once
// The pages of the encoder, SSI and stepper dialogs: a notebook whose pages
// are checked as wholes. Each page has a table of checked fields (control,
// rule, bounds, the refusal's message); a Return in one of its fields, a click
// on one of its boxes, the dialog's activation and its close run the page's
// table in order, and the first field that fails shows its page, beeps and is
// focused with its text selected (the message is never shown).
//
// A field the record holds as an integer accepts a whole number only, so that
// what the card is sent and what the record keeps are the same number.
//
// Besides the checks the pages share: the unit combo (its items and the unit
// labels it names), the option boxes whose click checks the page, writes one
// bit live and stores, and the page change refused while a field is open.
#include "cards/CardFrame.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace cards {

// The rule of a checked field.
enum class TCheckKind : uint8_t {
    Converts,   // the decimal conversion gives a value
    Positive,   // ... and it is above 0
    Range,      // ... and low <= value <= high
    Above,      // ... and low < value <= high
    Whole,      // a whole number, low <= value <= high
};

struct TPageCheck {
    const char* control;
    TCheckKind kind;
    double low = 0, high = 0;
    const char* message = "";
};

// True when the text passes the rule.
bool Passes(const QString& text, const TPageCheck& check);

class TAxisPages : public TCardFrame {
    Q_OBJECT
public:
    explicit TAxisPages(const TFrameSpec& spec);

    // The activation's checks: the first invalid field shown, with a beep.
    void Activate();

protected:
    // The notebook and its pages' tables (page i checks rows checks[i]).
    QTabWidget* MakeNotebook(int tabText);
    void SetChecks(QList<QList<TPageCheck>> checks) { checks_ = std::move(checks); }
    // Raises EValid after the page switch, beep, focus and selection.
    void CheckPage(int page);
    // Every page in order; false when one fails (shown as CheckPage shows it).
    bool CheckAll();
    int PageOf(const QWidget* control) const;

    // The unit combo of the axis page (items texts 168..175) and the labels
    // that repeat the unit; a label with a text number shows unit + "/" + text.
    QComboBox* MakeUnitCombo();
    // The axis page: the unit and the program zero (ProgramZeroEdit) with its unit label.
    void BuildAxisPage(QWidget* page, const char* printSuffix = "PrintButton");
    // The manual page's position group (PositionEdit, a display) and the
    // status line that fills it: the position in fixed format, 3 decimals.
    QGroupBox* MakePositionGroup();
    void ShowPosition(double position);
    void AddUnitLabel(QLabel* label, int perText = 0);
    QString UnitText() const;
    void ShowUnits();

    // A box of `page` whose click checks the page, writes bit `param` live
    // (refused: the box turns back with a beep) and stores the record.
    void BindBitBox(QCheckBox* box, int page, uint8_t param);

    // Controls named and tagged (tag 0: not translated).
    template <class W>
    static W* Named(W* w, const char* name, int tag = 0)
    {
        w->setObjectName(QLatin1String(name));
        if (tag)
            Tag(w, tag);
        return w;
    }
    static void Tag(QWidget* w, int tag);
    // The text of a label, edit or button by objectName, for the printed lines.
    QString TextOf(const char* name) const;
    static QString OnOff(const QAbstractButton* box);
    // A text of the language file, or the design text when it has none.
    static QString ReadTextOr(int number, const QString& design);
    QLineEdit* MakeEdit(const char* name);
    // A page's Print and Help buttons (<prefix>PrintButton, <prefix>HelpButton).
    QWidget* PrintHelp(const QString& prefix, const char* printSuffix = "PrintButton");
    // The status display of a page: a read-only edit.
    QLineEdit* MakeDisplay(const char* name);
    // Live or offline colour of the fields and displays.
    void ColourAll(const QList<QWidget*>& widgets, bool live);

    QTabWidget* Notebook() const override { return notebook_; }
    bool CheckCommit(QLineEdit* edit) override;
    bool ValidateClose() override { return CheckAll(); }
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    QTabWidget* notebook_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLineEdit* position_ = nullptr;

private:
    void BoxClicked(QCheckBox* box, int page, uint8_t param);

    QList<QList<TPageCheck>> checks_;
    QList<QPair<QLabel*, int>> unitLabels_;
};

} // namespace cards
