#pragma once
// Help is ours: Help/ beside the program holds HTML pages. Opening help at a
// context number goes through here; tests record the requests. The help
// window is a window-side service: it shows the program's language texts.
#include <QString>
#include <functional>
#include <vector>

// file: the help file name the window asks for (a ".hlp" name, whose base
// name picks the folder of pages); context: its context number. Shows
// Help/<base name>/<context>.html when it exists, else
// Help/<base name>/index.html, in the program's own help window (one per
// program: the page, Back, Forward and Contents), so help needs no browser of
// the desktop. Asked while a modal dialog is up (a dialog's Help button), the
// window opens beside the dialog and takes clicks and keys while the dialog
// stays open; an open help window stays usable through the dialogs opened
// after it. Without any page the window says where it looked. A program
// without windows shows nothing.
void showHelp(const QString& file, int context);

// The page showHelp would open (resolved path), or empty when there is none.
QString helpPage(const QString& file, int context);

// The help window while it is open (tests look at it), else null.
class QWidget;
QWidget* openHelpWindow();

struct HelpRequest { QString file; int context; };
void setHelpHandler(std::function<void(const HelpRequest&)> handler);

class RecordingHelp {
public:
    RecordingHelp();
    ~RecordingHelp();
    const std::vector<HelpRequest>& requests() const { return requests_; }
private:
    std::vector<HelpRequest> requests_;
};
