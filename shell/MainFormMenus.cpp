// The main window's menus, tool bars and status bar.
#include "model/services/Language.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "shell/Pictures.h"
#include "shell/ShellNames.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Builds the window's commands as named actions and records them in one table, so that menu items,
// submenus and tool buttons can all be found by control name through Command. Most captions start
// empty and the action carries a text number as its tag instead; entries without a number keep a
// fixed caption. The menus have to exist first, because the menu tool bar attaches them by name
// and the language menu fills a submenu made with the Options menu. Registering a name twice would
// replace the earlier action in the table.
void TMainForm::Register(const QString& name, QAction* action)
{
    action->setObjectName(name);
    commands_.insert(name, action);
}

// Enters the menu in two tables: menus_ gives the QMenu to fill or attach, while commands_ gives
// its menuAction, through which the whole menu can be enabled or disabled like a single item.
QMenu* TMainForm::NewMenu(const char* name, int tag, const QString& caption)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    setTag(menu, tag);
    menus_.insert(menu->objectName(), menu);
    Register(menu->objectName(), menu->menuAction());
    return menu;
}

// A submenu is an item of its parent that carries the submenu, both named
// after the control and tagged with its text number.
QMenu* TMainForm::NewSubMenu(QMenu* parent, const char* name, int tag, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    menus_.insert(menu->objectName(), menu);
    auto* item = new QAction(caption, parent);
    item->setMenu(menu);
    // A tag of 0 means the entry has no text number and keeps the caption passed in. Otherwise the
    // menu and its item get the same number, so either one leads to the same text.
    if (tag > 0) {
        setTag(menu, tag);
        setTag(item, tag);
    }
    parent->addAction(item);
    Register(menu->objectName(), item);
    return menu;
}

// Makes an item owned by its menu. Tag 0 leaves it untagged with its fixed caption, and a null
// shortcut leaves it without a key. The returned action lets the caller make it checkable or
// connect it directly.
QAction* TMainForm::NewItem(QMenu* menu, const char* name, int tag, const char* shortcut, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    if (tag > 0)
        setTag(item, tag);
    if (shortcut)
        item->setShortcut(QKeySequence(QLatin1String(shortcut)));
    addAction(item);   // its shortcut works wherever the focus is in this window
    Register(QLatin1String(name), item);
    return item;
}

// The item must already be registered under this name: Command gives null for an unknown one, and
// nothing would be connected. The handler takes no argument, so one that serves a checkable item
// reads the new state from the item itself.
void TMainForm::Wire(const char* name, void (TMainForm::*handler)())
{
    connect(Command(QLatin1String(name)), &QAction::triggered, this, handler);
}

// Must run before BuildMenuToolBar and BuildLanguageMenu, which look up by name the menus made
// here.
void TMainForm::BuildMenus()
{
    BuildProjectMenu();
    BuildEditionMenus();
    BuildCommunicationMenu();
    BuildDebugMenu();
    BuildOptionsMenu();
    BuildHelpMenu();
}

void TMainForm::BuildProjectMenu()
{
    // The names are the lookup keys for Wire and Command, so a changed name must be changed
    // wherever it is looked up; the numbers only choose the text.
    QMenu* m = NewMenu("MainMenuItemFichier", 1);
    NewItem(m, "MainMenuItemNew", 2, "Ctrl+N");
    NewItem(m, "MainMenuItemOpen", 3, "Ctrl+O");
    NewItem(m, "MainMenuItemSave", 4, "Ctrl+E");
    NewItem(m, "MainMenuItemSaveAs", 5);
    NewItem(m, "MainMenuItemCopy", 207);
    NewItem(m, "MainMenuItemClose", 6, "Ctrl+F");
    m->addSeparator();
    NewItem(m, "MainMenuItemSeachAll", 331, "Ctrl+L");
    NewItem(m, "MainMenuItemSort", 392);
    NewItem(m, "MainMenuItemCompile", 19, "Ctrl+P");
    NewItem(m, "MainMenuItemInformations", 391, "Ctrl+X");
    m->addSeparator();
    NewItem(m, "MainMenuItemConfigurationImpression", 7);
    NewItem(m, "MainMenuItemPrint", 8, "Ctrl+I");
    m->addSeparator();
    NewItem(m, "MainMenuItemQuit", 9, "Ctrl+Q");
    Wire("MainMenuItemSort", &TMainForm::MainMenuItemSortClick);
    Wire("MainMenuItemConfigurationImpression", &TMainForm::MainMenuItemConfigurationImpressionClick);
    Wire("MainMenuItemQuit", &TMainForm::MainMenuItemQuitClick);
}

void TMainForm::BuildEditionMenus()
{
    // The Edition and Configuration menus are both built here but share one tool button;
    // SetEditMenuPage decides which of them it drops down.
    QMenu* edit = NewMenu("MainMenuItemEdit", 11);
    NewItem(edit, "MainMenuItemAdd", 16, "Ctrl+A");
    NewItem(edit, "MainMenuItemModify", 49, "Ctrl+M");
    NewItem(edit, "MainMenuItemDelete", 17, "Ctrl+S");
    edit->addSeparator();
    NewItem(edit, "MainMenuItemView", 23, "Ctrl+V");

    QMenu* config = NewMenu("MainMenuItemConfig", 29);
    // The slot belongs to the card, not to the item's position: the first item, Serial 1, opens
    // slot 10, while Inputs, the fourth, opens slot 0. Reordering the rows is harmless as long as
    // each keeps its slot.
    const struct { const char* name; const char* caption; uint8_t slot; } cards[] = {
        {"MainMenuItemSerial11", "Serial 1", 10}, {"MainMenuItemSerial21", "Serial 2", 11},
        {"MainMenuItemSerial31", "Serial 3", 2},  {"MainMenuItemInputs", "Inputs", 0},
        {"MainMenuItemOutputs", "Outputs", 1}};
    for (const auto& card : cards) {
        QAction* item = NewItem(config, card.name, 0, nullptr, QLatin1String(card.caption));
        // Copied so that the lambda holds the number itself; the table is local and is gone by the
        // time the item is chosen.
        const uint8_t slot = card.slot;
        connect(item, &QAction::triggered, this, [this, slot] { ShowCardOfSlot(slot); });
    }
    NewItem(config, "MainMenuItemAccessoires", 212);
}

void TMainForm::BuildCommunicationMenu()
{
    QMenu* m = NewMenu("MainMenuItemCommunication", 326);
    QMenu* setup = NewSubMenu(m, "MainMenuItemSetup", 164);
    // Text 336 serves the send items of all three submenus and 337 both receive items, the submenu
    // telling them apart. A text number therefore does not identify a command; the control name
    // does.
    NewItem(setup, "MainMenuItemSendSetup", 336, "Ctrl+C");
    NewItem(setup, "MainMenuItemReceiveSetup", 337, "Ctrl+R");
    QMenu* variables = NewSubMenu(m, "MainMenuItemVariables", 87);
    NewItem(variables, "MainMenuItemSendVariables", 336, "Ctrl+G");
    NewItem(variables, "MainMenuItemReceiveVariables", 337, "Ctrl+J");
    QMenu* tasks = NewSubMenu(m, "MainMenuItemTasks", 167);
    NewItem(tasks, "MainMenuItemSendTasks", 336, "Ctrl+T");
    NewItem(tasks, "MainMenuItemClearTasks", 338, "Ctrl+K");
    QMenu* flash = NewSubMenu(m, "MainMenuItemFlash", 327);
    NewItem(flash, "MainMenuItemCopyFlash", 236, "Ctrl+Y");
    NewItem(flash, "MainMenuItemCheckFlash", 237, "Ctrl+Z");
    m->addSeparator();
    NewItem(m, "MainMenuItemRunTvk", 328, "Ctrl+B");
    NewItem(m, "MainMenuItemStopTvk", 329, "Ctrl+H");
    m->addSeparator();
    NewItem(m, "MainMenuItemRemote", 418);
}

void TMainForm::BuildDebugMenu()
{
    QMenu* m = NewMenu("MainMenuItemDebug", 330);
    // Checkable, so choosing it toggles its mark before triggered is emitted.
    NewItem(m, "MainMenuItemModeDebug", 339, "Ctrl+D")->setCheckable(true);
    m->addSeparator();
    // Accessories, a separator, then the slots 0, 1, 2: the item of slot n is
    // at position n + 2, where the card list writes the slot's card name.
    QMenu* cards = NewSubMenu(m, "MainMenuItemDebugConfiguration", 164);
    NewItem(cards, "MainMenuItemDebugKV71RT", 0, nullptr, QStringLiteral("Ostrelle"));
    cards->addSeparator();
    // The captions start empty. Adding or removing an entry above these three would shift their
    // positions, and a card name would then land on the wrong item.
    for (const char* name : {"MainMenuItemDebugSlot0", "MainMenuItemDebugSlot1", "MainMenuItemDebugSlot2"})
        NewItem(cards, name, 0, nullptr, QString());
    NewSubMenu(m, "MainMenuItemDebugTask", 167);
    m->addSeparator();
    NewItem(m, "MainMenuItemTerminal", 25, "Ctrl+U");
    NewItem(m, "MainMenuItemScope", 33, "Ctrl+W");
    Wire("MainMenuItemTerminal", &TMainForm::MainMenuItemTerminalClick);
}

void TMainForm::BuildOptionsMenu()
{
    QMenu* m = NewMenu("MainMenuItemOptions", 70);
    QMenu* program = NewSubMenu(m, "MainMenuItemQLN", 0, QStringLiteral("Ostrelle"));
    // Left empty here; BuildLanguageMenu fills it with the items for texts 1001 to 1016.
    NewSubMenu(program, "MainMenuItemLangue", 1000);
    QMenu* editor = NewSubMenu(program, "MainMenuItemEditeur", 72);
    NewItem(editor, "MainMenuItemHighlight", 76);

    QMenu* project = NewSubMenu(m, "MainMenuItemProjet", 344);
    QMenu* port = NewSubMenu(project, "MainMenuItemComPC", 345);
    for (uint8_t i = 1; i <= 4; ++i) {
        // The byte array keeps the built name alive during the call; NewItem copies it into a
        // QString, so the pointer is not needed afterwards.
        const QByteArray name = "MainMenuItemCOM" + QByteArray::number(i);
        QAction* item = NewItem(port, name.constData(), 0, nullptr, QStringLiteral("COM %1").arg(i));
        item->setCheckable(true);
        // The lambda takes i by value, so each item keeps its own port: COM 3 calls PortClick(3)
        // although the loop has long ended.
        connect(item, &QAction::triggered, this, [this, i] { PortClick(i); });
    }
    QMenu* model = NewSubMenu(project, "MainMenuItemModel", 0, QStringLiteral("Modèle"));
    QAction* vesk80 = NewItem(model, "MainMenuItemVesk80", 0, nullptr, QStringLiteral("Ostrelle 80"));
    QAction* vesk640 = NewItem(model, "MainMenuItemVesk640", 0, nullptr, QStringLiteral("Ostrelle 640"));
    // The two models are checkable but not grouped; ModelClick sets both marks so that exactly the
    // chosen one is checked.
    vesk80->setCheckable(true);
    vesk640->setCheckable(true);
    connect(vesk80, &QAction::triggered, this, [this] { ModelClick(TVesk::Vesk80); });
    connect(vesk640, &QAction::triggered, this, [this] { ModelClick(TVesk::Vesk640); });
    QMenu* compiler = NewSubMenu(project, "MainMenuItemCompilateur", 347);
    // These marks start cleared; ShowCompilerOptions sets the trace and debug marks from the
    // stored options.
    NewItem(compiler, "MainMenuItemCodeTrace", 349)->setCheckable(true);
    NewItem(compiler, "MainMenuItemCodeDebug", 0, nullptr, QStringLiteral("Debug"))->setCheckable(true);
    NewItem(compiler, "MainMenuItemParenthese", 350)->setCheckable(true);
    NewItem(project, "MainMenuItemMultitache", 348);
    Wire("MainMenuItemCodeTrace", &TMainForm::MainMenuItemCodeTraceClick);
    Wire("MainMenuItemCodeDebug", &TMainForm::MainMenuItemCodeDebugClick);
    Wire("MainMenuItemParenthese", &TMainForm::MainMenuItemParentheseClick);

    QMenu* os = NewSubMenu(m, "MainMenuItemOS", 411);
    NewItem(os, "MainMenuItemOSUpdate", 412);
    NewItem(os, "MainMenuItemOSClear", 413);
}

void TMainForm::BuildHelpMenu()
{
    QMenu* m = NewMenu("MainMenuItemHelp", 38);
    QAction* wizard = NewItem(m, "MainMenuItemWizard", 163);
    wizard->setCheckable(true);
    // The assistant starts switched on.
    wizard->setChecked(true);
    NewItem(m, "MainMenuItemIndex", 39, "F1");
    NewItem(m, "MainMenuItemSearch", 40)->setEnabled(false);
    NewItem(m, "MainMenuItemUseHelp", 41)->setEnabled(false);
    m->addSeparator();
    NewItem(m, "MainMenuItemAbout", 42);
    Wire("MainMenuItemIndex", &TMainForm::MainMenuItemIndexClick);
    Wire("MainMenuItemAbout", &TMainForm::MainMenuItemAboutClick);
}

// The language items: one per language the language file names (texts 1001
// to 1016), tagged with its text number. The item of the current language is
// checked; a stored language the file does not name falls back to language 0
// (a missing language file changes nothing).
void TMainForm::BuildLanguageMenu()
{
    QMenu* menu = Menu(QStringLiteral("MainMenuItemLangue"));
    const bool haveTexts = fileExists(programFolder() + QStringLiteral("/Str/") + LanguageRessource());
    // The second pass is needed only after a fallback. With language 5 stored and text 1006 empty,
    // the first pass checks no item and stores language 0; the second rebuilds the items and looks
    // for text 1001.
    for (int pass = 0; pass < 2; ++pass) {
        // Clearing also deletes the items of the first pass. They were added to the menu directly
        // and not through NewItem, so commands_ holds no pointer to them.
        menu->clear();
        QAction* current = nullptr;
        for (int i = 1; i <= 16; ++i) {
            const QString caption = ReadString(uint16_t(1000 + i));
            // Gaps are allowed: an empty text is skipped and the later languages keep their own
            // numbers, because the tag comes from i and not from the position in the menu.
            if (caption.isEmpty())
                continue;
            QAction* item = menu->addAction(caption);
            item->setObjectName(QStringLiteral("MainMenuItemLangue%1").arg(1000 + i));
            item->setCheckable(true);
            setTag(item, 1000 + i);
            connect(item, &QAction::triggered, this, [this, item] { LanguageClick(item); });
            if (1000 + i == 1001 + ReadLanguage())
                current = item;
        }
        if (current) {
            current->setChecked(true);
            return;
        }
        // Language 0 has nothing further to fall back to. Without the text file every caption may
        // be missing, which says nothing about the stored choice, so it is kept.
        if (ReadLanguage() == 0 || !haveTexts)
            return;
        WriteLanguage(0);
    }
}

// Gives the menus as text buttons in a tool bar. Each action only borrows a menu built earlier, so
// the same QMenu can be reached through Menu and through its button. The Edit button starts with
// the Configuration menu and text 29, the state SetEditMenuPage(0) also gives.
void TMainForm::BuildMenuToolBar()
{
    menuBar_ = new QToolBar(this);
    menuBar_->setObjectName(QStringLiteral("MainToolBarMenu"));
    menuBar_->setMovable(false);
    menuBar_->setFloatable(false);
    menuBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuBar_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    const struct { const char* name; int tag; const char* menu; } buttons[] = {
        {"MainToolButtonProject", 1, "MainMenuItemFichier"},
        {"MainToolButtonEdit", 29, "MainMenuItemConfig"},
        {"MainToolButtonCommunication", 326, "MainMenuItemCommunication"},
        {"MainToolButtonDebug", 330, "MainMenuItemDebug"},
        {"MainToolButtonOptions", 70, "MainMenuItemOptions"},
        {"MainToolButtonHelp", 38, "MainMenuItemHelp"}};
    for (const auto& b : buttons) {
        auto* action = new QAction(menuBar_);
        setTag(action, b.tag);
        action->setMenu(Menu(QLatin1String(b.menu)));
        menuBar_->addAction(action);
        Register(QLatin1String(b.name), action);
        // The bar makes the button widget when the action is added, so it can be fetched only
        // after addAction. InstantPopup opens the menu on a press, with no separate action of the
        // button.
        if (auto* button = qobject_cast<QToolButton*>(menuBar_->widgetForAction(action))) {
            button->setObjectName(QLatin1String(b.name));
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    addToolBar(Qt::TopToolBarArea, menuBar_);
}

void TMainForm::SetEditMenuPage(int page)
{
    QAction* button = Command(QLatin1String(Names::MainToolButtonEdit));
    const bool config = page <= 0;
    button->setMenu(Menu(QLatin1String(config ? Names::MainMenuItemConfig : Names::MainMenuItemEdit)));
    // Page 0 and below take text 29 and the Configuration menu. Later pages share the one Edition
    // menu but have their own texts: page 1 gives 11 and page 3 gives 13.
    setTag(button, config ? 29 : 10 + page);
    // Reads the text through the tag just set, so the caption changes with the page and the tag
    // still names the right text afterwards.
    const QString text = ReadString(uint16_t(tagOf(button)));
    button->setText(text);
    button->setToolTip(text);
}

// Needs buttonBar_ to exist, as the bar owns the action and makes its widget. The action is
// registered under the button's name, so a tool button and its menu item are two commands and have
// to be enabled or disabled together, as ShowAddButton does.
QAction* TMainForm::NewButton(const char* name, int tag, const char* picture)
{
    auto* action = new QAction(QIcon(ProgramPicture(QLatin1String(picture))), QString(), buttonBar_);
    setTag(action, tag);
    buttonBar_->addAction(action);
    Register(QLatin1String(name), action);
    if (QWidget* button = buttonBar_->widgetForAction(action))
        button->setObjectName(QLatin1String(name));
    return action;
}

void TMainForm::BuildButtonToolBar()
{
    buttonBar_ = new QToolBar(this);
    buttonBar_->setObjectName(QStringLiteral("MainToolBarButton"));
    buttonBar_->setMovable(false);
    buttonBar_->setFloatable(false);
    buttonBar_->setIconSize(QSize(24, 24));
    buttonBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The row order is the order on the bar, and the last field closes a group with a separator.
    // The numbers mostly differ from those of the matching menu items: New is 43 here and 2 in the
    // menu.
    const struct { const char* name; int tag; const char* picture; bool separatorAfter; } buttons[] = {
        {"MainToolButtonNew", 43, "ToolNew.png", false},
        {"MainToolButtonOpen", 44, "ToolOpen.png", false},
        {"MainToolButtonSave", 45, "ToolSave.png", false},
        {"MainToolButtonPrint", 47, "ToolPrint.png", true},
        {"MainToolButtonAdd", 54, "ToolAdd.png", false},
        {"MainToolButtonModify", 53, "ToolModify.png", false},
        {"MainToolButtonDelete", 55, "ToolDelete.png", false},
        {"MainToolButtonView", 62, "ToolView.png", true},
        {"MainToolButtonCompile", 56, "ToolCompile.png", true},
        {"MainToolButtonLink", 339, "ToolLink.png", true},
        {"MainToolButtonReceiveSetup", 171, "ToolReceiveSetup.png", false},
        {"MainToolButtonSendSetup", 170, "ToolSendSetup.png", true},
        {"MainToolButtonReceiveVariables", 21, "ToolReceiveVariables.png", false},
        {"MainToolButtonSendVariables", 20, "ToolSendVariables.png", true},
        {"MainToolButtonSendTasks", 22, "ToolSendTasks.png", false},
        {"MainToolButtonClearTasks", 238, "ToolClearTasks.png", true},
        {"MainToolButtonRunTvk", 328, "ToolRun.png", false},
        {"MainToolButtonStopTvk", 329, "ToolStop.png", true},
        {"MainToolButtonTerminal", 63, "ToolTerminal.png", false},
        {"MainToolButtonScope", 64, "ToolScope.png", false}};
    for (const auto& b : buttons) {
        NewButton(b.name, b.tag, b.picture);
        if (b.separatorAfter)
            buttonBar_->addSeparator();
    }
    // Starts a new row, so the buttons stand below the menu tool bar when that one was added
    // first.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, buttonBar_);
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    bar->setSizeGripEnabled(false);
    const int widths[] = {100, 0, 100, 100, 100, 100, 50};
    // One index gives a panel its width, its object name and its place in panels_, so index 3 is
    // MainStatusBarPanel3 throughout. Inserting a panel moves the numbers of all that follow it.
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("MainStatusBarPanel%1").arg(i));
        // A fixed width keeps a long text in one panel from pushing the others aside.
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel);
        panels_.append(panel);
    }
}
