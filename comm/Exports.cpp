// The communication library KRDCOM: the entry points the program binds by name
// into the host context. Each hands its call to the link (CommLink) or the
// communication window (CommForm); nothing else lives here.
#include "comm/CommForm.h"
#include "comm/CommLink.h"
#include "model/host/Libraries.h"
#include "platform/Cp1252.h"

#include <cstring>
#include <type_traits>

// Opens the link on COM<port> without showing a window.
QUILDER_EXPORT bool OpenCommDialog(uint8_t port)
{
    return commLink().open(port);
}

QUILDER_EXPORT void ShowCommDialog()
{
    if (TCommForm* form = commForm()) {
        form->show();
        form->raise();
    }
}

QUILDER_EXPORT void HideCommDialog()
{
    if (TCommForm* form = commForm())
        form->hide();
}

// Closes the link and the window.
QUILDER_EXPORT void CloseCommDialog()
{
    commLink().close();
    freeCommForm();
}

QUILDER_EXPORT void SetRTS(uint8_t) { commLink().setRts(true); }
QUILDER_EXPORT void ResetRTS(uint8_t) { commLink().setRts(false); }

// 0: the reply holds the controller's answer; any other value (see
// CommLink.h): no valid answer, and the reply is left as it was.
QUILDER_EXPORT uint8_t SendMessage(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry)
{
    if (!request || !reply)
        return kCommBadRequest;
    return commLink().sendMessage(*request, *reply, timeOut, retry);
}

QUILDER_EXPORT void SetProgressBar(uint8_t percent)
{
    if (TCommForm* form = commForm())
        form->setProgress(percent);
}

QUILDER_EXPORT void SetStatus(const char* text)
{
    if (TCommForm* form = commForm())
        form->setStatus(text ? decode1252(QByteArrayView(text, qsizetype(std::strlen(text)))) : QString());
}

QUILDER_EXPORT void SetButton(bool enabled)
{
    if (TCommForm* form = commForm())
        form->setButtonEnabled(enabled);
}

QUILDER_EXPORT bool SendChar(char c) { return commLink().sendChar(c); }
QUILDER_EXPORT uint8_t ReceiveChar(char* buffer, uint16_t count) { return commLink().receiveChar(buffer, count); }
QUILDER_EXPORT uint16_t CarIn() { return commLink().carIn(); }
QUILDER_EXPORT uint16_t CarOut() { return commLink().carOut(); }

// Each entry point has exactly the type of its host-context field.
static_assert(std::is_same_v<decltype(&OpenCommDialog), FnOpenCommDialog>);
static_assert(std::is_same_v<decltype(&ShowCommDialog), FnVoid>);
static_assert(std::is_same_v<decltype(&HideCommDialog), FnVoid>);
static_assert(std::is_same_v<decltype(&CloseCommDialog), FnVoid>);
static_assert(std::is_same_v<decltype(&SetRTS), FnByteArg>);
static_assert(std::is_same_v<decltype(&ResetRTS), FnByteArg>);
static_assert(std::is_same_v<decltype(&SendMessage), FnSendMessage>);
static_assert(std::is_same_v<decltype(&SetProgressBar), FnByteArg>);
static_assert(std::is_same_v<decltype(&SetStatus), FnSetStatus>);
static_assert(std::is_same_v<decltype(&SetButton), FnSetButton>);
static_assert(std::is_same_v<decltype(&SendChar), FnSendChar>);
static_assert(std::is_same_v<decltype(&ReceiveChar), FnReceiveChar>);
static_assert(std::is_same_v<decltype(&CarIn), FnWordResult>);
static_assert(std::is_same_v<decltype(&CarOut), FnWordResult>);
