#pragma once
// The frame of the task, variable and constant dialogs: a fixed-size dialog
// with a name field, OK, Cancel and Help buttons and a picture. OK checks the
// fields in order; the first check that fails beeps and puts the focus on its
// control (Refuse), and the dialog stays open. Showing the dialog translates
// it, remembers the name it shows (OldName) and puts the focus on the name.
// TValueDialog adds what the variable and constant dialogs share: a value type,
// and names unique across both lists.
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConstList;
class TVarList;

// Why the comment a dialog stores (a task's or a card's information) is
// refused, in one sentence for a box; empty when the project keeps it as it
// stands: one line of at most 255 characters, each with a Windows-1252 code
// (the project file keeps such a text without the blanks at its ends, the
// card file whole in its 255 bytes).
QString CommentFault(const QString& comment);

class TListDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* NamePanel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QLabel* Image = nullptr;
    // Says why OK was refused, below the buttons; hidden (and the dialog its
    // designed size) until a check that has a reason fails.
    QLabel* StatusLine = nullptr;

    QString ProjectFile;
    QString OldName;

    virtual bool NameExist(const QString& name) = 0;
    // Checks the fields; closes the dialog (accepted) when all are valid.
    virtual void OkButtonClick() = 0;
    void HelpButtonClick();

protected:
    // The dialog named and tagged, with its title, fixed size and help page.
    TListDialog(QWidget* parent, const char* name, int tag, const QString& title, QSize size, int helpContext);

    template <class W>
    W* control(const char* name, int tag, const QRect& place)
    {
        auto* w = new W(this);
        placeControl(w, name, tag, place);
        return w;
    }
    QLabel* panel(const char* name, const QString& caption, int tag, const QRect& place);
    QPushButton* button(const char* name, const QString& caption, int tag, const QRect& place);
    QComboBox* dropDown(const char* name, int tag, const QStringList& items, const QRect& place);

    // The name panel and field on the first line. The field cuts a name
    // longer than maxLength as it is typed; kNoCut keeps it whole, for the
    // name check to refuse with the limit.
    static constexpr int kNoCut = 0;
    void addName(int editWidth, int maxLength);
    // OK (the default button), Cancel and Help side by side, `step` apart.
    void addButtons(const QRect& first, int step);
    // The controls translated with the dialog when it is shown.
    void translateOnShow(const QList<QObject*>& controls) { translated_ = controls; }

    // A failed check: a beep, and the focus on the control. Always true.
    static bool Refuse(QWidget* focus);
    // The same, with the reason on the status line, where it stands until
    // the user edits that control (it no longer says what the control holds)
    // or OK judges the fields again.
    bool Refuse(QWidget* focus, const QString& why);
    // The status line's text; empty hides it.
    void ShowStatus(const QString& text);

    void showEvent(QShowEvent* event) override;

private:
    void placeControl(QWidget* w, const char* name, int tag, const QRect& place);
    // Clears the status line when the user edits `field` while it names it.
    void clearStatusOnEdit(QWidget* field);
    QSize designed_;   // the size without the status line
    QWidget* statusField_ = nullptr;   // the control the status line's reason is about
    QList<QWidget*> watched_;          // the controls whose edits clear it
    QList<QObject*> translated_;
    int helpContext_;
};

class TValueDialog : public TListDialog {
    Q_OBJECT
public:
    QLabel* SizePanel = nullptr;
    QComboBox* SizeComboBox = nullptr;

    TVarList* PVarList = nullptr;
    TConstList* PConstList = nullptr;

    // A name the tasks can read as this item (NameRule.h: an identifier of at
    // most 255 characters that is no word of the language) and that no other
    // variable, constant, card symbol or task has as the compiler reads it
    // (TypedNameFault: the name the dialog opened with, in any letters, is
    // the item's own).
    bool NameValid(const QString& name) { return NameFault(name).isEmpty(); }
    // Why the name is refused, said for the status line; empty when it is valid.
    QString NameFault(const QString& name);
    bool SizeValid() const;
    // Why OK is refused for the type: none is chosen; empty when one is.
    QString SizeFault() const;
    // Shows an existing item: its name, and its type, which cannot change.
    void ShowItem(const QString& name, int type);
    // The one reader of the whole numbers both dialogs take (a constant's
    // value, a variable's count, length and address): ParseWholeNumber of
    // the text without the blanks around it, which are no part of a number
    // (TypedNumberText, the terminal's rule too).
    static std::optional<int32_t> WholeNumber(const QString& text);

protected:
    using TListDialog::TListDialog;
    // The type panel and choice on the second line: the first `count` of bit,
    // byte, integer, long integer, real, string, cam table.
    void addType(int count, int choiceWidth);
};
