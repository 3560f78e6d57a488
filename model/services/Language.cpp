#include "model/services/Language.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UserHome.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <link.h>

namespace {

constexpr int kTextCap = 255;

IniFile userConfig() { return IniFile(userFile(QStringLiteral("QLN.INI"))); }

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

// Language file named by the program, for the core library's own texts.
QMutex programLock;
QString programRessource;

struct Lookup {
    const void* address;
    bool inMain = false;
};

// True when the address lies in a loaded segment of the main executable (the
// first object the dynamic linker lists).
bool inMainExecutable(const void* address)
{
    Lookup lookup{address};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* l = static_cast<Lookup*>(data);
            const auto a = reinterpret_cast<ElfW(Addr)>(l->address);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                if (ph.p_type == PT_LOAD && a >= start && a < start + ph.p_memsz)
                    l->inMain = true;
            }
            return 1;   // the main executable comes first: stop after it
        },
        &lookup);
    return lookup.inMain;
}

} // namespace

uint8_t ReadLanguage()
{
    const int value = userConfig().readInteger(QStringLiteral("Setup"), QStringLiteral("Language"), 0);
    return static_cast<uint8_t>(value & 0xFF);
}

void WriteLanguage(uint8_t index)
{
    userConfig().writeInteger(QStringLiteral("Setup"), QStringLiteral("Language"), index);
}

QString ReadStringFrom(const QString& fileName, uint16_t number)
{
    if (fileName.isEmpty())
        return QString();
    const IniFile file(resolvePath(programFolder() + QStringLiteral("/Str/") + fileName));
    return file.readString(QString::number(number), QString::number(ReadLanguage())).left(kTextCap);
}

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

QString ProgramLanguageRessource()
{
    QMutexLocker lock(&programLock);
    return programRessource;
}

void NoteLanguageRessource(const QString& fileName, const void* moduleAddress)
{
    if (!inMainExecutable(moduleAddress))
        return;
    QMutexLocker lock(&programLock);
    programRessource = fileName;
}

void setTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

int tagOf(const QObject* object)
{
    const QVariant v = object->property(kTagProperty);
    return v.isValid() ? v.toInt() : 0;
}

// The core library's own code: the program's language file.
inline namespace quilder_core_texts {

void SetLanguageRessource(const QString& fileName)
{
    QMutexLocker lock(&programLock);
    programRessource = fileName;
}

QString LanguageRessource() { return ProgramLanguageRessource(); }

QString ReadString(uint16_t number) { return ReadStringFrom(ProgramLanguageRessource(), number); }

void SetLanguage(QObject* component) { SetLanguageFrom(ProgramLanguageRessource(), component); }

void SetLanguageTree(QObject* window) { SetLanguageTreeFrom(ProgramLanguageRessource(), window); }

} // namespace quilder_core_texts
