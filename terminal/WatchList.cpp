#include "terminal/WatchList.h"
#include "model/host/HostContext.h"
#include "model/project/Card.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/VarList.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "terminal/TermValues.h"
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace {

const QString kTerminal = QStringLiteral("Terminal");

QString RequestSection(int n) { return QStringLiteral("Request%1").arg(n); }

// The entry number a key or section name "Request<n>" gives (any case), or 0.
int RequestNumber(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Request([0-9]{1,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The numbers of the entries the file holds (a [Terminal] Request<n> key or a
// [Request<n>] section), in order, from 1 to [Terminal] Number. The count
// bounds the entries but never makes the loading walk numbers the file does
// not hold; a count that is no whole number, or below 0, is damaged and
// bounds nothing, so the entries that are there still load. Without a count
// there is no list.
QList<int> StoredEntries(const IniFile& ini)
{
    if (!ini.keyExists(kTerminal, QStringLiteral("Number")))
        return {};
    bool isCount = false;
    const int count = ini.readString(kTerminal, QStringLiteral("Number")).toInt(&isCount);
    const int last = isCount && count >= 0 ? count : INT_MAX;
    QList<int> numbers;
    QStringList names = ini.readSection(kTerminal);
    names += ini.readSections();
    for (const QString& name : names)
        if (const int n = RequestNumber(name); n >= 1 && n <= last)
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::optional<int> AxisStatusFormat(int info)
{
    switch (info) {
    case 1: case 2: case 3: case 6: return kTypeByte;
    case 5: case 10: case 18: case 19: case 20: case 21: case 28: return kTypeReal;
    case 7: case 17: return kTypeWord;
    default: return info < 30 ? std::optional<int>(kTypeBit) : std::nullopt;
    }
}

// Digital cards of `blocks` blocks of eight: 0 the whole card, b0 a block,
// b1 to b8 a single channel.
std::optional<int> BlockStatusFormat(int info, int blocks)
{
    if (info == 0)
        return blocks == 1 ? kTypeByte : kTypeWord;
    if (blocks == 1)
        return info >= 1 && info <= 8 ? std::optional<int>(kTypeBit) : std::nullopt;
    const int block = info / 10, channel = info % 10;
    if (block < 1 || block > blocks)
        return std::nullopt;
    if (channel == 0)
        return kTypeByte;
    return channel <= 8 ? std::optional<int>(kTypeBit) : std::nullopt;
}

QString ItemPrefix(const QString& item)
{
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    return tab < 0 ? item + QLatin1Char('\t') : item.left(tab + 1);
}

QString ItemName(const QString& item) { return item.left(item.indexOf(QLatin1Char('\t'))); }

} // namespace

std::optional<int> CardStatusFormat(uint8_t model, uint8_t info)
{
    using T = TModel;
    if (isAxisModel(TModel(model)))
        return AxisStatusFormat(info);
    switch (T(model)) {
    case T::KXCCard:
    case T::KXFCard: return BlockStatusFormat(info, 1);
    case T::KXDCard:
    case T::KXGCard: return BlockStatusFormat(info, 2);
    case T::KXECard: return BlockStatusFormat(info, 3);
    case T::KXHCard:
    case T::KXJCard: return kTypeReal;
    default: return std::nullopt;
    }
}

TTermWatchList::TTermWatchList(const TTermContext& context, QListWidget* box)
    : context_(context), refs_(context), box_(box)
{
}

int TTermWatchList::Count() const
{
    return context_.host().withTvkData([](TTvkData& d) { return int(d.Request.NumberOfRequest); });
}

bool TTermWatchList::Append(const QString& name, const TDataRequest& request)
{
    const bool added = context_.host().withTvkData([&](TTvkData& d) {
        if (d.Request.NumberOfRequest >= kDataNumbers)
            return false;
        d.Request.DataRequestTab[d.Request.NumberOfRequest] = request;
        d.Answer.DataAnswerTab[d.Request.NumberOfRequest] = {};
        ++d.Request.NumberOfRequest;
        return true;
    });
    if (added)
        box_->addItem(name + QStringLiteral("\t0"));
    return added;
}

bool TTermWatchList::Add(const QString& pickText, const TDataRequest& request)
{
    THostContext& host = context_.host();
    // A pick without a watch request (a string local) names nothing to poll.
    if (Full() || host.RessourcePrise || request.DataType == TDataType::NoneType) {
        beep();
        return false;
    }
    host.RessourcePrise = true;
    const bool added = Append(pickText, request);
    if (added)
        SaveWatchList();
    host.RessourcePrise = false;
    return added;
}

bool TTermWatchList::DeleteSelected() { return Delete(box_->currentRow()); }

bool TTermWatchList::Delete(int item)
{
    if (item < 0 || item >= box_->count())
        return false;
    THostContext& host = context_.host();
    if (host.RessourcePrise) {
        beep();
        return false;
    }
    host.RessourcePrise = true;
    host.withTvkData([&](TTvkData& d) {
        const int count = d.Request.NumberOfRequest;
        if (item >= count)
            return;
        // The answers move with their entries: no entry shows its
        // predecessor's value until the next poll.
        for (int i = item; i + 1 < count; ++i) {
            d.Request.DataRequestTab[size_t(i)] = d.Request.DataRequestTab[size_t(i + 1)];
            d.Answer.DataAnswerTab[size_t(i)] = d.Answer.DataAnswerTab[size_t(i + 1)];
        }
        d.Request.DataRequestTab[size_t(count - 1)] = {};
        d.Answer.DataAnswerTab[size_t(count - 1)] = {};
        --d.Request.NumberOfRequest;
    });
    delete box_->takeItem(item);
    SaveWatchList();
    host.RessourcePrise = false;
    return true;
}

void TTermWatchList::SaveWatchList()
{
    const TRequest table = context_.host().withTvkData([](TTvkData& d) { return d.Request; });
    // The whole list in one replacement of the project file, as its keys are
    // saved: a failure is told.
    TProjectFileEdit edit(context_.projectFile());
    const auto number = [](int value) { return QString::number(value); };
    // The section also keeps the window's place (and any key written by
    // hand): only the list's own keys are rewritten, and the entry keys the
    // list no longer has are taken out.
    for (const QString& key : IniFile(context_.projectFile()).readSection(kTerminal))
        if (RequestNumber(key) > table.NumberOfRequest)
            edit.remove(kTerminal, key);
    edit.write(kTerminal, QStringLiteral("Number"), number(table.NumberOfRequest));
    for (int n = 1; n <= table.NumberOfRequest; ++n) {
        const TDataRequest& r = table.DataRequestTab[size_t(n - 1)];
        const QString section = RequestSection(n);
        const QString item = n - 1 < box_->count() ? box_->item(n - 1)->text() : QString();
        edit.write(kTerminal, QStringLiteral("Request%1").arg(n), ItemName(item));
        edit.write(section, QStringLiteral("DataType"), number(int(r.DataType)));
        auto cardName = [&](int slot) {
            const TCard* c = context_.card(slot);
            return c ? c->Name : QString();
        };
        if (r.DataType == TDataType::CardStatusType) {
            edit.write(section, QStringLiteral("CardInfoType"), number(r.CardInfoType));
            edit.write(section, QStringLiteral("CardNumber"), number(r.CardNumber));
            edit.write(section, QStringLiteral("CardName"), cardName(r.CardNumber));
        } else if (r.DataType == TDataType::VariableStatusType) {
            edit.write(section, QStringLiteral("NumVar"), number(r.Number));
            edit.write(section, QStringLiteral("Size"), number(r.VariableSize));
            if (r.Number <= 400)
                edit.write(section, QStringLiteral("CardName"), cardName((r.Number - 1) / 40));
        }
    }
    edit.commitOrTell();
}

void TTermWatchList::LoadWatchList()
{
    IniFile ini(context_.projectFile());
    context_.host().withTvkData([](TTvkData& d) { d.Request.NumberOfRequest = 0; });
    box_->clear();
    for (const int n : StoredEntries(ini)) {
        if (Full())
            break;
        const QString name = ini.readString(kTerminal, QStringLiteral("Request%1").arg(n));
        const QString section = RequestSection(n);
        LoadEntry(name, ini.readInteger(section, QStringLiteral("DataType"), 0), section, ini);
    }
}

void TTermWatchList::LoadEntry(const QString& name, int dataType, const QString& section, IniFile& ini)
{
    auto slotsNamed = [&](const QString& cardName) {
        QList<int> found;
        for (int s = 0; s < kCardSlots; ++s)
            if (const TCard* c = context_.card(s); c && c->Name == cardName)
                found.append(s);
        return found;
    };
    TDataRequest r;
    if (dataType == int(TDataType::CardStatusType)) {
        r.DataType = TDataType::CardStatusType;
        r.CardInfoType = uint8_t(ini.readInteger(section, QStringLiteral("CardInfoType"), 0));
        // A slot past the rack has no card status to poll.
        const int slot = ini.readInteger(section, QStringLiteral("CardNumber"), 0);
        if (slot < 0 || slot >= kCardSlots)
            return;
        r.CardNumber = uint8_t(slot);
        for (int s : slotsNamed(ini.readString(section, QStringLiteral("CardName")))) {
            Q_UNUSED(s);
            if (!Append(name, r))
                return;
        }
    } else if (dataType == int(TDataType::AdressStatusType)) {
        // Located again from its name: dropped when the name no longer
        // resolves to a value the list shows (not placed, or now a string).
        if (const std::optional<TDataRequest> request = refs_.WatchRequestOf(name))
            Append(name, *request);
    } else if (dataType == int(TDataType::VariableStatusType)) {
        const int numVar = ini.readInteger(section, QStringLiteral("NumVar"), 0);
        if (numVar < 401) {
            const int size = ini.readInteger(section, QStringLiteral("Size"), 0);
            // The parameter follows its card to the card's present slot.
            for (int s : slotsNamed(ini.readString(section, QStringLiteral("CardName")))) {
                const std::optional<TDataRequest> request =
                    SavedWatchRequest(uint16_t((numVar - 1) % 40 + s * 40 + 1), size);
                if (!request || !Append(name, *request))
                    return;
            }
            return;
        }
        const qsizetype open = name.indexOf(QLatin1Char('['));
        const int64_t index = open < 0 ? 1 : ParseWholePrefix(Between(name, QLatin1Char('['), QLatin1Char(']')));
        const TVar* v = refs_.FindVar(Before(name, QLatin1Char('[')));
        // An element the array no longer has (it was shortened) is none.
        if (!v || !v->Saved || !SavedElementExists(v->Count(), index))
            return;
        if (const std::optional<TDataRequest> request = SavedWatchRequest(SavedElementNumber(v->Adress, int(index)), v->Size))
            Append(name, *request);
    }
}

QString TTermWatchList::ValueText(const TDataRequest& r, const tTypeBase& answer) const
{
    switch (r.DataType) {
    case TDataType::AdressStatusType: return FormatWatched(answer, r.AdressSize);
    case TDataType::VariableStatusType: return FormatWatched(answer, r.VariableSize);
    case TDataType::CardStatusType: {
        const TCard* c = context_.card(r.CardNumber);
        const std::optional<int> format = c ? CardStatusFormat(uint8_t(c->Model), r.CardInfoType) : std::nullopt;
        return format ? FormatWatched(answer, *format) : QString();
    }
    default: return QString();
    }
}

void TTermWatchList::ShowWatchValues()
{
    const auto [table, answers] = context_.host().withTvkData([](TTvkData& d) { return std::make_pair(d.Request, d.Answer); });
    const int items = std::min(box_->count(), kDataNumbers);
    for (int n = 0; n < items; ++n) {
        QListWidgetItem* item = box_->item(n);
        const QString text = ItemPrefix(item->text()) +
                             ValueText(table.DataRequestTab[size_t(n)], answers.DataAnswerTab[size_t(n)]);
        if (text != item->text())
            item->setText(text);
    }
}
