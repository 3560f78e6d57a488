#pragma once
// The terminal's command line: the history of the last commands, the split
// of a line into its command word and argument, and the dispatcher that runs
// every command whose test the line passes (STATUS, RUN, HALT, SUSPEND,
// CONTINUE, RESTART, EXIT, CLS, PRINT, WATCHDOG and the assignments to a map
// or address reference, a saved variable or a card parameter).
//
// Commands write their answers as console lines through the output given at
// construction; a failed or refused exchange writes text 1 where its answer
// would have stood. Nothing here touches a window: the console (TermConsole)
// feeds lines in and shows what comes out.
#include "terminal/TaskTable.h"
#include "terminal/TermReferences.h"
#include "terminal/TermRequests.h"
#include <QString>
#include <array>
#include <functional>
#include <memory>

class TTermCommands {
public:
    struct TOutput {
        std::function<void(const QString&)> WriteLine;   // one console line
        std::function<void()> Clear;                     // CLS
        std::function<void()> Close;                     // EXIT
    };

    TTermCommands(const TTermContext& context, TTermRequester& requester, const TTermTaskTable& tasks,
                  TOutput output);

    // The history: at most 10 commands, recalled from the latest.
    void AddToHistory(const QString& command);
    // The entry the Up (older) and Down (newer) keys show; nothing while the
    // history is empty.
    std::optional<QString> RecallOlder();
    std::optional<QString> RecallNewer();

    // Runs one typed line (cut to 255 characters). A command of many
    // exchanges (a count of values, a string's characters, a saved array)
    // makes its first exchange here and each later one in a Step of its own,
    // which the console runs from its event loop: what the user does between
    // two exchanges (Escape, a close, a menu command) is taken at once.
    void ExecuteCommand(const QString& line);
    // The running command has exchanges left; Step makes the next one.
    bool Pending() const { return job_ != nullptr; }
    void Step();
    // Ends the running command after the exchange in flight: no later
    // exchange is made and the command writes nothing more (the value of the
    // exchange in flight excepted). Resume lets requests through again.
    void Stop();
    void Resume();
    // Splits CommandWord into the command word and the argument, the line
    // read as typed: tabs as blanks, no blanks at its ends or in brackets.
    void SplitCommand();

    QString CommandWord;
    QString Argument;
    uint8_t ArgumentCount = 0;
    std::array<QString, 10> History{};   // [0] is entry 1
    uint8_t HistoryRecall = 1;
    uint8_t HistoryWrite = 1;

private:
    void CommandStatus();
    void CommandTask(tMessagePC code, const TTermMessageKey& key);
    void CommandRestart();
    void CommandGetWatchdog();
    void CommandSetWatchdog();
    void CommandPrint();

    void PrintSavedVar();
    void PrintAddress(const QString& resolved);
    void PrintParameter();
    void PrintInput(bool output);
    void SetSavedVar();
    void SetAddress(const QString& resolved);
    void SetParameter();

    // The saved values can be used: true; else the text written (1 or 14).
    bool SavedValuesUsable();
    // The saved variable of that name whose saved values can be used; else
    // the text written (16, 15, 1 or 14).
    struct TSavedVar {
        int Count;
        int Type;
        int Adress;
    };
    std::optional<TSavedVar> SavedVarOf(const QString& name);
    // The card parameter of a reference PARAM_P(CARD): its number and type,
    // or the text written (19 or 18).
    std::optional<std::pair<uint16_t, int>> ParameterOf(const QString& reference);
    // One read, its line written (" value" or text 1); false when it failed.
    bool PrintRead(const tInfoDuPC& request, const TTermMessageKey& key, int type, bool saved);
    // One write; text 1 written when it failed.
    void Write(const tInfoDuPC& request, const TTermMessageKey& key);
    // Writes the text (nothing once the command is stopped).
    void Text(uint16_t number);
    // Runs read(k) for k from 1 to count: the first at once, the others as steps.
    void Repeat(int64_t count, std::function<void(int64_t)> read);

    const TTermContext& context_;
    TTermRequester& requester_;
    const TTermTaskTable& tasks_;
    TTermReferences refs_;
    TOutput out_;
    // The exchanges left of the running command: the next one made at each
    // call, false once it made the last.
    std::shared_ptr<std::function<bool()>> job_;
};
