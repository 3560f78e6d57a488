// Saved variables of every type to the simulator's save table at their
// numbers and back into the data blocks and rows; the modified mark; the
// damaged-data question; a failed request.
#include "link/SavedVariables.h"
#include "model/codec/ByteIO.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "tests/link/LinkTestSupport.h"

#include <QListWidget>
#include <functional>

namespace {

TVar* addVar(TVarList& list, const QString& name, uint8_t type, int count, uint16_t address, bool saved = true)
{
    auto* v = new TVar;
    v->Name = name;
    v->Size = type;
    v->Len = uint8_t(type == VarString ? 8 : ElementLength(type));
    v->SetCount(count);
    v->Saved = saved;
    v->Adress = saved ? address : 0;
    v->Data = v->NewBlock(count);
    for (int i = 0; i < v->Len * count; ++i)
        v->Data[i] = char((i * 7 + address) & 0xFF);
    if (type == VarBit)
        for (int i = 0; i < count; ++i)
            v->Data[i] = char(i % 2);
    if (type == VarReal || type == VarCam) {   // whole reals, element by element
        QByteArray block;
        ByteWriter w(block);
        for (int i = 0; i < v->Len * count / 6; ++i)
            w.real48(address + i * 0.5 - 3);
        v->Data.replace(0, block.size(), block);
    }
    static_cast<TTypedLinkList<TVar>&>(list).Add(v);
    return v;
}

} // namespace

class SavedVariablesTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        addVar(vars, "BITS", VarBit, 3, 10);
        addVar(vars, "B1", VarByte, 1, 20);
        addVar(vars, "WORDS", VarInteger, 300, 30);
        addVar(vars, "L1", VarLong, 1, 400);
        addVar(vars, "R1", VarReal, 1, 700);
        addVar(vars, "TEXT", VarString, 1, 800);
        addVar(vars, "CAM", VarCam, 4, 900);   // 2 points, stored as 4 elements
        addVar(vars, "FREE", VarLong, 1, 0, false);
        addVar(vars, "BIG", VarByte, 500, 2000);
        for (TVar* v : AllItems(vars)) {
            original << v->Data;
            box.addItem(TVarList::RowText(*v));
        }
    }
    QByteArray table(uint16_t number, int size)
    {
        return sim->withModel([&](TControllerModel& m) {
            const auto it = m.saveTable.find(number);
            return it == m.saveTable.end() ? QByteArray()
                                           : QByteArray(reinterpret_cast<const char*>(it->second.bytes.data()), size);
        });
    }
    TVarList vars;
    QListWidget box;
    QList<QByteArray> original;
};

// Every saved element at 400 + address + h - 1 (a cam point: two numbers), its
// bytes as in the data block; strings and unsaved variables never travel.
TEST_F(SavedVariablesTest, EveryTypeReachesTheSaveTableAtItsNumbers)
{
    vars.Modified = false;
    SendVariables(1, vars);
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_FALSE(vars.Modified);   // no file was written
    struct Case {
        const char* name;
        uint16_t first;
        int values;
        int size;
        int stride;   // bytes of the data block per number
    };
    const Case cases[] = {
        {"BITS", 410, 3, 1, 1}, {"B1", 420, 1, 1, 1}, {"WORDS", 430, 300, 2, 2}, {"L1", 800, 1, 4, 4},
        {"R1", 1100, 1, 6, 6},  {"CAM", 1300, 8, 6, 6}, {"BIG", 2400, 500, 1, 1},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vars.Find(c.name));
        const TVar& v = *vars.GetVar();
        for (int k = 0; k < c.values; ++k)
            ASSERT_EQ(table(uint16_t(c.first + k), c.size), v.Data.mid(k * c.stride, c.size)) << k;
        total += c.values;
    }
    EXPECT_EQ(requestsOf(tMessagePC::msgSetSavedVar), total);
    EXPECT_EQ(table(1200, 1), QByteArray());   // the string
    EXPECT_EQ(requestsOf(tMessagePC::msgRAZdefautSaveTable), 1);

    vars.Modified = true;
    SendVariables(1, vars);
    EXPECT_TRUE(vars.Modified);
}

TEST_F(SavedVariablesTest, ReceivedValuesComeBackIntoTheDataBlocksAndRows)
{
    SendVariables(1, vars);
    QStringList rowsBefore;
    for (int i = 0; i < box.count(); ++i)
        rowsBefore << box.item(i)->text();
    for (TVar* v : AllItems(vars))
        if (v->Size != VarString)
            v->Data.fill('\0');
    vars.Modified = false;
    sim->clearFrames();
    ReceiveVariables(1, vars, &box);
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_TRUE(vars.Modified);
    const QList<TVar*> all = AllItems(vars);
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->Name.toStdString());
        const TVar& v = *all[i];
        if (v.Saved && v.Size != VarString) {
            EXPECT_EQ(v.Data.left(v.Len * v.Count()), original[i].left(v.Len * v.Count()));
        }
    }
    // Rows of single saved values show the value received; the others stay.
    const QChar t = u'\t';
    EXPECT_EQ(box.item(1)->text(), "B1" + QString(t) + ReadString(153) + t + "1" + t + "20" + t
                                       + QString::number(uint8_t(original[1][0])));
    ByteReader long1(original[3]);
    EXPECT_EQ(box.item(3)->text(), "L1" + QString(t) + ReadString(155) + t + "1" + t + "400" + t
                                       + QString::number(long1.i32()));
    EXPECT_EQ(box.item(4)->text().section(t, 4), "697");
    EXPECT_EQ(box.item(5)->text().section(t, 4), "");   // a string shows no value
    EXPECT_EQ(box.item(2)->text(), rowsBefore[2]);     // 300 words: the row stays
    EXPECT_EQ(box.item(8)->text(), rowsBefore[8]);     // 500 bytes (NewNumber): the row stays
    EXPECT_EQ(requestsOf(tMessagePC::msgGetSavedVar), 3 + 1 + 300 + 1 + 1 + 8 + 500);
}

TEST_F(SavedVariablesTest, DamagedSavedDataAskFirst)
{
    SendVariables(1, vars);
    sim->withModel([](TControllerModel& m) { m.saveTableOk = false; });
    boxes.answer(MessageResult::No);
    vars.Modified = false;
    ReceiveVariables(1, vars, &box);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Erreur de CRC"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Les données sont endommagées.\rVoulez-vous continuer ?"));
    EXPECT_EQ(requestsOf(tMessagePC::msgGetSavedVar), 0);
    EXPECT_FALSE(vars.Modified);
}

TEST_F(SavedVariablesTest, AFailedRequestEndsWithTheCommunicationMessage)
{
    TSimFaults f;
    f.dropAfter = 20;
    sim->setFaults(f);
    SendVariables(1, vars);
    EXPECT_EQ(onlyBox(), text(273) + QStringLiteral(" | ") + text(274));
    boxes.clear();
    ReceiveVariables(1, vars, &box);
    EXPECT_EQ(onlyBox(), text(273) + QStringLiteral(" | ") + text(274));
}

namespace {

// Every position the transfer gives its progress bar, with the number of
// requests the controller had read at that moment.
struct ProgressSeen {
    static inline std::function<int()> read;
    static inline QList<QPair<int, int>> seen;   // percent, requests read
    static void progress(uint8_t percent) { seen.append({percent, read()}); }
};

} // namespace

// The bar follows the values sent or read, not the variables: a large array
// moves it from start to end, and it shows 100 only once the last value is
// answered (here 814 values, 500 of them in the last variable).
TEST_F(SavedVariablesTest, TheProgressBarFollowsTheValuesAndShowsTheirEndLast)
{
    const struct {
        const char* name;
        tMessagePC code;
        std::function<void()> run;
    } cases[] = {
        {"send", tMessagePC::msgSetSavedVar, [&] { SendVariables(1, vars); }},
        {"receive", tMessagePC::msgGetSavedVar, [&] { ReceiveVariables(1, vars, &box); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = requestsOf(c.code);
        ProgressSeen::read = [&] { return sim->requestCount(); };
        ProgressSeen::seen.clear();
        host.SetProgressBar = &ProgressSeen::progress;
        c.run();
        EXPECT_EQ(onlyBox(), QString());
        const int total = requestsOf(c.code) - before;
        ASSERT_EQ(total, 3 + 1 + 300 + 1 + 1 + 8 + 500) << "the values of the saved variables";
        ASSERT_FALSE(ProgressSeen::seen.isEmpty());
        // Counted from the bar's start: the values are the transfer's last requests.
        const int start = ProgressSeen::seen.first().second;
        int last = 0;
        for (const auto& [percent, read] : ProgressSeen::seen) {
            EXPECT_EQ(percent, (read - start) * 100 / total) << "after " << read - start << " values";
            EXPECT_GE(percent, last);
            last = percent;
        }
        EXPECT_EQ(ProgressSeen::seen.first().first, 0);
        EXPECT_EQ(ProgressSeen::seen.last(), qMakePair(100, start + total));
        EXPECT_EQ(ProgressSeen::seen.size(), total + 1) << "the start, then once for each value";
    }
}

TEST_F(SavedVariablesTest, AnEmptyListDoesNotOpenTheLink)
{
    TVarList empty;
    SendVariables(1, empty);
    ReceiveVariables(1, empty, &box);
    EXPECT_EQ(requestsRead(), 0);
    EXPECT_EQ(onlyBox(), QString());
}
