/*
 * Lets a test play the main window for the data table. SetUp opens the table on the fixture's own
 * host and card list, Open brings up a window on a variable, and a close notification makes the
 * host fetch the values and delete the entry. The host's callback captures nothing, so it finds
 * the running test through one file-wide pointer, which allows a single live fixture at a time.
 * TearDown empties the table before that pointer and the host go away.
 */
#include "tests/data/DataTestSupport.h"
#include "model/codec/Real48.h"
#include "model/services/Language.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
DataTest* current = nullptr;
}

void DataTest::SetUp()
{
    QuilderTest::SetUp();
    SetLanguageRessource(QStringLiteral("KRDDAT.STR"));
    current = this;
    host.CardList = &cards;
    host.Notify = [](THostContext*, int32_t code, int32_t argument) {
        if (!current)
            return;
        current->notifications.append({code, argument});
        if (code != kNotifyDataClosed)
            return;
        TDataTable& table = DataTable();
        TVar scratch;
        // This is a reference, so a test that sets answered sees its own variable change in place.
        TVar& v = current->answered ? *current->answered : scratch;
        const TVarFormMain* form = table.Form(argument);
        if (form)
            v.Len = form->Len;
        const int count = table.GetDataLen(argument);
        // One byte more than Len is reserved per element: three elements of Len 6 get a block of
        // 21 bytes.
        v.Data = QByteArray((v.Len + 1) * count, kUnwritten);
        if (table.GetData(argument, &v)) {
            v.SetCount(count);
            current->handedBack.append(v.Data);
        }
        // The entry is deleted even when GetData fails; only the count and the recorded block
        // depend on its success.
        table.DeleteData(argument);
    };
    DataTable().Open(&hostVariable, &cardsVariable);
}

void DataTest::TearDown()
{
    for (int id = 0; id < 64; ++id)
        DataTable().DeleteData(id);
    Settle();
    DataTable().Open(nullptr, nullptr);
    current = nullptr;
    QuilderTest::TearDown();
}

TVar DataTest::MakeVar(TVarType type, int count, const QByteArray& elements)
{
    TVar v;
    v.Name = QStringLiteral("TABLE");
    v.Size = type;
    v.Len = uint8_t(type == VarString ? 20 : ElementLength(type));
    v.Saved = true;
    v.SetCount(count);
    v.Data = v.NewBlock(count);
    // The shorter length wins: surplus input is dropped, and missing elements keep what NewBlock
    // put there.
    std::copy_n(elements.constData(), std::min<qsizetype>(elements.size(), v.Data.size()), v.Data.data());
    return v;
}

TVar DataTest::Bytes(const QList<uint8_t>& values)
{
    QByteArray block;
    for (uint8_t b : values)
        block.append(char(b));
    return MakeVar(VarByte, int(values.size()), block);
}

TVar DataTest::Cam(const QList<std::pair<double, double>>& points)
{
    QByteArray block;
    for (const auto& [x, y] : points)
        for (double value : {x, y}) {
            // Each point takes 12 bytes, the master's real before the slave's.
            const Real48 r = encodeReal48(value);
            block.append(reinterpret_cast<const char*>(r.data()), 6);
        }
    return MakeVar(VarCam, int(points.size()), block);
}

TVarFormMain* DataTest::Open(int id, TVar& v)
{
    DataTable().SetData(id, &v);
    DataTable().Show(id);
    return DataTable().Form(id);
}

QStringList DataTest::Column(const TVarFormMain* form, int column)
{
    QStringList texts;
    for (int r = 1; r <= form->Count; ++r)
        texts << form->Cell(column, r);
    return texts;
}

void DataTest::Settle()
{
    QCoreApplication::processEvents();
    // processEvents alone does not deliver deferred deletions outside a running event loop, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void DataTest::PlaceAxis(int slot, TModel model, const QString& name, TUnit unit, uint16_t resolution, double scale)
{
    TCard& c = cards.List[size_t(slot)];
    c.Name = name;
    c.Model = model;
    // Generic because each model has its own record type; a model outside the switch gets just its
    // name and model.
    auto set = [&](auto& r) {
        r.AxisUnit = unit;
        r.EncoderResolution = resolution;
        r.UnitPerRevolution = scale;
    };
    switch (model) {
    case TModel::KXACard: set(c.KXA); break;
    case TModel::KXBCard: set(c.KXB); break;
    case TModel::KXKCard: set(c.KXK); break;
    case TModel::KXLCard: set(c.KXL); break;
    case TModel::KXMCard: set(c.KXM); break;
    case TModel::KXPCard: set(c.KXP); break;
    case TModel::KXQCard: set(c.KXQ); break;
    default: break;
    }
}

std::pair<int, int> Selected(const TVarFormMain* form) { return {form->Grid()->Col(), form->Grid()->Row()}; }
