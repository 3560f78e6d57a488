/*
 * Runs one typed terminal line: ExecuteCommand puts it in capitals, SplitCommand parts it into
 * CommandWord and Argument, and the word is tried as a command, then as the name of something to
 * set. Values are read and written through the requester, and the results are printed through
 * out_. A read of several values does its first exchange at once and leaves the rest in job_, for
 * Step to run one at a time; Stop or the next line drops them. CommandWord is shared with the
 * history, since a recall also stores the recalled line there.
 */
#include "terminal/TermCommands.h"
#include "model/host/HostContext.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "terminal/TermTexts.h"
#include "terminal/TermValues.h"

namespace {

using M = tMessagePC;
constexpr int kLineLength = 255;

// Packs the segment into the high 16 bits and the offset into the low 16, so that the address of a
// later element is found by plain addition; a sum past 0xFFFF carries into the high half.
uint32_t Linear(const TFarAddress& a) { return uint32_t(a.segment) << 16 | a.offset; }
TFarAddress FromLinear(uint32_t v) { return {uint16_t(v), uint16_t(v >> 16)}; }

tInfoDuPC GetVarRequest(const TFarAddress& at, int bytes)
{
    tInfoDuPC q = TermRequest(M::msgGetVar, 8);
    q.adrVarGet = at;
    q.nbByteGetVar = uint8_t(bytes);
    return q;
}

tInfoDuPC GetSavedRequest(uint16_t number, int type)
{
    tInfoDuPC q = TermRequest(M::msgGetSavedVar, 6);
    q.numVarGet = number;
    q.nbByteGet = uint8_t(TypeBytes(type));
    return q;
}

tInfoDuPC SetSavedRequest(uint16_t number, const tTypeBase& value, int type)
{
    tInfoDuPC q = TermRequest(M::msgSetSavedVar, 12);
    q.numVarSet = number;
    q.valeurSet = value;
    q.nbByteSet = uint8_t(TypeBytes(type));
    return q;
}

// A saved-variable reference split into its name and index. Only a text that
// ends with "]" carries an index: NAME[i] is the name before its first "["
// and the number up to the first wrong character between it and the last
// character. Any other text is a name as a whole (NAME[2 names no variable),
// with the index `unindexed`.
struct TSavedReference {
    QString Name;
    int64_t Index;
};
// NAME[3] gives NAME and 3. A text without an index takes `unindexed`, for which PrintSavedVar
// passes 0 (every element) and SetSavedVar 1 (the first). A closing bracket without an opening one
// gives an empty name.
TSavedReference SavedReference(const QString& text, int64_t unindexed)
{
    if (!text.endsWith(QLatin1Char(']')))
        return {text, unindexed};
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return {QString(), 0};
    return {text.left(open), ParseWholePrefix(text.mid(open + 1, text.size() - open - 2))};
}

} // namespace

TTermCommands::TTermCommands(const TTermContext& context, TTermRequester& requester, const TTermTaskTable& tasks,
                             TOutput output)
    : context_(context), requester_(requester), tasks_(tasks), refs_(context), out_(std::move(output))
{
}

void TTermCommands::Text(uint16_t number)
{
    // A stopped command's refused exchanges fail: they say nothing.
    if (!requester_.Stopped())
        out_.WriteLine(ReadString(number));
}

// --- Commands of many exchanges ---------------------------------------------------

void TTermCommands::Repeat(int64_t count, std::function<void(int64_t)> read)
{
    if (count < 1)
        return;
    // The first read runs inside the command itself and the others one per Step, so a long listing
    // can be stopped between exchanges.
    read(1);
    if (count == 1 || requester_.Stopped())
        return;
    // k starts at 2, as read 1 is done, and the job returns true while reads remain: with a count
    // of 3, the first Step reads 2 and returns true, the second reads 3 and returns false. The
    // command has returned by then, so a reader must capture its values by copy.
    job_ = std::make_shared<std::function<bool()>>([read = std::move(read), count, k = int64_t(2)]() mutable {
        read(k);
        return ++k <= count;
    });
}

void TTermCommands::Step()
{
    // The job is held here: a Stop during its exchange drops it from the
    // command without freeing it under the running call.
    const std::shared_ptr<std::function<bool()>> job = job_;
    if (!job)
        return;
    // job_ may have changed during the call; just the job that ran is dropped here, so one set
    // meanwhile stays.
    if (!(*job)() && job_ == job)
        job_.reset();
}

void TTermCommands::Stop()
{
    // After this the requester refuses exchanges and Text writes nothing until Resume, which
    // ExecuteCommand calls for each new line.
    job_.reset();
    requester_.Stop();
}

void TTermCommands::Resume() { requester_.Resume(); }

// --- History -----------------------------------------------------------------

void TTermCommands::AddToHistory(const QString& command)
{
    // HistoryWrite is the place of the next command, counted from 1. Once it reaches the last
    // place it stays there, and the next command overwrites the copy left by the shift.
    History[size_t(HistoryWrite - 1)] = command;
    if (HistoryWrite == History.size()) {
        // Entries 2 to 10 move down; the last keeps the command too.
        for (size_t i = 0; i + 1 < History.size(); ++i)
            History[i] = History[i + 1];
    } else {
        ++HistoryWrite;
    }
    // Recall starts one past the newest command: after A and B it is 3, so RecallOlder gives B,
    // then A, then A again.
    HistoryRecall = HistoryWrite;
}

std::optional<QString> TTermCommands::RecallOlder()
{
    if (HistoryWrite <= 1)
        return std::nullopt;
    if (HistoryRecall > 1)
        --HistoryRecall;
    CommandWord = History[size_t(HistoryRecall - 1)];
    return CommandWord;
}

std::optional<QString> TTermCommands::RecallNewer()
{
    if (HistoryWrite <= 1)
        return std::nullopt;
    if (HistoryRecall < HistoryWrite - 1)
        ++HistoryRecall;
    CommandWord = History[size_t(HistoryRecall - 1)];
    return CommandWord;
}

// --- Split and dispatch ----------------------------------------------------------

namespace {

// The line as the user means it, read as the dialogs read what is typed: a
// tab is a blank, blanks before and after the line are no part of it, and
// neither are blanks between a "[" and its "]" (ARR[ 2 ] is ARR[2]).
QString TypedLine(QString line)
{
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    for (qsizetype open = line.indexOf(QLatin1Char('[')); open >= 0; open = line.indexOf(QLatin1Char('['), open + 1)) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), open);
        // Without its closing bracket the text is left alone, so "ARR[ 2" keeps its blank and
        // SplitCommand parts it into "ARR[" and "2".
        if (close < 0)
            break;
        const QString inside = line.mid(open + 1, close - open - 1);
        QString kept = inside;
        kept.remove(QLatin1Char(' '));
        line.replace(open + 1, inside.size(), kept);
    }
    return line.trimmed();
}

} // namespace

// Cuts the line at its first blank or equal sign, whichever comes first, and puts what follows the
// separators in Argument. In "X = 5" the cut is at 1 and the loop moves on to 4, which leaves "X"
// and "5".
void TTermCommands::SplitCommand()
{
    const QString line = TypedLine(CommandWord);
    CommandWord = line;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const qsizetype equal = line.indexOf(QLatin1Char('='));
    if (blank < 0 && equal < 0) {
        ArgumentCount = 0;
        return;
    }
    const qsizetype sep = blank < 0 ? equal : equal < 0 ? blank : std::min(blank, equal);
    CommandWord = line.left(sep);
    qsizetype i = sep;
    // The loop stops on the last character, so "X=" yields the argument "=".
    while (i < line.size() - 1 && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('=')))
        ++i;
    const QString rest = line.mid(i);
    ArgumentCount = rest.isEmpty() ? 0 : 1;
    if (ArgumentCount)
        Argument = rest;
}

void TTermCommands::ExecuteCommand(const QString& line)
{
    // A new command: a stop asked of the last one is over.
    job_.reset();
    Resume();
    // Capitals are made before the split, so the word and its argument are both in capitals;
    // TTermTaskTable::Find compares exactly and matches only task names stored that way.
    CommandWord = line.left(kLineLength).toUpper();
    SplitCommand();
    const QString& w = CommandWord;
    // Every test runs, so a line can match more than one; a line that
    // matches none says so.
    bool known = false;
    const auto is = [&](const char* word) {
        const bool match = w == QLatin1String(word);
        known = known || match;
        return match;
    };
    if (is("STATUS"))
        CommandStatus();
    if (is("RUN"))
        CommandTask(M::msgstart, termkeys::Start);
    if (is("HALT"))
        CommandTask(M::msgkill, termkeys::Kill);
    if (is("SUSPEND"))
        CommandTask(M::msgstop, termkeys::Stop);
    if (is("CONTINUE"))
        CommandTask(M::msgResume, termkeys::Resume);
    if (is("RESTART"))
        CommandRestart();
    // is() runs before the test of the callback, so EXIT and CLS count as known even when no
    // callback is set.
    if (is("EXIT") && out_.Close)
        out_.Close();
    if (is("CLS") && out_.Clear)
        out_.Clear();
    if (is("PRINT"))
        CommandPrint();
    if (is("WATCHDOG"))
        CommandSetWatchdog();
    // ResolveReference rewrites the text it is given, so it works on a copy and w keeps the typed
    // word for the tests after it.
    QString resolved = w;
    bool badIndex = false;
    if (refs_.ResolveReference(resolved, &badIndex)) {
        SetAddress(resolved);
        known = true;
    } else if (badIndex) {
        Text(termtext::BadValue);
        known = true;
    }
    if (refs_.IsSavedVar(w)) {
        SetSavedVar();
        known = true;
    }
    if (refs_.IsParameter(w)) {
        SetParameter();
        known = true;
    }
    if (!known && !w.isEmpty())
        out_.WriteLine(QStringLiteral("Not found"));
    CommandWord.clear();
}

// Unlike in ExecuteCommand, the first test that matches ends the search. A saved variable is thus
// read by its number in the saved table even if its name also resolves to an address, and WATCHDOG
// is reached only when no earlier test accepts that name.
void TTermCommands::CommandPrint()
{
    QString resolved = Argument;
    bool badIndex = false;
    if (refs_.IsSavedVar(Argument))
        PrintSavedVar();
    else if (refs_.ResolveReference(resolved, &badIndex))
        PrintAddress(resolved);
    else if (badIndex)
        Text(termtext::BadValue);
    else if (refs_.IsParameter(Argument))
        PrintParameter();
    else if (refs_.IsInput(Argument))
        PrintInput(false);
    else if (refs_.IsOutput(Argument))
        PrintInput(true);
    else if (Argument == QLatin1String("WATCHDOG"))
        CommandGetWatchdog();
    else
        out_.WriteLine(QStringLiteral("Not found"));
}

// --- Tasks and the controller ----------------------------------------------------

void TTermCommands::CommandStatus()
{
    const auto states = context_.host().withTvkData([](TTvkData& d) { return d.ProgramStatus; });
    for (int n = tasks_.FirstTaskNumber; n <= tasks_.LastTaskNumber; ++n) {
        const int state = int(states[size_t(n)].Status);
        // The state's number is added to the text number of Halted, so the state texts must follow
        // one another in the order of TStatus.
        out_.WriteLine(QLatin1Char(' ') + QString::number(n) + QStringLiteral(" : ") + tasks_.Tasks[size_t(n)].Name +
                       QStringLiteral(" : ") + ReadString(uint16_t(termtext::Halted + state)));
    }
    out_.WriteLine(QStringLiteral(" "));
}

void TTermCommands::CommandTask(tMessagePC code, const TTermMessageKey& key)
{
    const int number = tasks_.Find(Argument);
    if (number < 0)
        return;
    tInfoDuPC q = TermRequest(code, 4);
    q.numTask = uint8_t(number);
    Write(q, key);
}

void TTermCommands::CommandRestart()
{
    // A controller that restarts may do so before it answers: the result of
    // the exchange says nothing, so it is not looked at.
    tInfoVersPC reply;
    requester_.Send(TermRequest(M::msgRestartSysteme, 3), reply, termkeys::RestartSystem);
    Text(termtext::Restarted);
}

void TTermCommands::CommandGetWatchdog()
{
    tInfoVersPC reply;
    if (requester_.Send(TermRequest(M::msgGetCN_OK, 3), reply, termkeys::GetCN_OK) != 0)
        Text(termtext::ExchangeFailed);
    else
        Text(reply.GetCN_OK ? termtext::WatchdogOn : termtext::WatchdogOff);
}

void TTermCommands::CommandSetWatchdog()
{
    const bool set = ArgumentCount == 1 && Argument == QLatin1String("1");
    const bool reset = ArgumentCount == 1 && Argument == QLatin1String("0");
    if (!set && !reset) {
        out_.WriteLine(ReadString(termtext::WatchdogWhat) + Argument);
        return;
    }
    tInfoVersPC reply;
    const uint8_t result = set ? requester_.Send(TermRequest(M::msgSetCN_OK, 3), reply, termkeys::SetCN_OK)
                               : requester_.Send(TermRequest(M::msgResetCN_OK, 3), reply, termkeys::ResetCN_OK);
    if (result != 0)
        Text(termtext::ExchangeFailed);
    else
        Text(set ? termtext::WatchdogSet : termtext::WatchdogReset);
}

// --- Exchanges ---------------------------------------------------------------------

bool TTermCommands::PrintRead(const tInfoDuPC& request, const TTermMessageKey& key, int type, bool saved)
{
    tInfoVersPC reply;
    if (requester_.Send(request, reply, key) != 0) {
        Text(termtext::ExchangeFailed);
        return false;
    }
    out_.WriteLine(QLatin1Char(' ') + FormatPrinted(saved ? reply.valeurGet : reply.valeurGetVar, type));
    return true;
}

void TTermCommands::Write(const tInfoDuPC& request, const TTermMessageKey& key)
{
    tInfoVersPC reply;
    if (requester_.Send(request, reply, key) != 0)
        Text(termtext::ExchangeFailed);
}

// Asks the controller whether its saved values are valid. Each failure writes its own text here,
// so callers just return on false.
bool TTermCommands::SavedValuesUsable()
{
    uint8_t ok = 0;
    if (!requester_.GetSavedVarState(ok)) {
        Text(termtext::ExchangeFailed);
        return false;
    }
    if (ok == 0) {
        Text(termtext::SavedNotValid);
        return false;
    }
    return true;
}

// --- Addresses ------------------------------------------------------------------------

void TTermCommands::PrintAddress(const QString& resolved)
{
    // A resolved reference has its type letter at position 9 and a decimal element count from 10
    // on; a missing or unreadable count reads as 1. The text must therefore be at least ten
    // characters long.
    const int type = TypeOfChar(resolved[9]);
    const TFarAddress at = HexToAddress(resolved);
    const QString countText = resolved.mid(10);
    const int64_t count = countText.isEmpty() ? 1 : ParseWhole(countText).value_or(1);
    // A string's first byte is its length and character k stands k bytes after it, so a length of
    // 3 gives three more exchanges at offsets 1, 2 and 3, and a length of 0 prints nothing.
    if (type == kTypeString) {
        tInfoVersPC reply;
        if (requester_.Send(GetVarRequest(at, 1), reply, termkeys::GetVar) != 0) {
            Text(termtext::ExchangeFailed);
            return;
        }
        Repeat(reply.valeurGetVar.B(), [this, at](int64_t k) {
            tInfoVersPC character;
            if (requester_.Send(GetVarRequest(FromLinear(Linear(at) + uint32_t(k)), 1), character, termkeys::GetVar) != 0) {
                Text(termtext::ExchangeFailed);
                return;
            }
            const uint8_t code = character.valeurGetVar.B();
            const QChar shown = code < 32 ? QLatin1Char(' ') : QChar(QLatin1Char(char(code)));
            out_.WriteLine(QStringLiteral(" \" ") + shown + QStringLiteral(" \"\t") + QString::number(code));
        });
        return;
    }
    const int size = TypeBytes(type);
    // Element k stands (k - 1) * size bytes on: with 4-byte elements the third is at 8.
    Repeat(count, [this, at, size, type](int64_t k) {
        PrintRead(GetVarRequest(FromLinear(Linear(at) + uint32_t((k - 1) * size)), size), termkeys::GetVar, type, false);
    });
}

void TTermCommands::SetAddress(const QString& resolved)
{
    const int type = TypeOfChar(resolved[9]);
    if (type == kTypeString)   // a string is not changed from the command line
        return;
    // One value of the resolved type is written at the address itself; a count in the resolved
    // text is not looked at, so a single element changes.
    const std::optional<tTypeBase> value = ParseTypedValue(Argument, type);
    if (!value) {
        Text(termtext::BadValue);
        return;
    }
    tInfoDuPC q = TermRequest(M::msgSetVar, 14);
    q.adrVarSet = HexToAddress(resolved);
    q.valeurSetVar = *value;
    q.nbByteSetVar = uint8_t(TypeBytes(type));
    Write(q, termkeys::SetVar);
}

// --- Saved variables ----------------------------------------------------------------------

std::optional<TTermCommands::TSavedVar> TTermCommands::SavedVarOf(const QString& name)
{
    // The checks that need no exchange come first: the name, then whether the variable is saved.
    // The variable's Size goes into Type, from which callers take the byte count and the format.
    const TVar* v = refs_.FindVar(name);
    if (!v) {
        Text(termtext::NoVariable);
        return std::nullopt;
    }
    // Copied out: the variable list's cursor moves on with later lookups.
    const TSavedVar saved{v->Count(), v->Size, v->Adress};
    if (!v->Saved) {
        Text(termtext::NotSaved);
        return std::nullopt;
    }
    if (!SavedValuesUsable())
        return std::nullopt;
    return saved;
}

void TTermCommands::PrintSavedVar()
{
    const auto [name, n] = SavedReference(Argument, 0);
    const std::optional<TSavedVar> v = SavedVarOf(name);
    if (!v)
        return;
    if (v->Type > kTypeReal) {
        Text(termtext::BadValue);   // strings and cam tables are not read from the saved table here
        return;
    }
    // Without an index (or with [0]) every element; else the one element,
    // when the variable has it: any other index is refused.
    if (n != 0 && !SavedElementExists(v->Count, n)) {
        Text(termtext::BadValue);
        return;
    }
    // With a count of 5, no index gives 1 to 5 and five reads; index 3 gives 3 to 3 and one read.
    const int first = n == 0 ? 1 : int(n);
    const int last = n == 0 ? v->Count : int(n);
    const int adress = v->Adress, type = v->Type;
    Repeat(last - first + 1, [this, first, adress, type](int64_t k) {
        PrintRead(GetSavedRequest(SavedElementNumber(adress, first + int(k) - 1), type), termkeys::GetSavedVar, type, true);
    });
}

void TTermCommands::SetSavedVar()
{
    const auto [name, n] = SavedReference(CommandWord, 1);
    const std::optional<TSavedVar> v = SavedVarOf(name);
    if (!v)
        return;
    const std::optional<tTypeBase> value = ParseTypedValue(Argument, v->Type);
    if (!value || !SavedElementExists(v->Count, n)) {
        Text(termtext::BadValue);
        return;
    }
    Write(SetSavedRequest(SavedElementNumber(v->Adress, int(n)), *value, v->Type), termkeys::SetSavedVar);
}

// --- Card parameters, inputs, outputs -------------------------------------------------------

std::optional<std::pair<uint16_t, int>> TTermCommands::ParameterOf(const QString& reference)
{
    // In NAME(CARD) the part before the parenthesis selects the parameter and the part inside it
    // the card. The card's slot and the parameter together give a number in the saved table, so
    // parameters are read and written with the saved-variable requests.
    const TAxisParameter* p = FindAxisParameter(Before(reference, QLatin1Char('(')));
    if (!p) {
        Text(termtext::NoParameter);
        return std::nullopt;
    }
    const std::optional<int> slot = refs_.FindCardSlot(Between(reference, QLatin1Char('('), QLatin1Char(')')));
    if (!slot) {
        Text(termtext::NoCard);
        return std::nullopt;
    }
    return std::make_pair(ParameterNumber(*slot, p->Parameter), int(p->Type));
}

void TTermCommands::PrintParameter()
{
    if (!Argument.contains(QLatin1Char('(')) || !Argument.contains(QLatin1Char(')')))
        return;
    if (!SavedValuesUsable())
        return;
    if (const auto p = ParameterOf(Argument))
        PrintRead(GetSavedRequest(p->first, p->second), termkeys::GetSavedVar, p->second, true);
}

void TTermCommands::SetParameter()
{
    if (!CommandWord.contains(QLatin1Char('(')) || !CommandWord.contains(QLatin1Char(')')))
        return;
    if (!SavedValuesUsable())
        return;
    // The reference is in CommandWord and the value in Argument, as in NAME(CARD)=5; a blank
    // before the parenthesis would split the line there.
    const auto p = ParameterOf(CommandWord);
    if (!p)
        return;
    const std::optional<tTypeBase> value = ParseTypedValue(Argument, p->second);
    if (!value) {
        Text(termtext::BadValue);
        return;
    }
    Write(SetSavedRequest(p->first, *value, p->second), termkeys::SetSavedVar);
}

void TTermCommands::PrintInput(bool output)
{
    if (!Argument.contains(QLatin1Char('(')) || !Argument.contains(QLatin1Char(')')))
        return;
    const QString name = Between(Argument, QLatin1Char('('), QLatin1Char(')'));
    const auto channel = output ? refs_.FindOutput(name) : refs_.FindInput(name);
    if (!channel) {
        Text(output ? termtext::NoOutput : termtext::NoInput);
        return;
    }
    tInfoDuPC q = TermRequest(output ? M::msgGetSTOR : M::msgGetETOR, 4);
    q.numOrdreCarteE = channel->Ordinal;
    tInfoVersPC reply;
    if (requester_.Send(q, reply, output ? termkeys::GetSTOR : termkeys::GetETOR) != 0) {
        Text(termtext::ExchangeFailed);
        return;
    }
    const uint32_t bits = output ? reply.valeurE : uint32_t(reply.valeurET);
    // Channels count from 1 and channel 1 is the lowest bit: channel 3 shifts by 2, so bits of 4
    // print On. The number must be 1 to 32 for the shift to be defined.
    const bool on = (bits >> (channel->Number - 1)) & 1;
    out_.WriteLine(on ? QStringLiteral(" On") : QStringLiteral(" Off"));
}
