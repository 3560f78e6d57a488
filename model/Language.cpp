/*
 * Puts the texts of the chosen language on widgets, menus and actions. A component's tag gives a
 * text number, textOf adds an offset for entries in a series, and ReadString looks the number up
 * under the current language index. SetLanguageRessource has to name the text file first; until
 * then lookups come back empty. SetLanguage picks the routine by the component's class, and
 * SetLanguageTree applies it across a window.
 */
#include "model/Language.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UserHome.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace {

QString& ressource()
{
    static QString name;
    return name;
}

constexpr int kTextCap = 255;

// Text number of a tag plus an offset, in 16 bits.
uint16_t textNumber(int tag, int offset = 0) { return static_cast<uint16_t>(tag + offset); }

QString textOf(int tag, int offset = 0) { return ReadString(textNumber(tag, offset)); }

// Declared ahead because menus and actions call each other's routine in turn.
void translateAction(QAction* action);

void translateMenu(QMenu* menu)
{
    const int tag = tagOf(menu);
    if (tag > 0)
        menu->setTitle(textOf(tag));
    for (QAction* action : menu->actions())
        translateAction(action);
}

void translateAction(QAction* action)
{
    if (action->isSeparator())
        return;
    const int tag = tagOf(action);
    if (tag > 0)
        action->setText(textOf(tag));
    if (QMenu* sub = action->menu(); sub && sub != action->parent())
        translateMenu(sub);
}

void translateToolBar(QToolBar* bar)
{
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = textOf(tagOf(action));
        action->setText(text);
        action->setToolTip(text);
    }
}

// Entry i takes text number tag + i, so the numbers must follow the order of the entries: tag 152
// with six entries uses 152 to 157.
void translateCombo(QComboBox* combo)
{
    const int selected = combo->currentIndex();
    const int tag = tagOf(combo);
    if (tag > 0)
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, textOf(tag, i));
    combo->setCurrentIndex(selected);
}

void translateGroup(QGroupBox* group)
{
    const int tag = tagOf(group);
    if (tag <= 0)
        return;
    group->setTitle(textOf(tag));
    // The title takes the tag itself and the radio buttons the numbers after it, in child order:
    // tag 40 gives 41 to the first button and 42 to the second. Buttons nested deeper are not
    // counted.
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setText(textOf(tag, 1 + i));
}

void translateWidget(QWidget* widget)
{
    const int tag = tagOf(widget);
    // Toolbars come before the tag test because their texts hang on the tags of their actions, not
    // on their own.
    if (auto* bar = qobject_cast<QToolBar*>(widget))
        translateToolBar(bar);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        translateCombo(combo);
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        translateGroup(group);
    if (tag <= 0)
        return;
    if (widget->isWindow())
        widget->setWindowTitle(textOf(tag));
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(textOf(tag));
    // A tool button is also a QAbstractButton, so it is tested first: it gets the text as a
    // tooltip and keeps its caption.
    if (auto* tool = qobject_cast<QToolButton*>(widget))
        tool->setToolTip(textOf(tag));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(textOf(tag));
    if (auto* tabs = qobject_cast<QTabBar*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, textOf(tag, i));
    if (auto* pages = qobject_cast<QTabWidget*>(widget))
        for (int i = 0; i < pages->count(); ++i)
            pages->setTabText(i, textOf(tag, i));
}

} // namespace

void SetLanguageRessource(const QString& fileName) { ressource() = fileName; }

QString LanguageRessource() { return ressource(); }

uint8_t ReadLanguage()
{
    // A stored 258, for example, reads as language 2.
    return static_cast<uint8_t>(IniFile(userFile(QStringLiteral("QLN.INI"))).readInteger(QStringLiteral("Setup"), QStringLiteral("Language"), 0) & 0xFF);
}

void WriteLanguage(uint8_t index)
{
    IniFile(userFile(QStringLiteral("QLN.INI"))).writeInteger(QStringLiteral("Setup"), QStringLiteral("Language"), index);
}

QString ReadString(uint16_t number)
{
    if (ressource().isEmpty())
        return QString();
    const IniFile file(resolvePath(programFolder() + QStringLiteral("/Str/") + ressource()));
    // With language 2, text 299 is read from section 299, key 2, and cut to 255 characters.
    return file.readString(QString::number(number), QString::number(ReadLanguage())).left(kTextCap);
}

void SetLanguage(QObject* component)
{
    if (!component)
        return;
    // QMenu is itself a QWidget, so it must be tested before the widget branch or it would not
    // reach translateMenu.
    if (auto* menu = qobject_cast<QMenu*>(component))
        translateMenu(menu);
    else if (auto* action = qobject_cast<QAction*>(component))
        translateAction(action);
    else if (auto* widget = qobject_cast<QWidget*>(component))
        translateWidget(widget);
}

void SetLanguageTree(QObject* window)
{
    if (!window)
        return;
    SetLanguage(window);
    // Untagged toolbars are passed on too, since their actions carry the tags.
    for (QObject* child : window->findChildren<QObject*>())
        if (tagOf(child) != 0 || qobject_cast<QToolBar*>(child) || qobject_cast<QComboBox*>(child))
            SetLanguage(child);
}

void setTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

int tagOf(const QObject* object)
{
    const QVariant v = object->property(kTagProperty);
    return v.isValid() ? v.toInt() : 0;
}
