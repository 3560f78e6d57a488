/*
 * Runs the card library against a host and a card list owned by the test, and plays the main
 * window's part when a dialog closes. SetUp fills the host before it opens the library; a close
 * then travels from the library through the plain function notify to the current fixture, whose
 * Answer counts it and deletes the slot. Deletions are deferred, so tests call Settle before they
 * check that a dialog is gone.
 */
#include "tests/cards/CardsTestSupport.h"

#include "model/project/CardDefaults.h"
#include "model/services/Language.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Lets notify, a plain function, find the running fixture; null outside SetUp and TearDown, when
// notifications are ignored.
CardsTest* current = nullptr;

// The main window's answer to a card dialog's close notification.
void notify(THostContext*, int32_t code, int32_t argument)
{
    if (current)
        current->Answer(code, argument);
}

} // namespace

void CardsTest::Answer(int32_t code, int32_t argument)
{
    if (code != kNotifyCardClosed)
        return;
    ++notifications;
    library.Delete(uint8_t(argument));
}

void CardsTest::SetUp()
{
    QuilderTest::SetUp();
    SetLanguageRessource(QStringLiteral("KRDCFG.STR"));
    current = this;
    host.Notify = &notify;
    host.CardList = &list;
    library.Open(&hostVariable, &listVariable);
}

void CardsTest::TearDown()
{
    // Empties the slots while host, list and current are still valid, as freeing a dialog can call
    // back into them.
    for (int slot = 0; slot < cards::TCardLibrary::kSlots; ++slot)
        library.Delete(uint8_t(slot));
    Settle();
    current = nullptr;
    QuilderTest::TearDown();
}

void CardsTest::Place(int slot, TModel model, const QString& name)
{
    TCard& c = list.List[size_t(slot)];
    changeModel(c, model);
    c.Name = name.isEmpty() ? QStringLiteral("CARD%1").arg(slot) : name;
    list.InitCard(slot);
}

cards::TCardFrame* CardsTest::Open(int slot)
{
    library.Affect(uint8_t(slot));
    library.Show(uint8_t(slot));
    cards::TCardFrame* d = library.Dialog(uint8_t(slot));
    if (d) {
        QApplication::setActiveWindow(d);
        d->activateWindow();
        QCoreApplication::processEvents();
    }
    return d;
}

void CardsTest::Focus(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void CardsTest::Type(QLineEdit* edit, const QString& text)
{
    Focus(edit);
    edit->setText(text);
}

void CardsTest::Key(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

void CardsTest::ShowPageOf(QWidget* w)
{
    // Looks at each notebook of the window, so nested ones are turned too.
    for (QTabWidget* pages : w->window()->findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(w))
                pages->setCurrentIndex(i);
}

void CardsTest::Settle()
{
    for (int i = 0; i < 3; ++i) {
        // Asked for by type because processEvents alone may leave deferred deletions waiting; the
        // rounds repeat since handling one event can post another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool CardsTest::Needed(int slot) const
{
    return const_cast<THostContext&>(host).withTvkData([&](TTvkData& d) { return d.CardStatusTab[size_t(slot)].NeededBySetup; });
}

void CardsTest::SetStatus(int slot, const TCardStatus& status)
{
    host.withTvkData([&](TTvkData& d) { d.CardStatusTab[size_t(slot)].CardStatus = status; });
}

bool CardsTest::NextTick(cards::TCardFrame* dialog)
{
    // Counts signals from here on, so an earlier tick doesn't satisfy the wait; false means that
    // the time ran out.
    QSignalSpy spy(dialog, &cards::TCardFrame::StatusShown);
    return spy.wait(int(kWaitLimit.count()));
}

void CardsTest::MakeProjectFile()
{
    writeFile(ProjectFile(), "[Project]\r\nName=DEMO\r\n");
    host.ProjectFile = ProjectFile();
}

// The mask drops the alpha byte: 0xFFC0C0C0 becomes 0xC0C0C0.
unsigned ColourOf(const QWidget* w) { return w->palette().color(QPalette::Base).rgb() & 0xFFFFFF; }

QString FocusName()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QString();
    if (qobject_cast<QTabBar*>(w) && qobject_cast<QTabWidget*>(w->parentWidget()))
        return w->parentWidget()->objectName();
    return w->objectName();
}
