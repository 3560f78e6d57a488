#include "model/project/ProjectNames.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/SystemReason.h"
#include "model/services/CommonServices.h"
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <functional>
#include <algorithm>

namespace {

constexpr uint16_t kVariableText = 3744;
constexpr uint16_t kConstantText = 3745;
constexpr uint16_t kTaskText = 3746;
constexpr uint16_t kCardText = 3747;
constexpr uint16_t kCardNameText = 3748;
constexpr uint16_t kOneNameText = 3749;
constexpr uint16_t kNamesRefusedText = 3750;
constexpr uint16_t kSameNameText = 4120;
constexpr uint16_t kTwoCardsText = 4121;
constexpr uint16_t kTimeBaseText = 4122;
constexpr uint16_t kTakenText = 4312;
// A card's name typed: %1 the name, %2 its first character no card name holds.
constexpr uint16_t kCardCharacterText = 4540;
// A card's name typed that another card of the rack has: %1 the name, %2 that card.
constexpr uint16_t kCardNameTakenText = 4541;
// A name of the lists that breaks the rule: %1 where it comes from, %2 what is wrong.
constexpr uint16_t kRuleFaultText = 4542;
constexpr uint16_t kTwoChannelsText = 4220;   // %1 the name, %2 the card, %3 its slot, %4 and %5 the channels
constexpr uint16_t kAlsoWrittenText = 4280;   // %1 a name as first given, %2 as given again in other case
constexpr uint16_t kInputText = 4221;
constexpr uint16_t kOutputText = 4222;
constexpr uint16_t kBlockText = 4223;
constexpr uint16_t kAnalogInputText = 4224;
constexpr uint16_t kAnalogOutputText = 4225;

// Which block or channel of its card a name is, as a user counts them (from 1).
QString channelWhat(TCardSymbol symbol, uint16_t index)
{
    switch (symbol) {
    case TCardSymbol::Input: return ProgramText(kInputText, "input %1").arg(index + 1);
    case TCardSymbol::Output: return ProgramText(kOutputText, "output %1").arg(index + 1);
    case TCardSymbol::Inputs8:
    case TCardSymbol::Outputs8: return ProgramText(kBlockText, "block %1").arg(index + 1);
    case TCardSymbol::AnalogInput: return ProgramText(kAnalogInputText, "analogue input %1").arg(index);
    case TCardSymbol::AnalogOutput: return ProgramText(kAnalogOutputText, "analogue output %1").arg(index);
    default: return QString();
    }
}

QChar slotLetter(int slot) { return QChar(u'A' + slot); }

// The names of one card that the compiler makes symbols, with the card's
// number among the cards of its kind.
class CardNames {
public:
    CardNames(QList<TProjectName>& to, int slot, uint16_t number) : to_(to), slot_(slot), number_(number) {}
    void card(TCardSymbol symbol, const QString& name)
    {
        to_ << TProjectName{TProjectName::Card,
                            name,
                            ProgramText(kCardText, "card %1 (slot %2)").arg(name).arg(slotLetter(slot_)),
                            slot_,
                            symbol,
                            number_,
                            0,
                            true};
    }
    void name(TCardSymbol symbol, const QString& name, uint16_t index)
    {
        to_ << TProjectName{TProjectName::Card,
                            name,
                            ProgramText(kCardNameText, "%1 of the card in slot %2").arg(name).arg(slotLetter(slot_)),
                            slot_,
                            symbol,
                            number_,
                            index};
    }
    template <class Names>
    void names(TCardSymbol symbol, const Names& names, uint16_t first)
    {
        for (const QString& n : names)
            name(symbol, n, first++);
    }

private:
    QList<TProjectName>& to_;
    int slot_;
    uint16_t number_;
};

struct CardCounters {
    uint16_t axes = 0, inputCards = 0, outputCards = 0, analogInputCards = 0, analogOutputCards = 0;
};

void addCard(const TCard& card, int slot, CardCounters& count, QList<TProjectName>& to)
{
    using S = TCardSymbol;
    if (isAxisModel(card.Model)) {
        CardNames(to, slot, ++count.axes).card(S::Axis, card.Name);
        return;
    }
    switch (card.Model) {
    case TModel::KXNCard: CardNames(to, slot, 0).card(S::CanOpen, card.Name); break;
    case TModel::KXCCard: {
        CardNames n(to, slot, ++count.inputCards);
        n.card(S::Inputs8, card.Name);
        n.names(S::Input, card.KXC.InputName, 0);
        break;
    }
    case TModel::KXDCard: {
        CardNames n(to, slot, ++count.inputCards);
        n.card(S::Inputs16, card.Name);
        n.name(S::Inputs8, card.KXD.Bloc1Name, 0);
        n.name(S::Inputs8, card.KXD.Bloc2Name, 1);
        n.names(S::Input, card.KXD.Bloc1InputName, 0);
        n.names(S::Input, card.KXD.Bloc2InputName, 8);
        break;
    }
    case TModel::KXECard: {
        CardNames n(to, slot, ++count.inputCards);
        n.card(S::Inputs32, card.Name);
        n.name(S::Inputs8, card.KXE.Bloc1Name, 0);
        n.name(S::Inputs8, card.KXE.Bloc2Name, 1);
        n.name(S::Inputs8, card.KXE.Bloc3Name, 2);
        n.names(S::Input, card.KXE.Bloc1InputName, 0);
        n.names(S::Input, card.KXE.Bloc2InputName, 8);
        n.names(S::Input, card.KXE.Bloc3InputName, 16);
        break;
    }
    case TModel::KXFCard: {
        CardNames n(to, slot, ++count.outputCards);
        n.card(S::Outputs8, card.Name);
        n.names(S::Output, card.KXF.OutputName, 0);
        break;
    }
    case TModel::KXGCard: {
        CardNames n(to, slot, ++count.outputCards);
        n.card(S::Outputs16, card.Name);
        n.name(S::Outputs8, card.KXG.Bloc1Name, 0);
        n.name(S::Outputs8, card.KXG.Bloc2Name, 1);
        n.names(S::Output, card.KXG.Bloc1OutputName, 0);
        n.names(S::Output, card.KXG.Bloc2OutputName, 8);
        break;
    }
    // An analogue card's own name is no symbol; its channels count from 1.
    case TModel::KXHCard: CardNames(to, slot, ++count.analogInputCards).names(S::AnalogInput, card.KXH.InputName, 1); break;
    case TModel::KXJCard:
        CardNames(to, slot, ++count.analogOutputCards).names(S::AnalogOutput, card.KXJ.OutputName, 1);
        break;
    default: break;   // empty slot, serial ports
    }
}

QString variableWhat(const QString& name) { return ProgramText(kVariableText, "variable %1").arg(name); }
QString constantWhat(const QString& name) { return ProgramText(kConstantText, "constant %1").arg(name); }
QString taskWhat(const QString& name) { return ProgramText(kTaskText, "task %1").arg(name); }

QList<TProjectName> taskNames(TTaskList* tasks)
{
    QList<TProjectName> names;
    if (tasks)
        for (const TTask* t : AllItems(*tasks))
            names << TProjectName{TProjectName::Task, t->Name, taskWhat(t->Name)};
    return names;
}

// Whether a name of the rack was typed now (in the dialog that asks), not
// kept from the card's record.
using TTypedName = std::function<bool(const TProjectName&)>;

// Two names that are one to the compiler, and may not both be: of different
// lists, or two of the rack that differ in their letters, or the very same
// text given twice on one card or to a card itself, or typed the very same as
// another card's. The very same block or channel name on two cards as the
// files or the defaults give it loads (every card of a model receives its
// model's default names in every slot): the compile names it ambiguous where
// a task uses it. Twins within the variables, the constants or the tasks are
// refused by the load of their own list.
bool clash(const TProjectName& a, const TProjectName& b, const TTypedName& typed)
{
    if (a.source != b.source)
        return true;
    if (a.source != TProjectName::Card)
        return false;
    return a.name != b.name || a.slot == b.slot || a.cardName || b.cardName || (typed && (typed(a) || typed(b)));
}

QString oneName(const TProjectName& a, const TProjectName& b, const TCardList* cards)
{
    // Two cards' blocks or channels: the compile would name the name ambiguous.
    if (a.name == b.name && a.source == TProjectName::Card && b.source == TProjectName::Card && a.slot != b.slot
        && !a.cardName && !b.cardName)
        return ProgramText(kTwoCardsText, "%1 and %2 have the same name: a task could not tell which is meant. "
                                          "Rename one.")
            .arg(a.what, b.what);
    // Two blocks or channels of one card: which two, whether or not their
    // case differs (the language does not count it).
    if (SameNameIgnoringCase(a.name, b.name) && a.source == TProjectName::Card && b.source == TProjectName::Card &&
        a.slot == b.slot && a.slot >= 0 && !a.cardName && !b.cardName && cards)
        return ProgramText(kTwoChannelsText,
                           "%1 is given twice on card %2 (slot %3), to %4 and to %5: "
                           "a task reaches only the first. Rename one.")
            .arg(a.name == b.name ? a.name : ProgramText(kAlsoWrittenText, "%1 (also written %2)").arg(a.name, b.name),
                 cards->List[size_t(a.slot)].Name, QString(slotLetter(a.slot)), channelWhat(a.symbol, a.index),
                 channelWhat(b.symbol, b.index));
    if (a.name == b.name)
        return ProgramText(kSameNameText, "%1 and %2 have the same name: a task reaches only the first. Rename one.")
            .arg(a.what, b.what);
    return ProgramText(kOneNameText, "%1 and %2 are one name to the compiler, which does not count case: rename one.")
        .arg(a.what, b.what);
}

} // namespace

bool CardNameIsSymbol(TModel model)
{
    TCard card;
    card.Model = model;
    card.Name = QStringLiteral("X");
    CardCounters count;
    QList<TProjectName> names;
    addCard(card, 0, count, names);
    return std::any_of(names.cbegin(), names.cend(), [](const TProjectName& n) { return n.name == u"X"; });
}

QList<TProjectName> CardSymbols(const TCard* rack)
{
    QList<TProjectName> names;
    CardCounters count;
    for (int slot = 0; slot < kRackSlotCount; ++slot) {
        addCard(rack[slot], slot, count, names);
        if (slot == 0) {   // the compiler's time bases follow slot 0
            uint16_t number = 11;
            for (const char* timeBase : {"TIMEBASE1", "TIMEBASE2"})
                names << TProjectName{TProjectName::Card, QLatin1String(timeBase),
                                      ProgramText(kTimeBaseText, "the time base %1").arg(QLatin1String(timeBase)),
                                      -1, TCardSymbol::TimeBase, number++, 0};
        }
    }
    return names;
}

QList<TProjectName> CardSymbolNames(const TCardList* cards)
{
    if (!cards)
        return {};
    QList<TProjectName> names = CardSymbols(cards->List.data());
    // An empty name is no symbol a task can name.
    names.removeIf([](const TProjectName& n) { return n.name.isEmpty(); });
    return names;
}

QString NamedInProject(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks,
                       const QString& name)
{
    for (const TProjectName& n : CardSymbolNames(cards) + taskNames(tasks))
        if (SameNameIgnoringCase(n.name, name))
            return n.what;
    if (consts && consts->Find(name))
        return constantWhat(consts->GetConst()->Name);
    if (vars && vars->Find(name))
        return variableWhat(vars->GetVar()->Name);
    return QString();
}

TNameFault NameFaultOf(TProjectName::Source source, const QString& name)
{
    if (source != TProjectName::Task)
        return CheckName(name);
    TNameFault fault;
    if (IsReservedWord(name))
        fault.kind = TNameFault::Reserved;
    else if (name.size() > kMaxTaskNameLength)
        fault = {TNameFault::TooLong, kMaxTaskNameLength};
    return fault;
}

TNameFault TypedNameFaultOf(TProjectName::Source source, const QString& name)
{
    TNameFault fault = CheckName(name);
    if (fault.ok() && source == TProjectName::Task && name.size() > kTypedTaskNameLength)
        fault = {TNameFault::TooLong, kTypedTaskNameLength};
    return fault;
}

QString TakenNameText(const QString& name, const QString& what)
{
    return ProgramText(kTakenText, "The tasks would read %1 as %2: type another name.").arg(name, what);
}

QString TypedNameFault(TProjectName::Source source, const QString& name, const QString& oldName,
                       const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks)
{
    if (const TNameFault fault = TypedNameFaultOf(source, name); !fault.ok())
        return TypedNameFaultText(name, fault);
    if (!oldName.isEmpty() && SameNameIgnoringCase(name, oldName))
        return QString();
    const QString what = NamedInProject(cards, consts, vars, tasks, name);
    if (what.isEmpty())
        return QString();
    return TakenNameText(name, what);
}

QString TypedCardNameFault(TModel model, const QString& name, const QString& oldName,
                           const std::array<QString, kRackSlotCount>& rack, const TCardList* cards, TConstList* consts,
                           TVarList* vars, TTaskList* tasks)
{
    // A card whose name the tasks read takes only a word of the tasks; the
    // others (the analogue cards) a name of the file names' characters.
    const bool symbol = CardNameIsSymbol(model);
    if (symbol) {
        if (const TNameFault fault = CheckName(name); !fault.ok())
            return TypedNameFaultText(name, fault);
    } else if (name.isEmpty()) {
        return TypedNameFaultText(name, {TNameFault::Empty, 0});
    } else if (!IsInCharSet(name)) {
        QString character;
        for (const QChar c : name)
            if (!IsInCharSet(QString(c))) {
                character = c;
                break;
            }
        return ProgramText(kCardCharacterText, "%1 is no card name (a card's name holds no \"%2\"): type another one.")
            .arg(name, character);
    }
    if (name == oldName)
        return QString();
    // The card's own name in other letters is still its own.
    if (!SameNameIgnoringCase(name, oldName))
        for (int slot = 0; slot < kRackSlotCount; ++slot)
            if (SameNameIgnoringCase(rack[size_t(slot)], name))
                return ProgramText(kCardNameTakenText, "%1 is already the name of %2: type another name.")
                    .arg(name, ProgramText(kCardText, "card %1 (slot %2)").arg(rack[size_t(slot)]).arg(slotLetter(slot)));
    if (const QString what = NamedInProject(nullptr, consts, vars, tasks, name); !what.isEmpty())
        return TakenNameText(name, what);
    // A card whose name the tasks do not read meets the rack's names only in
    // other letters, as the load compares them.
    for (const TProjectName& n : CardSymbolNames(cards)) {
        if (n.cardName && n.name == oldName)
            continue;   // this card's own name as it stands
        if (SameNameIgnoringCase(n.name, name) && (symbol || n.name != name))
            return TakenNameText(name, n.what);
    }
    return QString();
}

namespace {

// A name of the lists that breaks the rule, said whole: where it comes from,
// what is wrong with it, and what to do.
QString ruleFault(const QString& what, const QString& name, const TNameFault& fault)
{
    return ProgramText(kRuleFaultText, "%1: %2. Give it another name.").arg(what, NameFaultText(name, fault));
}

// The first fault of the lists' names, and the two names that meet (none for
// a variable's or constant's name that breaks the rule).
struct TNamesFault {
    QString text;
    TProjectName first, second;
};

TNamesFault namesFault(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks,
                       const TTypedName& typed = {})
{
    QList<TProjectName> names = CardSymbolNames(cards);
    // A card's, block's or channel's name is read by the tasks as a word: one
    // that is no word (a keyword, a blank, a first digit) names nothing a task
    // can use. The names of the cards the tasks do not read are not listed.
    for (const TProjectName& n : names)
        if (const TNameFault fault = CheckName(n.name); !fault.ok())
            return {ruleFault(n.what, n.name, fault), n, {}};
    auto entries = [&names](auto* list, TProjectName::Source source, QString (*what)(const QString&)) -> QString {
        if (!list)
            return QString();
        for (const auto* item : AllItems(*list)) {
            if (const TNameFault fault = NameFaultOf(source, item->Name); !fault.ok())
                return ruleFault(what(item->Name), item->Name, fault);
            names << TProjectName{source, item->Name, what(item->Name)};
        }
        return QString();
    };
    if (QString fault = entries(consts, TProjectName::Constant, constantWhat); !fault.isEmpty())
        return {fault, {}, {}};
    if (QString fault = entries(vars, TProjectName::Variable, variableWhat); !fault.isEmpty())
        return {fault, {}, {}};
    if (QString fault = entries(tasks, TProjectName::Task, taskWhat); !fault.isEmpty())
        return {fault, {}, {}};
    QHash<QString, QList<int>> byKey;
    for (int i = 0; i < names.size(); ++i) {
        QList<int>& same = byKey[NameKey(names[i].name)];
        for (int earlier : same)
            if (clash(names[earlier], names[i], typed))
                return {oneName(names[earlier], names[i], cards), names[earlier], names[i]};
        same << i;
    }
    return {};
}

} // namespace

QString ProjectNamesFault(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks)
{
    return namesFault(cards, consts, vars, tasks).text;
}

QString CardNamesFault(const TCardList* cards, int slot, TConstList* consts, TVarList* vars, TTaskList* tasks,
                       QString* name, const TCard* before)
{
    // The names of the slot's record before: those the card keeps were not typed.
    QStringList kept;
    if (before) {
        QList<TProjectName> names;
        CardCounters count;
        addCard(*before, slot, count, names);
        for (const TProjectName& n : names)
            kept << n.name;
    }
    const auto typed = [&](const TProjectName& n) { return before && n.slot == slot && !kept.contains(n.name); };
    const TNamesFault fault = namesFault(cards, consts, vars, tasks, typed);
    const auto ofSlot = [slot](const TProjectName& n) { return n.source == TProjectName::Card && n.slot == slot; };
    if (fault.text.isEmpty() || !(ofSlot(fault.first) || ofSlot(fault.second)))
        return QString();
    if (name)
        *name = ofSlot(fault.second) ? fault.second.name : fault.first.name;
    return fault.text;
}

bool CheckProjectNames(const QString& projectFile, const TCardList* cards, TConstList* consts, TVarList* vars,
                       TTaskList* tasks)
{
    const QString fault = ProjectNamesFault(cards, consts, vars, tasks);
    if (fault.isEmpty())
        return true;
    ShowMessageBox(WithDetail(ProgramText(kNamesRefusedText, "The tasks could not use every name of this project."),
                              projectFile, fault),
                   ProgramText(358, "Read error"), 0);
    return false;
}

QString TaskNamedLikeProject(const QString& projectFile, const QStringList& tasks)
{
    const QString project = ProjectName(projectFile);
    for (const QString& task : tasks)
        if (task.compare(project, Qt::CaseInsensitive) == 0)
            return task;
    return QString();
}

QString ProjectNameFault(const QString& projectFile, const QStringList& tasks)
{
    const QString task = TaskNamedLikeProject(projectFile, tasks);
    if (task.isEmpty())
        return QString();
    return ProgramText(4200, "Task %1 is named like its project %2: a project cannot take the name of one of its "
                             "tasks, whose files its own would replace. Nothing was written.")
        .arg(task, QFileInfo(projectFile).fileName());
}
