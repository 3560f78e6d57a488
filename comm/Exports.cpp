// The communication library KRDCOM: the entry points the program binds by name
// into the host context. For now the link never opens: requests get no reply,
// nothing is sent or received, and no window is shown.
#include "model/host/Libraries.h"
#include <type_traits>

QUILDER_EXPORT bool OpenCommDialog(uint8_t) { return false; }
QUILDER_EXPORT void ShowCommDialog() {}
QUILDER_EXPORT void HideCommDialog() {}
QUILDER_EXPORT void CloseCommDialog() {}
QUILDER_EXPORT void SetRTS(uint8_t) {}
QUILDER_EXPORT void ResetRTS(uint8_t) {}
QUILDER_EXPORT uint8_t SendMessage(tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t) { return 1; }   // 1: no reply
QUILDER_EXPORT void SetProgressBar(uint8_t) {}
QUILDER_EXPORT void SetStatus(const char*) {}
QUILDER_EXPORT void SetButton(bool) {}
QUILDER_EXPORT bool SendChar(char) { return false; }
QUILDER_EXPORT uint8_t ReceiveChar(char*, uint16_t) { return 0; }
QUILDER_EXPORT uint16_t CarIn() { return 0; }
QUILDER_EXPORT uint16_t CarOut() { return 0; }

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
