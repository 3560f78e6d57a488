#pragma once
// The program's start: language file, main window, splash, the binding of the
// nine libraries, then the message loop.
//
// Environment: QUILDER_SPLASH_MS sets the splash's closing delay (2000 ms when
// unset; 0 skips the wait), QUILDER_STARTUP_LOG names the start-up log, and
// QUILDER_QUIT_WHEN_SHOWN=1 closes the main window right after its first
// showing (tests and the start-up benchmark).
#include <QString>
#include <functional>

class TSplashScreen;
class Tvkdyna;

// Binds the libraries in order, showing each one's name and progress on the
// splash. Returns the failure text (text 334 and the file name of the first
// library that could not be bound), or an empty text when all are bound.
QString BindLibraries(Tvkdyna& binder, TSplashScreen& splash, const std::function<void(const QString&)>& log);

// The program's language file (Str/<fileName>) can serve. Otherwise one box,
// in English as no text of the file can be read, names the file and the cause,
// the start-up log notes it, and the failure text is returned: the start-up
// stops on it as on a library that cannot be bound.
QString CheckLanguageFile(const QString& fileName, const std::function<void(const QString&)>& log);

// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// program's language, 0 French or 1 English, from Qt's translations; again
// after the language is changed. False when the translation is not there.
bool InstallQtTranslations();

// The splash's closing delay in milliseconds.
int SplashDelay();

// Runs the program; the process's exit code (non-zero when start-up failed).
int QuilderMain(int argc, char** argv);
