#include "model/project/ProjectNames.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/SystemReason.h"
#include "model/services/CommonServices.h"
#include <QHash>

namespace {

constexpr uint16_t kVariableText = 3744;
constexpr uint16_t kConstantText = 3745;
constexpr uint16_t kTaskText = 3746;
constexpr uint16_t kCardText = 3747;
constexpr uint16_t kCardNameText = 3748;
constexpr uint16_t kOneNameText = 3749;
constexpr uint16_t kNamesRefusedText = 3750;

QChar slotLetter(int slot) { return QChar(u'A' + slot); }

// The names of one card that the compiler makes symbols, by model: the card's
// own name (but an analogue card's), its blocks' and its channels'.
class CardNames {
public:
    CardNames(QList<TProjectName>& to, int slot) : to_(to), slot_(slot) {}
    void card(const QString& name)
    {
        to_ << TProjectName{TProjectName::Card, name,
                            ProgramText(kCardText, "card %1 (slot %2)").arg(name).arg(slotLetter(slot_)), slot_};
    }
    void name(const QString& name)
    {
        to_ << TProjectName{TProjectName::Card, name,
                            ProgramText(kCardNameText, "%1 of the card in slot %2").arg(name).arg(slotLetter(slot_)),
                            slot_};
    }
    template <class Names>
    void names(const Names& names)
    {
        for (const QString& n : names)
            name(n);
    }

private:
    QList<TProjectName>& to_;
    int slot_;
};

void addCard(const TCard& card, int slot, QList<TProjectName>& to)
{
    CardNames n(to, slot);
    switch (card.Model) {
    case TModel::KXACard:
    case TModel::KXBCard:
    case TModel::KXKCard:
    case TModel::KXLCard:
    case TModel::KXMCard:
    case TModel::KXPCard:
    case TModel::KXQCard:
    case TModel::KXNCard: n.card(card.Name); break;
    case TModel::KXCCard:
        n.card(card.Name);
        n.names(card.KXC.InputName);
        break;
    case TModel::KXDCard:
        n.card(card.Name);
        n.name(card.KXD.Bloc1Name);
        n.name(card.KXD.Bloc2Name);
        n.names(card.KXD.Bloc1InputName);
        n.names(card.KXD.Bloc2InputName);
        break;
    case TModel::KXECard:
        n.card(card.Name);
        n.name(card.KXE.Bloc1Name);
        n.name(card.KXE.Bloc2Name);
        n.name(card.KXE.Bloc3Name);
        n.names(card.KXE.Bloc1InputName);
        n.names(card.KXE.Bloc2InputName);
        n.names(card.KXE.Bloc3InputName);
        break;
    case TModel::KXFCard:
        n.card(card.Name);
        n.names(card.KXF.OutputName);
        break;
    case TModel::KXGCard:
        n.card(card.Name);
        n.name(card.KXG.Bloc1Name);
        n.name(card.KXG.Bloc2Name);
        n.names(card.KXG.Bloc1OutputName);
        n.names(card.KXG.Bloc2OutputName);
        break;
    case TModel::KXHCard: n.names(card.KXH.InputName); break;
    case TModel::KXJCard: n.names(card.KXJ.OutputName); break;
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

// Two names that are one to the compiler, and may not both be: of different
// lists, or two names of the rack that are not the very same text.
bool clash(const TProjectName& a, const TProjectName& b)
{
    return a.source != b.source || (a.source == TProjectName::Card && a.name != b.name);
}

QString oneName(const TProjectName& a, const TProjectName& b)
{
    return ProgramText(kOneNameText, "%1 and %2 are one name to the compiler, which does not count case: rename one")
        .arg(a.what, b.what);
}

} // namespace

QList<TProjectName> CardSymbolNames(const TCardList* cards)
{
    QList<TProjectName> names;
    if (!cards)
        return names;
    for (int slot = 0; slot < kRackSlotCount; ++slot) {
        addCard(cards->List[size_t(slot)], slot, names);
        if (slot == 0) {   // the compiler's time bases follow slot 0
            for (const char* timeBase : {"TIMEBASE1", "TIMEBASE2"})
                names << TProjectName{TProjectName::Card, QLatin1String(timeBase), QLatin1String(timeBase)};
        }
    }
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
    return fault;
}

QString TypedNameFault(TProjectName::Source source, const QString& name, const QString& oldName,
                       const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks)
{
    if (const TNameFault fault = NameFaultOf(source, name); !fault.ok())
        return NameFaultText(name, fault);
    if (!oldName.isEmpty() && SameNameIgnoringCase(name, oldName))
        return QString();
    return NamedInProject(cards, consts, vars, tasks, name);
}

namespace {

// The first fault of the lists' names, and the two names that meet (none for
// a variable's or constant's name that breaks the rule).
struct TNamesFault {
    QString text;
    TProjectName first, second;
};

TNamesFault namesFault(const TCardList* cards, TConstList* consts, TVarList* vars, TTaskList* tasks)
{
    QList<TProjectName> names = CardSymbolNames(cards);
    auto entries = [&names](auto* list, TProjectName::Source source, QString (*what)(const QString&)) -> QString {
        if (!list)
            return QString();
        for (const auto* item : AllItems(*list)) {
            if (const TNameFault fault = NameFaultOf(source, item->Name); !fault.ok())
                return what(item->Name) + QStringLiteral(": ") + NameFaultText(item->Name, fault);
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
            if (clash(names[earlier], names[i]))
                return {oneName(names[earlier], names[i]), names[earlier], names[i]};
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
                       QString* name)
{
    const TNamesFault fault = namesFault(cards, consts, vars, tasks);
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
