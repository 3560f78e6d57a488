// The main window's own small commands: language, assistant, help, about,
// sorting the variables, printer set-up, quitting, the card items of the
// Configuration menu, and the project's port, model and compiler options.
#include "model/project/CardList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "model/project/ProjectSettings.h"
#include "model/project/VarList.h"
#include "platform/FileResolver.h"
#include "model/services/HelpService.h"
#include "platform/MessageService.h"
#include "shell/AboutBox.h"
#include "shell/MainForm.h"
#include "shell/ShellNames.h"
#include "shell/StartUp.h"
#include <QAction>
#include <QListWidget>
#include <QMenu>

// Carries out menu choices by storing the choice first where there is one and then bringing the
// check marks in line with it. Port, model and compiler choices go through ChangeProjectSetting
// with the shared host context, and items are found by control name, so the menus must be built
// before a handler runs. A language item's text number gives its language: tag 1003 stores
// language 2. The new language and the ChangeLanguage flag are in place before MainTimerTimer is
// called.
void TMainForm::LanguageClick(QAction* item)
{
    for (QAction* other : Menu(QLatin1String(Names::MainMenuItemLangue))->actions())
        other->setChecked(false);
    WriteLanguage(uint8_t(tagOf(item) - 1000 - 1));
    item->setChecked(true);
    host_.ChangeLanguage = true;
    InstallQtTranslations();
    MainTimerTimer();   // the menus change language at once
}

void TMainForm::MainMenuItemIndexClick()
{
    // The help file's base name is itself a text, number 2000, so it comes from the same source as
    // the captions.
    showHelp(ReadString(2000) + QStringLiteral(".hlp"), 0);
}

void TMainForm::MainMenuItemAboutClick()
{
    TAboutBox about(this);
    about.exec();
}

void TMainForm::MainMenuItemSortClick()
{
    if (ShowMessageBox(ReadString(393), ReadString(102), MessageStyle::YesNo) != MessageResult::Yes)
        return;
    // Without a project window, or when it holds no such list, Sort receives null for the rows.
    QListWidget* rows =
        projectWindow_ ? projectWindow_->findChild<QListWidget*>(QStringLiteral("ProjectListBoxVar")) : nullptr;
    host_.VarList->Sort(host_.ProjectFile, rows);
}

void TMainForm::MainMenuItemConfigurationImpressionClick()
{
    RunPrinterSetup(this);
}

// Goes through close(), so quitting meets the same closeEvent as closing the window by its frame.
void TMainForm::MainMenuItemQuitClick() { close(); }

// A card dialog needs the project on disk; a new project must be saved first.
void TMainForm::ShowCardOfSlot(uint8_t slot)
{
    // A path alone is not enough: a project whose file has since been removed also gets the
    // message.
    if (!host_.ProjectFile.isEmpty() && fileExists(host_.ProjectFile))
        host_.CardList->ShowCard(slot);
    else
        ShowMessageBox(ReadString(270), ReadString(271), MessageStyle::IconInformation);
}

void TMainForm::PortClick(uint8_t port)
{
    ChangeProjectSetting(host_, TProjectSetting::Port, port);
    // All four marks are set because the items have no exclusive group. Choosing the current port
    // again would otherwise clear its mark, since Qt toggles a checkable item before triggered.
    for (int i = 1; i <= 4; ++i)
        Command(QLatin1String(Names::MainMenuItemCOM) + QString::number(i))->setChecked(i == port);
}

void TMainForm::ModelClick(TVesk model)
{
    ChangeProjectSetting(host_, TProjectSetting::Model, int32_t(model));
    Command(QLatin1String(Names::MainMenuItemVesk80))->setChecked(model == TVesk::Vesk80);
    Command(QLatin1String(Names::MainMenuItemVesk640))->setChecked(model == TVesk::Vesk640);
}

void TMainForm::MainMenuItemCodeTraceClick()
{
    // The item has already toggled here, so isChecked gives the state just chosen.
    const bool trace = Command(QLatin1String(Names::MainMenuItemCodeTrace))->isChecked();
    ChangeProjectSetting(host_, TProjectSetting::Debug, int32_t(trace ? TDebug::CodeDeTrace : TDebug::PasDeDebug));
}

void TMainForm::MainMenuItemCodeDebugClick()
{
    QAction* trace = Command(QLatin1String(Names::MainMenuItemCodeTrace));
    if (Command(QLatin1String(Names::MainMenuItemCodeDebug))->isChecked()) {
        ChangeProjectSetting(host_, TProjectSetting::Debug, int32_t(TDebug::CodeDeDebug));
        // Full debug includes trace, so the trace item is checked and locked. It stays checked
        // when debug is switched off again, so the setting then becomes CodeDeTrace even if trace
        // was off before.
        trace->setChecked(true);
        trace->setEnabled(false);
    } else {
        trace->setEnabled(true);
        ChangeProjectSetting(host_, TProjectSetting::Debug,
                             int32_t(trace->isChecked() ? TDebug::CodeDeTrace : TDebug::PasDeDebug));
    }
}

void TMainForm::MainMenuItemParentheseClick()
{
    ChangeProjectSetting(host_, TProjectSetting::Parenthese,
                         Command(QLatin1String(Names::MainMenuItemParenthese))->isChecked() ? 1 : 0);
}

// The trace and debug items as the compiler options say.
void TMainForm::ShowCompilerOptions()
{
    const TDebug debug = host_.CompilerOptions.Debug;
    QAction* trace = Command(QLatin1String(Names::MainMenuItemCodeTrace));
    QAction* full = Command(QLatin1String(Names::MainMenuItemCodeDebug));
    trace->setChecked(debug != TDebug::PasDeDebug);
    full->setChecked(debug == TDebug::CodeDeDebug);
    // Keeps the same lock as MainMenuItemCodeDebugClick; setChecked does not emit triggered, so
    // showing the options writes nothing back.
    trace->setEnabled(!full->isChecked());
}
