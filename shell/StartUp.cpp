/*
 * Runs the program from the first system settings to the exit code. QuilderMain creates the main
 * window before the splash, because the binder that loads the libraries belongs to it. The
 * language check and BindLibraries both report failure as a non-empty text, so one branch handles
 * either: it shows the text on the splash, waits and returns 1. On success the splash is gone
 * before the main window appears and the message loop starts.
 */
#include "shell/StartUp.h"

#include "model/services/BlockedClose.h"
#include "model/services/ModalComeBack.h"
#include "model/services/Language.h"
#include "platform/FileSizeLimit.h"
#include "platform/MessageService.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/SplashScreen.h"
#include "shell/StartupLog.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <iterator>

namespace {

// Shows a status text and lets the window system draw it.
void ShowStatus(TSplashScreen& splash, const QString& text, const std::function<void(const QString&)>& log)
{
    splash.SetStatus(text);
    log(QStringLiteral("status ") + text);
    // No event loop runs yet during binding, so pending paint events are handled here.
    QCoreApplication::processEvents();
}

// Starts the splash's delay and runs the window system until it has closed.
void WaitForSplash(TSplashScreen& splash)
{
    // A local loop waits for the splash alone; the connection is made before the delay starts, so
    // a quick close is not missed.
    QEventLoop loop;
    QObject::connect(&splash, &TSplashScreen::Closed, &loop, &QEventLoop::quit);
    splash.StartDelay(SplashDelay());
    // A splash that was closed earlier sends no further Closed signal, and the loop would never
    // end.
    if (splash.isVisible())
        loop.exec();
}

} // namespace

int SplashDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUILDER_SPLASH_MS", &ok);
    // An unset, non-numeric or negative value gives 2000; 0 is accepted as it stands.
    return ok && ms >= 0 ? ms : 2000;
}

QString CheckLanguageFile(const QString& fileName, const std::function<void(const QString&)>& log)
{
    constexpr uint16_t kTextLoading = 333;   // the first text the start-up shows
    const QString failure = LanguageFileFailure(fileName, kTextLoading);
    if (failure.isEmpty())
        return failure;
    log(QStringLiteral("language ") + failure);
    showMessage(failure + QStringLiteral("\nThe program stops."), QLatin1String(kProgramTitle), MessageStyle::IconError);
    return failure;
}

bool InstallQtTranslations()
{
    // The locale of each language index of the language files.
    static const char* const kLocales[] = {"fr", "en"};
    static QTranslator* installed = nullptr;
    // The former translator goes first, so a repeated call never leaves two installed. If the new
    // one then fails to load, Qt falls back to its built-in English.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const uint8_t language = ReadLanguage();
    if (language >= std::size(kLocales) || qstrcmp(kLocales[language], "en") == 0)
        return true;   // Qt's own texts are English
    // Owned locally until loaded, so a failed load frees it; afterwards the static pointer keeps
    // it for the next call.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLatin1String(kLocales[language])), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

QString BindLibraries(Tvkdyna& binder, TSplashScreen& splash, const std::function<void(const QString&)>& log)
{
    for (int i = 0; i < kLibraryCount; ++i) {
        const QString file = LibraryFileName(i);
        // Progress and status are set before the load, so the splash names the library being
        // worked on while Load blocks.
        splash.SetProgress(LibraryTable()[i].Progress);
        log(QStringLiteral("progress %1").arg(LibraryTable()[i].Progress));
        ShowStatus(splash, ReadString(333) + QLatin1Char(' ') + file + QStringLiteral(" ..."), log);
        if (!binder.Load(i))
            return ReadString(334) + QLatin1Char(' ') + file;
    }
    return QString();
}

int QuilderMain(int argc, char** argv)
{
    FailWritesPastTheFileSizeLimit();
    QElapsedTimer clock;
    // Started before QApplication, so the time logged with "shown" includes Qt's own start.
    clock.start();
    QApplication app(argc, argv);
    // The language file takes its name from the executable: Quilder.exe gives Quilder.STR.
    const QString languageFile =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".STR");
    SetLanguageRessource(languageFile);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    if (!InstallQtTranslations())
        StartupLog(QStringLiteral("Qt's translations for the language are missing"));
    // A close box clicked while the compile or a transfer blocks the window
    // gets its answer instead of being lost.
    WatchBlockedCloses();
    // A modal box minimised comes back: the program would take no input.
    WatchMinimisedModals();

    auto* mainForm = new TMainForm;
    mainForm->Binder().SetObserver(&StartupLog);
    // The observer holds a reference to the local clock; both exits delete the main window before
    // the clock goes out of scope.
    mainForm->SetObserver([&clock](const QString& event) {
        StartupLog(event == QLatin1String("shown") ? event + QStringLiteral(" %1").arg(clock.elapsed()) : event);
    });

    auto* splash = new TSplashScreen;
    splash->show();
    // Draws at once, as no event loop is running to do it.
    splash->repaint();
    QString failure = CheckLanguageFile(languageFile, &StartupLog);
    if (failure.isEmpty())
        failure = BindLibraries(mainForm->Binder(), *splash, &StartupLog);
    if (!failure.isEmpty()) {
        // The failure stays on the splash for its delay; the main window is never shown.
        ShowStatus(*splash, failure, &StartupLog);
        WaitForSplash(*splash);
        delete splash;
        delete mainForm;
        StartupLog(QStringLiteral("exit 1"));
        return 1;
    }
    ShowStatus(*splash, ReadString(335), &StartupLog);
    splash->HideProgress();
    WaitForSplash(*splash);
    delete splash;

    mainForm->show();
    // The zero timer fires only once app.exec runs, after the window has been shown.
    if (qEnvironmentVariableIntValue("QUILDER_QUIT_WHEN_SHOWN") == 1)
        QTimer::singleShot(0, mainForm, &QWidget::close);
    const int code = app.exec();
    delete mainForm;
    StartupLog(QStringLiteral("exit %1").arg(code));
    return code;
}
