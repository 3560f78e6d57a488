#pragma once
// What the oscilloscope's tests share: a host context and a rack of logic
// and axis cards, the program folder with the screen picture and the
// library's texts, the library opened on them, and the window shown.
// Message boxes and beeps are recorded.
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "scope/ScopeDialog.h"
#include "tests/support/TestSupport.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// The rack of the tests: A 16 inputs, B 8 outputs, C 8 inputs, D 16 outputs,
// E 24 inputs, F a servo axis, G an encoder; H to J empty.
void FillTestRack(TCardList& rack);

// Runs the event loop until pred() holds or the time is up.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20));
void RunEventsFor(std::chrono::milliseconds span);

class ScopeTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window through the library (ScopeShow) and returns it.
    TScopeDialog* ShowWindow();
    // A project file in work(), with the given text (Windows-1252, CRLF).
    QString WriteProject(const QString& text);
    // Chooses a logic source for a channel: TOR, card entry, value entry.
    void ChooseChannel(TScopeDialog* w, int channel, int cardEntry, int valueEntry);
    void ChooseTrigger(TScopeDialog* w, int cardEntry, int valueEntry, const char* condition, const QString& level);

    THostContext host;
    THostContext* hostPtr = &host;
    TCardList rack;
    TCardList* rackPtr = &rack;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<CountingBeeps> beeps;
};
