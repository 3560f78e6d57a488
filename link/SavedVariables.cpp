#include "link/SavedVariables.h"

#include "link/CardSetup.h"
#include "link/LinkSupport.h"
#include "model/project/ListSupport.h"
#include "model/project/VarList.h"

#include <QListWidget>
#include <algorithm>

namespace {

constexpr int kFirstSavedNumber = 400;

// One saved value of the variable: its number, size and where its bytes lie
// in the data block.
struct TSavedValue {
    uint16_t number;
    uint8_t size;
    int offset;
};

// The saved values of a variable in the order they travel (cam points: X, then Y).
std::vector<TSavedValue> savedValues(const TVar& v)
{
    std::vector<TSavedValue> values;
    const uint8_t size = SavedElementSize(v.Size);
    if (!v.Saved || size == 0)
        return values;
    for (int h = 1; h <= v.Count(); ++h) {
        const int at = (h - 1) * v.Len;
        if (v.Size == VarCam) {
            values.push_back({SavedNumber(v, h, 0), size, at});
            values.push_back({SavedNumber(v, h, 1), size, at + 6});
        } else {
            values.push_back({SavedNumber(v, h), size, at});
        }
    }
    return values;
}

// The row of a variable whose values came back: the list's own row (element
// 1 as its value), except that a string shows no value, as it never travels.
QString receivedRow(const TVar& v)
{
    const QString row = TVarList::RowText(v);
    return v.Size == VarString ? row.section(QLatin1Char('\t'), 0, 3) + QLatin1Char('\t') : row;
}

// The communication window's bar follows the values moved, one request each,
// not the variables: a variable of many elements moves it all along, and it
// shows 100 only when the last value is answered.
class TValueProgress {
public:
    explicit TValueProgress(qint64 total) : total_(total) { line::Progress(0); }
    void Moved()
    {
        ++done_;
        line::Progress(int(done_ * 100 / std::max<qint64>(total_, 1)));
    }

private:
    qint64 total_;
    qint64 done_ = 0;
};

// Both transfers start alike: nothing at all for an empty list, else the link
// opened and the window shown (or, when the port does not open, the one box
// that says why, and nothing more).
bool openForData(uint8_t port, TVarList& varList)
{
    if (varList.IsEmpty())
        return false;
    if (!OpenOrTell(port)) {
        line::Close();
        return false;
    }
    line::Show();
    line::Status(QStringLiteral("Data :"));
    return true;
}

} // namespace

uint8_t SavedElementSize(uint8_t type)
{
    switch (type) {
    case VarBit:
    case VarByte: return 1;
    case VarInteger: return 2;
    case VarLong: return 4;
    case VarReal:
    case VarCam: return 6;
    default: return 0;
    }
}

uint16_t SavedNumber(const TVar& v, int h, int half)
{
    const int step = v.Size == VarCam ? 2 * h - 2 + half : h - 1;
    return uint16_t(kFirstSavedNumber + v.Adress + step);
}

void WriteSavedVar(uint16_t number, const tTypeBase& value, uint8_t size, const TRequestSettings& settings)
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgSetSavedVar);
    q.numVarSet = number;
    q.valeurSet = value;
    q.nbByteSet = size;
    tInfoVersPC a;
    Request(q, a, settings);
}

void WriteSavedVar(uint16_t number, const tTypeBase& value, uint8_t size)
{
    WriteSavedVar(number, value, size, TRequestSettings::Of("msgSetSavedVar", 10, 5));
}

void ReadSavedVar(uint16_t number, tTypeBase& value, uint8_t size, const TRequestSettings& settings)
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgGetSavedVar);
    q.numVarGet = number;
    q.nbByteGet = size;
    tInfoVersPC a;
    Request(q, a, settings);
    value = a.valeurGet;
}

void ReadSavedVar(uint16_t number, tTypeBase& value, uint8_t size)
{
    ReadSavedVar(number, value, size, TRequestSettings::Of("msgGetSavedVar", 10, 5));
}

void SendVariables(uint8_t port, TVarList& varList)
{
    // The modified mark stays as it was: nothing here writes the variable file.
    if (!openForData(port, varList))
        return;
    try {
        const TRequestSettings settings = TRequestSettings::Of("msgSetSavedVar", 10, 5);
        const QList<TVar*> vars = AllItems(varList);
        qint64 total = 0;
        for (const TVar* v : vars)
            total += qint64(savedValues(*v).size());
        TValueProgress progress(total);
        for (const TVar* v : vars) {
            for (const TSavedValue& s : savedValues(*v)) {
                tTypeBase value;
                for (int i = 0; i < s.size && s.offset + i < v->Data.size(); ++i)
                    value.bytes[size_t(i)] = uint8_t(v->Data[s.offset + i]);
                WriteSavedVar(s.number, value, s.size, settings);
                progress.Moved();
            }
        }
        ClearSaveTableFault();
        line::Hide();
    } catch (const ELinkError& e) {
        ShowFailureOf(e);
    }
    line::Close();
}

void ReceiveVariables(uint8_t port, TVarList& varList, QListWidget* listBox)
{
    if (!openForData(port, varList))
        return;
    try {
        CheckSavedDataOrAsk(QStringLiteral("Les données sont endommagées.\rVoulez-vous continuer ?"),
                            QStringLiteral("Erreur de CRC"));
        varList.Modified = true;
        const TRequestSettings settings = TRequestSettings::Of("msgGetSavedVar", 10, 5);
        qint64 total = 0;
        for (int i = 0; i < RowCount(listBox); ++i)
            if (varList.Find(RowName(listBox, i)))
                total += qint64(savedValues(*varList.GetVar()).size());
        TValueProgress progress(total);
        for (int i = 0; i < RowCount(listBox); ++i) {
            if (!varList.Find(RowName(listBox, i)))
                continue;
            TVar& v = *varList.GetVar();
            if (!v.Saved)
                continue;
            const int needed = v.Len * v.Count();
            if (v.Data.size() < needed)
                v.Data.append(QByteArray(needed - v.Data.size(), '\0'));
            for (const TSavedValue& s : savedValues(v)) {
                tTypeBase value;
                ReadSavedVar(s.number, value, s.size, settings);
                for (int b = 0; b < s.size; ++b)
                    v.Data[s.offset + b] = char(value.bytes[size_t(b)]);
                progress.Moved();
            }
            if (v.Number == 1)
                SetRowText(listBox, i, receivedRow(v));
        }
        line::Hide();
    } catch (const EDeclined&) {
    } catch (const ELinkError& e) {
        ShowFailureOf(e);
    }
    line::Close();
}
