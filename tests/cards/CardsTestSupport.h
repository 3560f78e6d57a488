#pragma once
// What the card library's tests share: a host context and card list of their
// own, a library instance whose close notification is answered as the main
// window answers it (Delete of the slot, during the notification), and small
// helpers to focus, type and click by objectName.
#include "cards/CardLibrary.h"
#include "model/project/CardList.h"
#include "model/services/Printing.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class CardsTest : public QuilderTest {
public:
    // The main window's answer to a library window's notification.
    void Answer(int32_t code, int32_t argument);

protected:
    void SetUp() override;
    void TearDown() override;

    // Puts a card of that model in the slot (named, with its defaults).
    void Place(int slot, TModel model, const QString& name = QString());
    // Affect and Show of the slot; the shown dialog, active.
    cards::TCardFrame* Open(int slot);
    template <class T = QWidget>
    T* Control(int slot, const QString& name) const
    {
        cards::TCardFrame* d = library.Dialog(uint8_t(slot));
        return d ? d->findChild<T*>(name) : nullptr;
    }
    // Focus into a field (its OnEnter runs), type a text over it, press a key.
    static void Focus(QWidget* w);
    static void Type(QLineEdit* edit, const QString& text);
    static void Key(QWidget* w, Qt::Key key);
    // Turns the notebooks that hold a control to its page.
    static void ShowPageOf(QWidget* w);
    // Processes events until the dialogs freed with deleteLater are gone.
    static void Settle();
    bool Needed(int slot) const;
    void SetStatus(int slot, const TCardStatus& status);
    // Waits for the dialog's next status tick (live mode).
    static bool NextTick(cards::TCardFrame* dialog);
    QString ProjectFile() const { return path(QStringLiteral("DEMO.PRJ")); }
    void MakeProjectFile();

    RecordingMessages messages;   // no box ever waits for a user
    THostContext host;
    THostContext* hostVariable = &host;
    TCardList list;
    TCardList* listVariable = &list;
    cards::TCardLibrary library;
    int notifications = 0;
};

// A line for the host's SendMessageToThread whose exchange runs During (when
// set) while the request is on it, then answers Result (0: accepted).
struct ProbeLine {
    static inline std::function<void()> During;
    static inline uint8_t Result = 0;
    static uint8_t Send(tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t)
    {
        if (During)
            During();
        return Result;
    }
};

// The objectName of the focused control; a notebook's tab bar counts as its notebook.
QString FocusName();

// The colour a field shows (its base colour, 0xRRGGBB).
unsigned ColourOf(const QWidget* w);
