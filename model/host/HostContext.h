#pragma once
// The host context: the one block of data that the program and every library
// share, reached through the address of the variable that holds the main
// window. Fields in the system's order; in memory an ordinary standard-layout
// struct (no file or controller ever sees it).
#include "model/protocol/Messages.h"

#include <QString>
#include <array>
#include <cstdint>
#include <mutex>
#include <type_traits>

// Notification codes a library window sends to the main window from its close
// handler. For codes 1, 3 and 4 the main window's answer has the library free
// the window (with deleteLater), so the sender must not free itself; for code 5
// the ladder editor frees itself after sending. Any other code is ignored.
enum : int32_t { kNotifyCardClosed = 1, kNotifyDataClosed = 3, kNotifyTaskClosed = 4, kNotifyLadderWritten = 5 };

class TCardList;
class TConstList;
class TVarList;
class TTaskList;

// One colour style of the task editor.
struct TAspect {
    uint32_t ForeGroundColor = 0;        // red in the low byte, then green, then blue
    uint8_t ForeGroundIndex = 0;         // position 0..15 in the colour grid
    uint32_t BackGroundColor = 0xFFFFFF;
    uint8_t BackGroundIndex = 0;
};

struct THighLight {
    TAspect NormalAspect, KeyWordAspect, StringAspect, CommentAspect;
};

enum class TDebug : uint8_t { PasDeDebug = 0, CodeDeTrace = 1, CodeDeDebug = 2 };
enum class TVesk : uint8_t { Vesk80 = 0, Vesk160 = 1, Vesk640 = 2 };

struct TCompilerOptions {
    TDebug Debug = TDebug::CodeDeDebug;
    bool Parenthese = false;
    TVesk Vesk = TVesk::Vesk640;
    int32_t TempsMaxTache = 66000;        // 1/33 microsecond units
    int32_t TempsMaxModeNormal = 660000;
};

// The controller status mailbox: the controller's live state while debug
// mode runs. The poll thread fills its parts from the replies of its status
// requests; windows read them from their timers, and write the two request
// parts (a card dialog's NeededBySetup, the terminal's watch Request). Every
// read and write goes through the host context's lock (withTvkData or a
// snapshot), so no window ever sees a part half written. Values stay as last
// written; after debug mode the program information is emptied.
constexpr int kProgramStatusEntries = 65;   // task states, then task loads
constexpr int kCardSlots = 10;              // rack slots A to J

struct TCardStatusInfo {
    bool NeededBySetup = false;   // the slot's card dialog is open: the poll thread asks for its status
    TCardStatus CardStatus;
    friend bool operator==(const TCardStatusInfo&, const TCardStatusInfo&) = default;
};

struct TTvkData {
    std::array<TTaskStatus, kProgramStatusEntries> ProgramStatus{};
    TTvkStatus TvkStatus;
    TTvkInfo TvkInfo;
    std::array<TCardStatusInfo, kCardSlots> CardStatusTab{};   // index = rack slot
    TRequest Request;                                         // written by the terminal
    TAnswer Answer;
    tEtatScope ScopeStatus = tEtatScope::vide;

    // The record's width in the system's layout (its parts' wire widths).
    static constexpr int kSize = kProgramStatusEntries * TTaskStatus::kSize + TTvkStatus::kSize + TTvkInfo::kSize +
                                 kCardSlots * (1 + TCardStatus::kSize) + TRequest::kSize + TAnswer::kSize + 1;
    friend bool operator==(const TTvkData&, const TTvkData&) = default;
};
static_assert(TTvkData::kSize == 1761);

// The communication library's entry points, bound by the program at start-up.
using FnOpenCommDialog = bool (*)(uint8_t port);
using FnVoid = void (*)();
using FnByteArg = void (*)(uint8_t value);
using FnSendMessage = uint8_t (*)(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);
using FnSetStatus = void (*)(const char* text);   // zero-terminated Windows-1252
using FnSetButton = void (*)(bool enabled);
using FnSendChar = bool (*)(char c);
using FnReceiveChar = uint8_t (*)(char* buffer, uint16_t count);
using FnWordResult = uint16_t (*)();

class QWidget;

struct THostContext {
    // The main window: parent of library windows and receiver of their
    // notifications (code, argument), answered synchronously on the UI thread.
    QWidget* MainWindow = nullptr;
    void (*Notify)(THostContext* host, int32_t code, int32_t argument) = nullptr;

    FnOpenCommDialog OpenCommDialog = nullptr;
    FnVoid ShowCommDialog = nullptr;
    FnVoid HideCommDialog = nullptr;
    FnVoid CloseCommDialog = nullptr;
    FnByteArg SetRTS = nullptr;
    FnByteArg ResetRTS = nullptr;
    FnByteArg SetProgressBar = nullptr;
    FnSendMessage SendMessageToTvk = nullptr;
    FnSendMessage SendMessageToThread = nullptr;
    FnSetStatus SetStatus = nullptr;
    FnSetButton SetButton = nullptr;
    FnSendChar SendChar = nullptr;
    FnReceiveChar ReceiveChar = nullptr;
    FnWordResult CarIn = nullptr;
    FnWordResult CarOut = nullptr;
    bool RessourcePrise = false;
    QString ProjectFile;                 // at most 255 characters; empty: no file yet
    bool ProjectOpened = false;
    // One more at each project opened or made, kept by Save As: what still
    // holds a project (the dialer's call) knows it is the one open.
    uint32_t ProjectSession = 0;
    bool OptionOpened = false;
    bool ColorOpened = false;
    bool SearchOpened = false;
    bool TerminalOpened = false;
    bool ScopeOpened = false;
    uint8_t TaskOpened = 0;
    TCardList* CardList = nullptr;
    TConstList* ConstList = nullptr;
    TVarList* VarList = nullptr;
    TTaskList* TaskList = nullptr;
    THighLight HighLight;
    TTvkData TvkData;                    // guarded by TvkDataLock
    bool CountElapsed = false;
    bool DebugMode = false;
    uint8_t CommPC = 1;
    TCompilerOptions CompilerOptions;
    bool CommInProgress = false;
    bool MustCompile = false;
    bool ShowInProgress = false;
    bool ChangeLanguage = false;
    // The task the ladder editor edits (project folder, '\', task name) while
    // it is open: the main window reloads that task's text when the editor
    // closes, whatever task was asked for since.
    QString LadderTaskPath;

    // Every read and write of TvkData goes through this lock (or a snapshot).
    mutable std::mutex TvkDataLock;
    TTvkData snapshotTvkData() const {
        std::lock_guard<std::mutex> g(TvkDataLock);
        return TvkData;
    }
    void storeTvkData(const TTvkData& data) {
        std::lock_guard<std::mutex> g(TvkDataLock);
        TvkData = data;
    }
    // Runs f(TvkData) under the lock: a read or a change of some of its parts.
    template <typename F>
    auto withTvkData(F&& f) -> decltype(f(TvkData)) {
        std::lock_guard<std::mutex> g(TvkDataLock);
        return f(TvkData);
    }

    // A library window's notification to the main window (code, argument):
    // answered before this returns. Nothing happens when no main window listens.
    void notify(int32_t code, int32_t argument) {
        if (Notify)
            Notify(this, code, argument);
    }
};

// The program's one host context. The project lists reach it here; the
// program sets it when the main window is created, tests set their own.
THostContext* Host();
void SetHost(THostContext* host);
