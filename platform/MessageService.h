#pragma once
// The one way a message box is shown. Styles and results are the Windows codes
// the system was written with. Tests install a handler that records what was
// shown and answers as scripted. The box itself is the window side's
// (WindowSide.h); a program without windows gets the default answer.
#include <QString>
#include <functional>
#include <vector>

namespace MessageStyle {
enum : int { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4, IconError = 16, IconQuestion = 32,
             IconWarning = 48, IconInformation = 64, DefaultSecond = 256 };   // the second button is the default
}
namespace MessageResult {
enum : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
}

using MessageHandler = std::function<int(const QString& text, const QString& caption, int style)>;

// Shows a modal box (or calls the installed handler) and returns the button code.
int showMessage(const QString& text, const QString& caption, int style);

// The answer of a box closed without a button: its cancelling button, or Ok.
int defaultMessageAnswer(int style);

// Installs a handler in place of the real boxes; an empty one restores them.
void setMessageHandler(MessageHandler handler);

// Test double: records every box and answers from a queue, else with the
// default answer (Ok for Ok-only boxes, Yes for Yes/No, Ok otherwise).
struct ShownMessage { QString text; QString caption; int style; };
class RecordingMessages {
public:
    RecordingMessages();   // installs itself
    ~RecordingMessages();  // restores the real boxes
    void answer(int result) { answers_.push_back(result); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
private:
    std::vector<ShownMessage> shown_;
    std::vector<int> answers_;
};
