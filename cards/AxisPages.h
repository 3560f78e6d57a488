#pragma once
// What the encoder and SSI dialogs build alike on the frame's field engine:
// the notebook whose pages are checked as wholes (on a Return, a box click,
// activation and close, in page order), a table of checked rows per dialog
// (each stored after its live write; a field the record holds as an integer
// takes whole numbers only, so that the card is sent what the record keeps),
// the axis page with its unit combo and the labels that repeat the unit, the
// manual page's position display, the pages' Print and Help buttons, and the
// texts the printed lines take from the controls.
#include "cards/CardFrame.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace cards {

// A checked field of a page: its rule, its message, its live write and
// record field; the page's check and store come with it.
struct TPageRow {
    const char* control;
    int page;
    double low, high;
    bool lowOpen, wholeOnly;
    const char* message;
    TWrite write;
    uint8_t param;
    TRecordValue value;
    TFormat format;
    double fallback;
};

// The frame of the encoder dialogs: caption text 67 ("Codeur"), a status every 333 ms.
TFrameSpec EncoderFrameSpec();

class TAxisPages : public TCardFrame {
    Q_OBJECT
public:
    explicit TAxisPages(const TFrameSpec& spec);

    // The activation's checks: the first invalid field shown, with a beep.
    void Activate() { CheckOnActivation(); }

protected:
    // The notebook, whose page changes are refused while a field is open.
    QTabWidget* MakeNotebook(int tabText);
    // The settings pages 0 .. count-1 are checked, in order, on activation and close.
    void CheckSettingsPages(int count);
    QList<int> ActivationOrder() const { return order_; }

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
    void BindRows(const QList<TPageRow>& rows);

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

    // Live: the status timer runs, the fields and displays turn lime, the
    // record is shown again and the manual page (the last) comes up; offline:
    // silver and the first page.
    void SwitchToManual() override;
    void SwitchToNormal() override;
    virtual void LiveLook(bool live) = 0;
    // The printed lines of the axis page and the next page's heading.
    QList<TPrintLine> AxisPrintLines() const;

    QTabWidget* Notebook() const override { return notebook_; }

    QTabWidget* notebook_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLineEdit* position_ = nullptr;

private:
    QList<int> order_;
    QList<QPair<QLabel*, int>> unitLabels_;
};

} // namespace cards
