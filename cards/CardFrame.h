#pragma once
// The one frame of every card dialog. A card dialog edits the record of one
// slot of the host's card list in place; the frame carries what all of them do
// alike, so that a dialog only declares its controls, its tables of fields and
// its own few handlers:
// - the binding to a slot (Slot, ClassOrdinal, the host and card list
//   addresses, read through at each use), the window's place in the project
//   file's [Card<n>] section;
// - opening: translation from the controls' text numbers, the record loaded,
//   NeededBySetup of the slot set, the caption;
// - the edit protocol of a checked field: an edit starts when the field is
//   entered or its text first changes (Busy, SavedText := the text last
//   shown from the record); Return checks, stores, writes live, colours and
//   shows what the record then holds; Escape and a refused write restore
//   SavedText; a second field entered while Busy beeps and gives the focus
//   back; while the dialog is active, the field under edit keeps the keys
//   wherever the dialog is clicked;
// - a typed number a field refuses is named: its Enter, and every action
//   then refused while it is under edit (a tab, Print, the close, the
//   hand-back), say in a box the text as typed, the field's name and what
//   the field takes (a number or a whole number, and its range); blanks
//   around a typed number are no part of it;
// - a store takes a field only when its text differs from the one last
//   shown from the record, and marks the card list changed only when a byte
//   of the record changes: looking at a card leaves it as it was;
// - check boxes whose handlers run only for the user's clicks (a state set by
//   code goes through SetCheckedQuietly), disabled while a field is open;
// - live (status timer running) and offline look, and the status tick, which
//   reads a copy of the slot's status taken under the mailbox's lock;
// - checks that judge a field the user has not typed into by the record's
//   value, not by the few digits it shows, and a field the user typed into
//   by what was typed, even when it reads as the text shown; a page check
//   failing on another field than the one under edit moves the edit (and the
//   keys) there;
// - checks between two fields (an ordered pair: the lower strictly below the
//   higher) whose refusal falls on the field the user typed, so that a typed
//   value is refused and kept under edit, or put back by Escape, and never
//   left for a close to store beside a value it contradicts;
// - live, every typed value a store takes goes to the card first with its
//   own parameter, in an order the card accepts; a value whose write fails is
//   put back, not stored, and named;
// - closing: refused while Busy or invalid, the record stored, NeededBySetup
//   cleared, the main window told (code 1) and the dialog freed by the
//   library's Delete with deleteLater, never by itself; invalid values that
//   the record itself holds are named by the first close and left as they
//   are by the next, so that a damaged card never locks its dialog;
// - the hand-back (HandBack): what the project takes before it saves,
//   closes, compiles or goes live, through the checks of a close; values
//   the record itself holds are left as they are, as the close leaves them;
//   project-file keys changed since they were read mark the project changed,
//   so that its save writes them (ProjectKeyTexts) and its close asks;
// - notebook page changes refused while Busy; Print and Help refused while
//   Busy; the printed page's frame (title, date, project) around the
//   dialog's own lines.
#include "model/host/Libraries.h"
#include "model/project/Card.h"
#include "model/project/ProjectFileEdit.h"
#include "model/services/ControlTag.h"
#include "model/services/ScreenPlace.h"
#include "platform/NumberFormat.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TProjectFileEdit;

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace cards {

// Colours of a checked field: live, offline, under edit.
inline constexpr unsigned kLimeColour = 0x00FF00;
inline constexpr unsigned kSilverColour = 0xC0C0C0;
inline constexpr unsigned kWindowColour = 0xFFFFFF;

// The refusal of a value, raised by a page's checks and caught by the frame's
// handlers. Its text is an internal one, never shown: what the user is told
// is FailField's reason, named by the handler of the user's action.
class EValid {
public:
    explicit EValid(const char* message = "") : message_(message) {}
    const char* what() const { return message_; }

private:
    const char* message_;
};

// How a dialog's caption is made on show.
enum class TCaption : uint8_t {
    TextAndName,     // the form's text + " - " + card name
    NameAlone,       // the card name
    Design,          // the design caption, untouched
};

// Where the focus goes after a commit or an Escape.
enum class TFocus : uint8_t { Unchanged, FirstName, Notebook, Form };

// What a dialog is, as far as the frame needs it.
struct TFrameSpec {
    int formTag = 0;                 // text number of the caption
    const char* designCaption = "";  // the caption before translation
    bool translateForm = true;       // the form's own caption is translated on show
    TCaption caption = TCaption::TextAndName;
    bool placement = true;           // [Card<n>] keeps the window's place
    bool status = true;              // NeededBySetup while shown; a status timer
    int statusInterval = 200;        // ms
    bool statusEnabledInDesign = false;
    bool busyCloseBeeps = true;      // a close refused while Busy beeps
};

// The live write of a checked field.
enum class TWrite : uint8_t { None, Bit, Byte, Word, Long, Real, AnalogOutput };
// What a valid Return stores into the record.
enum class TStore : uint8_t { Nothing, Record, CardPage, Page };
// How an invalid Return is refused.
enum class TRefusal : uint8_t { BeepAndFocus, Silent };

// How a field shows its record value: an integer, the general format with a
// precision and a minimum of exponent digits, or a fixed number of decimals.
struct TFormat {
    enum Kind : uint8_t { Integer, General, Fixed, Shaped };
    Kind kind = Integer;
    int precision = 7;
    int digits = 0;
    GeneralFormat shape{};   // Shaped: the general format as given
};
QString FormatValue(double value, const TFormat& format);

// The record field a checked field edits (none: the dialog moves it itself).
struct TRecordValue {
    double (*get)(const TCard&) = nullptr;
    void (*set)(TCard&, double) = nullptr;
};

// One checked field: its control, its check, what a commit stores and
// writes, and where the focus goes; then how it shows and stores its record
// field (the frame's LoadFields and StoreFields).
struct TEditField {
    const char* control;           // objectName of the edit
    double low, high;              // the value's range after the decimal conversion
    bool integer;                  // the record holds the leading integer of the text
    TWrite write;                  // the live write ...
    uint8_t param;                 // ... and its parameter number (AnalogOutput: the output)
    TStore store;
    TRefusal refusal;
    TFocus afterCommit, afterEscape;
    bool pausesStatus;             // the status refresh stops while the field is open
    TRecordValue value{};          // its record field ...
    TFormat format{};              // ... as shown
    double fallback = 0;           // stored when the text is no number
    bool storeAfterWrite = false;  // a commit stores after the live write, not before
    // A field of a notebook page: Return checks the whole page (the page's
    // fields in their bound order, then the dialog's CheckPageExtra), a
    // refusal shows the page, and TStore::Page stores that page alone.
    int page = -1;
    const char* message = "";     // EValid's message
    bool lowOpen = false;          // the low bound itself is refused (v > low)
    // Integers only (a fraction or an exponent is refused): the record holds
    // an integer, and the card must be sent what the record keeps.
    bool wholeOnly = false;
};

inline constexpr double kAnyNumber = 1e300;   // a bound that every real passes

// Why a typed number is not taken, in the user's words: the text as typed,
// the field's name and what the field takes (a number, or a whole number,
// between its bounds; kAnyNumber is no bound, and lowOpen refuses the low
// bound itself).
QString NotTakenText(const QString& typed, const QString& field, bool whole, double low, double high, bool lowOpen);

// Two checked fields whose values are ordered: while `active` says so, the
// lower's value lies strictly below the higher's (a refusal carries the
// message). Live, when both go to the card together, the higher goes first
// if the lower rises to or above the higher the card holds.
struct TOrderedPair {
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    int page = -1;
    const char* message = "";
    std::function<bool()> active;
};

// A choice committed by a click (an option box) or a selection (a combo
// box): the page is checked, the state written live, the page stored.
struct TChoice {
    int page = -1;
    TWrite write = TWrite::None;   // Bit: the box's state; Byte: the item index
    uint8_t param = 0;
    bool turnBackWhenInvalid = true;   // an invalid page turns the box back
    std::function<void()> revert;      // a refused write: the control shows the record again
    std::function<void()> invalid;     // an invalid page: what the control does beside the check's report
    std::function<void()> after;       // at the end, whatever happened (pictures)
    QList<QWidget*> alsoDisabled;      // disabled with the control while it commits
};

// One printed line at fractions of the page's width and height.
struct TPrintLine {
    double x, y;
    QString text;
    bool boldUnderline = false;
};


class TCardFrame : public QDialog {
    Q_OBJECT
public:
    explicit TCardFrame(const TFrameSpec& spec);
    ~TCardFrame() override;

    // Set by the library when it creates the dialog, before it is shown.
    void Bind(uint8_t slot, uint8_t classOrdinal, THostRef host, TCardList** cards, const QString& projectFile);

    uint8_t Slot() const { return slot_; }
    uint8_t ClassOrdinal() const { return classOrdinal_; }
    bool Busy() const { return busy_; }
    QWidget* EditedControl() const { return editedControl_; }
    QString SavedText() const { return savedText_; }
    QTimer* StatusTimer() const { return statusTimer_; }
    // Live mode, inside a handler: the status timer runs.
    bool Live() const;

    virtual void LoadFromCard() = 0;
    virtual void StoreToCard() = 0;
    virtual void SwitchToManual();
    virtual void SwitchToNormal();
    virtual bool CanPrint() const { return true; }
    void PrintCard();

    // A field refused by a check: its page is shown, a beep, the focus into
    // it (a checked field's Enter runs: it comes under edit, or, while another
    // one is, beeps and gives the focus back), its text selected, and EValid
    // with the message is raised for the caller to catch. `why` says in the
    // user's words what is wrong and what to do; it is kept for the field as
    // it now reads, and said in a box only by the handlers of the user's own
    // actions (Enter, a tab, a box ticked, a close, the hand-back), never by
    // a check that runs unasked (the window's activation).
    [[noreturn]] void FailField(QWidget* field, int page, const char* message, const QString& why = {});

    // Holds Busy for the time of one command and gives back what it found: a
    // timer's command run inside a field's edit or a live write leaves their
    // Busy as it was.
    class TBusyHold {
    public:
        explicit TBusyHold(TCardFrame& frame) : frame_(frame), was_(frame.busy_) { frame.busy_ = true; }
        ~TBusyHold() { frame_.busy_ = was_; }
        TBusyHold(const TBusyHold&) = delete;
        TBusyHold& operator=(const TBusyHold&) = delete;

    private:
        TCardFrame& frame_;
        bool was_;
    };

    // The library frees the dialog: a shown one hides, its status timer
    // stops, NeededBySetup of its slot is cleared, and it is deleted once
    // control is back in the event loop. Its project-file keys are not
    // written: the project's save writes them, and its close with No drops
    // them.
    void Release();
    bool Released() const { return released_; }

    // The project takes back what the dialog shows (before it saves, closes,
    // compiles or goes live): the fields the user changed go into the record
    // through the checks of a close. False when one is refused or still under
    // edit with a changed text: the dialog then shows it, selected, and a box
    // says why; the record and the dialog keep what they held.
    bool HandBack();
    // The project-file keys the dialog shows that the user changed (its
    // section "SLOT " + the slot's letter): section, key and text, three
    // entries each; empty for a dialog that keeps none, that was never
    // shown, or whose controls show what they showed when it opened (a
    // hand-written key they cannot show is left as the file holds it). The
    // project writes them with its own keys when it saves; the dialog's own
    // close writes them at once.
    QStringList ProjectKeyTexts() const;
    // A key of the project file that the dialog shows, as it writes it.
    struct TProjectKey {
        QString key;
        QString text;
        bool operator==(const TProjectKey&) const = default;
    };

signals:
    void StatusShown();   // a status tick has been shown (tests wait for it)

protected:
    friend class TManualPage;
    friend class TClockDivider;
    THostContext* Host() const;
    TCard& Card() const;
    void MarkModified() const;

    // The scope of a store: the card list is marked changed when a byte of
    // the record differs at its end from its start, so that a store which
    // puts back what the record holds leaves the project unchanged.
    class TStoreScope {
    public:
        explicit TStoreScope(const TCardFrame& frame);
        ~TStoreScope();
        TStoreScope(const TStoreScope&) = delete;
        TStoreScope& operator=(const TStoreScope&) = delete;

    private:
        const TCardFrame& frame_;
        QByteArray before_;
    };

    // A text shown from the record (loaded, or shown again after an edit):
    // the field keeps it as the text an edit starts from and a store
    // compares with.
    void ShowText(QLineEdit* edit, const QString& text);
    // Whether the user typed into the field since the record was last shown
    // in it (even the very text it showed), or its text differs from that one.
    bool Edited(const QLineEdit* edit) const;
    // A free text into its record field, when the user changed it.
    void StoreText(const QLineEdit* edit, QString& field, int capacity = 255) const;
    const TFrameSpec& Spec() const { return spec_; }
    void setBusy(bool busy) { busy_ = busy; }

    // Opening, after translation and the load: the dialog's own preparation.
    virtual void Prepare() {}
    // What the language's tags do not reach (combo items, tab texts,
    // composed captions): after the tree's translation, on show and before
    // a never-shown dialog prints.
    virtual void Translate() {}
    // Reads project-file keys before LoadFromCard.
    virtual void ReadKeys() {}
    // The dialog's keys in its slot's section (none by default).
    virtual QList<TProjectKey> ProjectKeys() const { return {}; }
    // The checks a close runs after the Busy refusal; false keeps it open.
    virtual bool ValidateClose() { return CheckPages(closeOrder_); }
    // Stores what a close takes over (default: StoreToCard).
    virtual void StoreOnClose() { StoreToCard(); }
    virtual void StatusTick(const TCardStatus&) {}
    virtual QList<TPrintLine> PrintLines() = 0;
    // Stores the card page only (dialogs with blocs); default: the record.
    virtual void StoreCardPage() { StoreToCard(); }
    // A checked field's colour and the live write of a commit.
    virtual bool WriteField(const TEditField& field, double value);
    virtual QWidget* FirstNameField() const { return nullptr; }
    virtual QTabWidget* Notebook() const { return nullptr; }

    // Edit protocol.
    void BindField(QLineEdit* edit, const TEditField& field);
    // A page check: the page's bound fields in their order, then the
    // dialog's own rows; the first failure goes through FailField.
    void CheckPage(int page);
    virtual void CheckPageExtra(int /*page*/) {}
    // The value a check compares: the record's for a field the user has not
    // typed into (its shown digits may round it), else the number its text reads.
    std::optional<double> CheckedValue(const QLineEdit* edit) const;
    // A check between two fields of a page, run by its page check after the
    // fields' own rows.
    void BindOrderedPair(const TOrderedPair& pair) { pairs_.append(pair); }
    // Whether a bound field passes its own check (as its Return would take it).
    bool FieldAccepted(const QLineEdit* edit) const;
    // Stores one page (TStore::Page); default: the whole record.
    virtual void StorePage(int /*page*/) { StoreToCard(); }
    // The bound fields of one page into the record (-1: all pages).
    void StoreFields(int page);
    // A store of `page` (-1: every page) through `store`. Live, the typed
    // values it takes go to the card first, each with its own parameter; a
    // value whose write fails (and every one after it) shows the record's
    // again, so the store leaves it, and they are named in one box; the
    // fields sent then show what the record holds. False when the dialog was
    // freed while a request ran: nothing of it may be touched then.
    bool StoreTyped(int page, const std::function<void()>& store);
    // An option box or combo box committed through a page check and a write.
    void BindChoice(QAbstractButton* box, const TChoice& choice);
    void BindChoice(QComboBox* combo, const TChoice& choice);
    // A field whose row reads as words around it ("[4096] points",
    // "pour [10] mm") goes by those words in the boxes that name it, as they
    // read when it is named, instead of by a caption in front of it.
    void NameByWords(const QWidget* field, QList<QLabel*> words);
    // A control that refuses the focus while a field is under edit.
    void GuardFocus(QWidget* control) { guarded_.append(control); control->installEventFilter(this); }
    // The page checks run on activation (the failure caught silently) and
    // before a close (the failure keeps the dialog open).
    void SetCheckOrders(QList<int> activation, QList<int> close);
    void CheckOnActivation();
    bool CheckPages(const QList<int>& pages);
    // The record fields of the bound fields into their controls (-1: all
    // pages), and back: a field whose text the user changed stores the
    // leading integer of its text (integer fields) or its value or the
    // fallback (real ones); an unchanged one leaves the record as it is, so
    // that the few digits a field shows never replace the record's own.
    void LoadFields(int page = -1);
    void StoreFields();
    void BindFreeText(QLineEdit* edit, TFocus refusalFocus = TFocus::Unchanged);
    void ColourFields(unsigned colour);
    void Colour(QWidget* w, unsigned colour);
    // The boxes disabled while a field is open or a request runs.
    void AddOptionBox(QAbstractButton* box) { optionBoxes_.append(box); }
    void EnableOptionBoxes(bool enabled);
    // Beep and the focus back to the field under edit (or the form); when
    // the field holds a typed number it refuses, a box says why, as its Enter
    // did, so that the user is never told to press Enter on it again. An
    // action of the user's (a click, a key, the close) also names a number
    // typed there and not yet taken; a focus a check moved names only a
    // refusal.
    enum class TSay { Typed, Refusal };
    void RefuseWhileBusy(TFocus fallback = TFocus::Form, TSay say = TSay::Typed);
    void FocusTo(TFocus where);
    // Print and Help buttons, refused while Busy.
    void BindPrintHelp(QPushButton* print, QPushButton* help);
    // A notebook whose page changes are refused while Busy (with a beep and
    // the focus back when beeps), and whose tabs are all in view.
    void GuardPages(QTabWidget* notebook, bool beeps);
    // A box's state set by code: its click handler does not run.
    static void SetCheckedQuietly(QAbstractButton* box, bool checked);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* e) override;

private:
    QString KeysSection() const;
    QString KeysFile() const;
    void WriteProjectKeys();
    // What a close's checks refused: the fields by caption, and whether all
    // of them show the record's own values (nothing the user typed).
    struct TCloseRefusal {
        QStringList names;
        bool recordOwn = false;
        QStringList reasons;   // why each typed number among them is refused
    };
    // What a close or a hand-back says of the values it refuses.
    QString RefusedText(const TCloseRefusal& refusal) const;
    void FormShow();
    bool CloseQuery();
    std::optional<TCloseRefusal> CloseChecks();
    // The names the dialog would store, checked with the rest of the project
    // as its load checks them: false after showing the field of a name the
    // load would refuse (its page, a beep, its text selected) and a box
    // naming both names.
    bool NamesAccepted();
    bool IsBound(const QLineEdit* edit) const;
    QString FieldCaption(const QWidget* field) const;
    QString UnderEditWhy() const;
    const QLineEdit* TypedUnderEdit() const;
    void NameUnderEdit();
    void LeaveEdit();
    // The focus gone to `now` goes back to the field under edit, while the
    // dialog is active.
    void KeepKeyboard(QWidget* now);
    void ShowRefusal(QWidget* field, const QString& why);
    // Why a bound field's number is not taken, in the user's words: the text
    // as typed, the field's name and what it takes; empty when it is taken.
    QString Refusal(const QLineEdit* edit) const;
    QString Refusal(const QLineEdit* edit, const TEditField& field) const;
    // Why the field is refused as it now reads: its own check's refusal of a
    // typed number, else the reason the last failed page check gave for it
    // while its text is the one refused then; empty when there is none.
    QString Why(QWidget* field) const;
    // Says in a box why the field is refused (Why), and gives the field the
    // focus back (`refocus`); false (nothing said) when there is no reason to say.
    bool NameRefusal(QWidget* field, bool refocus = true);
    void SetNeeded(bool needed);
    void Tick();
    void Enter(QLineEdit* edit, const TEditField& field);
    void Return(QLineEdit* edit, const TEditField& field);
    void Escape(QLineEdit* edit, const TEditField& field);
    void Store(TStore store, int page);
    // One typed value a live store sends: the committed field (its value as
    // the commit takes it) or another field the user typed into.
    struct TTypedWrite {
        QLineEdit* edit;
        const TEditField* field;
        double value;
    };
    QList<TTypedWrite> TypedWrites(int page, QLineEdit* committed, double committedValue) const;
    // Sends the writes in their order, the committed field's through `commit`
    // (told whether it may still send); after a write fails nothing more is
    // sent, and the other fields from there on show the record's value again
    // and are named in `failed`. False when the dialog was freed meanwhile.
    bool SendWrites(const QList<TTypedWrite>& writes, QLineEdit* committed, const std::function<void(bool)>& commit,
                    QStringList& failed);
    void ShowSent(const QList<TTypedWrite>& writes, const QLineEdit* committed);
    void NameUnsent(const QStringList& failed);
    void CheckPair(const TOrderedPair& pair);
    QLineEdit* Blamed(const TOrderedPair& pair) const;
    // The typed values a close or a hand-back stores, sent first when live;
    // false when one was not (the close or hand-back is then refused).
    bool SendBeforeClose();
    void Commit(QWidget* control, const TChoice& choice, int value, const std::function<void()>& turnBack);
    // The number a typed text gives the field (its blanks around it are no
    // part of it): a whole-only field takes a whole number only.
    static std::optional<double> TypedValue(const TEditField& field, const QString& text);
    static bool FieldValid(const TEditField& field, const QString& text);
    static bool InRange(const TEditField& field, double value);
    bool FieldOk(const QLineEdit* edit, const TEditField& field) const;
    static double TextValue(const TEditField& field, const QString& text);
    void ShowStored(QLineEdit* edit, const TEditField& field);
    void RestorePlace();
    void SavePlace();
    QString PlaceFile() const;                       // the project file that keeps the place, when there is one
    void PutPlace(TProjectFileEdit& edit) const;
    QString PlaceSection() const;
    static QString PlaceKey();
    static std::optional<QPoint> ReadPlace(const QString& text);
    bool placeWritten_ = false;                      // the close wrote the place with the keys
    TKeptPlace place_;                               // the place kept in the project file
    QString PrintCaption();

    TFrameSpec spec_;
    uint8_t slot_ = 0;
    uint8_t classOrdinal_ = 1;
    THostRef host_ = nullptr;
    TCardList** cards_ = nullptr;
    bool placementKept_ = false;   // the dialog keeps its place in the open project's file
    bool busy_ = false;
    QPointer<QWidget> editedControl_;
    bool ownFocusMove_ = false;   // the frame itself moves the focus off the field under edit
    QMetaObject::Connection keepKeys_;   // KeepKeyboard on every focus change
    QString savedText_;
    bool timerWasRunning_ = false;
    QTimer* statusTimer_ = nullptr;
    bool shownOnce_ = false;
    QList<TProjectKey> shownKeys_;   // the keys as last read or handed back
    TShownKeys shownValues_;         // the keys as the dialog showed them, with the file's texts then
    bool released_ = false;
    QList<QAbstractButton*> optionBoxes_;
    QList<QPair<QLineEdit*, TEditField>> fields_;
    QList<TOrderedPair> pairs_;
    QHash<const QLineEdit*, QString> shown_;
    QList<QPair<QLineEdit*, TFocus>> freeTexts_;
    QList<QPair<QTabWidget*, bool>> notebooks_;
    QList<QWidget*> guarded_;
    QList<int> activationOrder_, closeOrder_;
    QHash<const QWidget*, QList<QPointer<QLabel>>> namingWords_;
    QPointer<QWidget> failed_;   // the field the last failed check selected
    // The reason the last failed page check gave, for its field and the text
    // it held then; a new edit or a new close check drops it.
    struct TPageRefusal {
        QPointer<QWidget> field;
        QString text;
        QString why;
    };
    TPageRefusal pageRefusal_;
    QStringList warned_;         // the record's own invalid values the last close named
};

// A control named for findChild and, with a text number, translated on show.
using ui::named;

// A box that only shows a state (a status bit, an input's physical state):
// drawn as an enabled box, so its caption keeps the normal text colour, but
// no click or key reaches it.
void ShowOnly(QWidget* box);

} // namespace cards
