// The translation of windows by their controls' text numbers: the part of the
// language service that needs Qt Widgets, in the window side of the core
// library (the lookups themselves are in Language.cpp).
#include "model/services/Language.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The texts of one language file, looked up by tag (+ offset, in 16 bits).
class Texts {
public:
    explicit Texts(const QString& fileName) : file_(fileName) {}
    QString of(int tag, int offset = 0) const
    {
        return ReadStringFrom(file_, static_cast<uint16_t>(tag + offset));
    }

private:
    QString file_;
};

void translateAction(const Texts& texts, QAction* action);

// A menu: its title when tagged, then every item, recursively.
void translateMenu(const Texts& texts, QMenu* menu)
{
    const int tag = tagOf(menu);
    if (tag > 0)
        menu->setTitle(texts.of(tag));
    for (QAction* action : menu->actions())
        translateAction(texts, action);
}

// A menu item: its text when tagged; a submenu is translated in any case.
void translateAction(const Texts& texts, QAction* action)
{
    if (action->isSeparator())
        return;
    const int tag = tagOf(action);
    if (tag > 0)
        action->setText(texts.of(tag));
    if (QMenu* sub = action->menu())
        translateMenu(texts, sub);
}

// Every button of a tool bar takes the text of its own tag, whatever it is, as
// text and tooltip.
void translateToolBar(const Texts& texts, QToolBar* bar)
{
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = texts.of(tagOf(action));
        action->setText(text);
        action->setToolTip(text);
    }
}

// Items Tag + i; the selected item is kept, also when the combo is not tagged.
void translateCombo(const Texts& texts, QComboBox* combo)
{
    const int selected = combo->currentIndex();
    const int tag = tagOf(combo);
    if (tag > 0)
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, texts.of(tag, i));
    combo->setCurrentIndex(selected);
}

// A group box: its title; when it holds radio buttons it is a radio group and
// item i takes the text of Tag + 1 + i.
void translateGroup(const Texts& texts, QGroupBox* group, int tag)
{
    group->setTitle(texts.of(tag));
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setText(texts.of(tag, 1 + i));
}

void translateTabs(const Texts& texts, QWidget* widget, int tag)
{
    if (auto* tabs = qobject_cast<QTabBar*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, texts.of(tag, i));
    if (auto* pages = qobject_cast<QTabWidget*>(widget))
        for (int i = 0; i < pages->count(); ++i)
            pages->setTabText(i, texts.of(tag, i));
}

// A button: a tool button stands for a speed button and gets only its tooltip.
void translateButton(const Texts& texts, QAbstractButton* button, int tag)
{
    if (qobject_cast<QToolButton*>(button))
        button->setToolTip(texts.of(tag));
    else
        button->setText(texts.of(tag));
}

void translateWidget(const Texts& texts, QWidget* widget)
{
    if (auto* bar = qobject_cast<QToolBar*>(widget))
        translateToolBar(texts, bar);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        translateCombo(texts, combo);
    const int tag = tagOf(widget);
    if (tag <= 0)
        return;
    if (widget->isWindow())
        widget->setWindowTitle(texts.of(tag));   // forms and file dialogs
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(texts.of(tag));           // labels and captioned panels
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        translateButton(texts, button, tag);
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        translateGroup(texts, group, tag);
    translateTabs(texts, widget, tag);
}

} // namespace

void SetLanguageFrom(const QString& fileName, QObject* component)
{
    if (!component)
        return;
    const Texts texts(fileName);
    if (auto* menu = qobject_cast<QMenu*>(component))
        translateMenu(texts, menu);
    else if (auto* action = qobject_cast<QAction*>(component))
        translateAction(texts, action);
    else if (auto* widget = qobject_cast<QWidget*>(component))
        translateWidget(texts, widget);
}

void SetLanguageTreeFrom(const QString& fileName, QObject* window)
{
    if (!window)
        return;
    SetLanguageFrom(fileName, window);
    for (QObject* child : window->findChildren<QObject*>()) {
        if (tagOf(child) != 0 || qobject_cast<QToolBar*>(child) || qobject_cast<QComboBox*>(child))
            SetLanguageFrom(fileName, child);
    }
}

// The core library's own code: the program's language file.
inline namespace quilder_core_texts {

void SetLanguage(QObject* component) { SetLanguageFrom(ProgramLanguageRessource(), component); }

void SetLanguageTree(QObject* window) { SetLanguageTreeFrom(ProgramLanguageRessource(), window); }

} // namespace quilder_core_texts
