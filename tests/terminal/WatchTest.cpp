// The watch list: entries in the mailbox's request table, their formats,
// adding and deleting (with the answers moving with their entries), and the
// [Terminal] and [Request<n>] sections of the project file.
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "terminal/TermValues.h"
#include "terminal/WatchList.h"
#include "tests/terminal/TermTestSupport.h"
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <functional>

namespace {

class WatchTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();
        AddVar(QStringLiteral("COUNT"), 2, 5, true, 7);
        AddVar(QStringLiteral("ARR"), 3, 4);
        AddVar(QStringLiteral("TEXT"), 5, 1, false, 0, 9);
        WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nARR\t2000:0010\nTEXT\t2000:0040\n\n");
        watch = std::make_unique<TTermWatchList>(context, &box);
    }
    TRequest Table() { return host.withTvkData([](TTvkData& d) { return d.Request; }); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items.append(box.item(i)->text());
        return items;
    }

    QListWidget box;
    std::unique_ptr<TTermWatchList> watch;
};

// A project file's [Terminal] watch list: the head lines, then each entry's
// name and its [RequestN] section.
template <class Entries>
QByteArray StoredWatchList(const QByteArray& head, const Entries& stored)
{
    QByteArray ini = "[Terminal]\r\n" + head + "Number=" + QByteArray::number(qulonglong(std::size(stored))) + "\r\n";
    for (size_t n = 0; n < std::size(stored); ++n)
        ini += "Request" + QByteArray::number(qulonglong(n + 1)) + "=" + stored[n].name + "\r\n";
    for (size_t n = 0; n < std::size(stored); ++n)
        ini += "[Request" + QByteArray::number(qulonglong(n + 1)) + "]\r\n" + stored[n].section + "\r\n";
    return ini;
}

} // namespace

TEST_F(WatchTest, ValuesShowInTheFormatOfTheirTypeAndCard)
{
    struct Format {
        TDataRequest request;
        std::function<void(tTypeBase&)> answer;
        const char* shown;
    };
    const Format cases[] = {
        {WatchAddress(0, 4), [](tTypeBase& v) { v.setR(2.5); }, "2.500"},
        {WatchSaved(401, 4), [](tTypeBase& v) { v.setR(-0.0004); }, "0.000"},
        {WatchSaved(401, 4), [](tTypeBase& v) { v.setR(123456789.0); }, "1.234568E+08"},
        {WatchAddress(0, 2), [](tTypeBase& v) { v.setW(65535); }, "65535"},
        {WatchAddress(0, 3), [](tTypeBase& v) { v.setLI(-5); }, "-5"},
        {WatchAddress(0, 1), [](tTypeBase& v) { v.setB(200); }, "200"},
        {WatchAddress(0, 0), [](tTypeBase& v) { v.setB(7); }, "1"},
        {WatchAddress(0, 9), [](tTypeBase& v) { v.setB(7); }, ""},
        {WatchCard(18, 2), [](tTypeBase& v) { v.setR(12.25); }, "12.250"},   // servo POS_S: a real
        {WatchCard(7, 2), [](tTypeBase& v) { v.setW(65535); }, "65535"},     // 16-bit
        {WatchCard(1, 2), [](tTypeBase& v) { v.setB(3); }, "3"},             // byte
        {WatchCard(0, 2), [](tTypeBase& v) { v.setB(2); }, "1"},             // bit
        {WatchCard(30, 2), [](tTypeBase& v) { v.setB(2); }, ""},
        {WatchCard(0, 0), [](tTypeBase& v) { v.setW(0x1234); }, "4660"},     // 16 inputs: all
        {WatchCard(20, 0), [](tTypeBase& v) { v.setB(0x81); }, "129"},       // a block
        {WatchCard(25, 0), [](tTypeBase& v) { v.setB(1); }, "1"},            // one input
        {WatchCard(30, 0), [](tTypeBase& v) { v.setB(1); }, ""},
        {WatchCard(0, 1), [](tTypeBase& v) { v.setB(0x0F); }, "15"},         // 8 inputs: all
        {WatchCard(9, 1), [](tTypeBase& v) { v.setB(1); }, ""},
        {WatchCard(0, 9), [](tTypeBase& v) { v.setB(1); }, ""},              // empty slot
    };
    for (const Format& f : cases) {
        tTypeBase v;
        f.answer(v);
        EXPECT_EQ(watch->ValueText(f.request, v), QString::fromLatin1(f.shown)) << f.shown;
    }
}

TEST_F(WatchTest, AFortiethEntryIsAddedAndAFortyFirstRefusedWithABeep)
{
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(watch->Add(QStringLiteral("COUNT[1]"), WatchSaved(408, 2))) << i;
    CountingBeeps beeps;
    EXPECT_FALSE(watch->Add(QStringLiteral("COUNT[1]"), WatchSaved(408, 2)));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Table().NumberOfRequest, 40);
    EXPECT_EQ(box.count(), 40);
}

// A pick that names no value the controller can be polled for (a string
// local) is refused with a beep: nothing is added, polled or written.
TEST_F(WatchTest, APickWithoutAWatchRequestIsRefusedWithABeep)
{
    CountingBeeps beeps;
    EXPECT_FALSE(watch->Add(QStringLiteral("MAIN.S$"), TDataRequest{}));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Table().NumberOfRequest, 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(IniFile(Prj()).keyExists(QStringLiteral("Terminal"), QStringLiteral("Request1")));
}

TEST_F(WatchTest, AddAndDeleteWhileAnotherRequestRunsBeepAndChangeNothing)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("ARR[1]"), WatchAddress(0x10, 3)));
    host.RessourcePrise = true;
    CountingBeeps beeps;
    EXPECT_FALSE(watch->Add(QStringLiteral("ARR[2]"), WatchAddress(0x14, 3)));
    EXPECT_FALSE(watch->Delete(0));
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(Table().NumberOfRequest, 1);
}

// Deleting an entry moves the answers of the entries behind it with them: no
// entry shows its predecessor's value until the next poll.
TEST_F(WatchTest, ADeleteMovesTheAnswersWithTheirEntries)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(watch->Add(QStringLiteral("ARR[%1]").arg(i), WatchAddress(uint16_t(0x10 + 4 * i), 3)));
    host.withTvkData([](TTvkData& d) {
        for (int i = 0; i < 3; ++i)
            d.Answer.DataAnswerTab[size_t(i)].setLI(100 * (i + 1));
    });
    watch->ShowWatchValues();
    box.setCurrentRow(0);
    ASSERT_TRUE(watch->DeleteSelected());
    watch->ShowWatchValues();
    EXPECT_EQ(Items(), (QStringList{"ARR[2]\t200", "ARR[3]\t300"}));
    EXPECT_EQ(Table().DataRequestTab[0], WatchAddress(0x18, 3));
}

TEST_F(WatchTest, DeletingTheLastEntryLeavesNumberZeroAndNoRequestKeys)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("ARR[1]"), WatchAddress(0x10, 3)));
    ASSERT_TRUE(watch->Delete(0));
    IniFile ini(Prj());
    EXPECT_EQ(ini.readInteger("Terminal", "Number", -1), 0);
    EXPECT_EQ(ini.readSection("Terminal"), QStringList{"Number"});
}

TEST_F(WatchTest, TheListRoundTripsThroughTheProjectFile)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("POS_S(AXE1)"), WatchCard(18, 2)));
    ASSERT_TRUE(watch->Add(QStringLiteral("VEL_P(AXE1)"), WatchSaved(113, 4)));
    ASSERT_TRUE(watch->Add(QStringLiteral("COUNT[3]"), WatchSaved(409, 2)));
    ASSERT_TRUE(watch->Add(QStringLiteral("ARR[3]"), WatchAddress(0x18, 3)));
    ASSERT_TRUE(watch->Add(QStringLiteral("ARR"), WatchAddress(0x10, 3)));
    const TRequest saved = Table();
    IniFile ini(Prj());
    EXPECT_EQ(ini.readString("Request2", "CardName"), "AXE1");
    EXPECT_EQ(ini.readInteger("Request2", "NumVar", 0), 113);
    EXPECT_EQ(ini.readString("Terminal", "Request4"), "ARR[3]");
    box.clear();
    host.withTvkData([](TTvkData& d) { d.Request = {}; });
    watch->LoadWatchList();
    EXPECT_EQ(Table(), saved);
    EXPECT_EQ(Items(), (QStringList{"POS_S(AXE1)\t0", "VEL_P(AXE1)\t0", "COUNT[3]\t0", "ARR[3]\t0", "ARR\t0"}));
}

TEST_F(WatchTest, ACardParameterFollowsItsCardToANewSlot)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("VEL_P(AXE1)"), WatchSaved(113, 4)));   // slot 2
    cardList.List[5] = cardList.List[2];
    cardList.List[2] = TCard{};
    watch->LoadWatchList();
    EXPECT_EQ(Table().NumberOfRequest, 1);
    EXPECT_EQ(Table().DataRequestTab[0].Number, 5 * 40 + 32 + 1);
}

TEST_F(WatchTest, ACardStatusEntryLoadsOnlyWhileACardHasItsNameAndKeepsItsSlot)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("POS_S(AXE1)"), WatchCard(18, 2)));
    cardList.List[6] = cardList.List[2];
    cardList.List[2] = TCard{};
    watch->LoadWatchList();
    ASSERT_EQ(Table().NumberOfRequest, 1);
    EXPECT_EQ(Table().DataRequestTab[0].CardNumber, 2);
    cardList.List[6].Name = QStringLiteral("AXE9");
    watch->LoadWatchList();
    EXPECT_EQ(Table().NumberOfRequest, 0);
    EXPECT_EQ(box.count(), 0);
}

TEST_F(WatchTest, AnAddressEntryTheMapNoLongerListsIsDropped)
{
    ASSERT_TRUE(watch->Add(QStringLiteral("ARR[2]"), WatchAddress(0x14, 3)));
    WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nOTHER\t2000:0010\n\n");
    watch->LoadWatchList();
    EXPECT_EQ(Table().NumberOfRequest, 0);
}

TEST_F(WatchTest, AStringVariableGetsAddressZeroAndSizeZero)
{
    TTermReferences refs(context);
    TFarAddress at{1, 1};
    uint8_t size = 9;
    refs.ResolveWatchAddress(QStringLiteral("TEXT"), at, size);
    EXPECT_EQ(at, TFarAddress{});
    EXPECT_EQ(size, 0);
    refs.ResolveWatchAddress(QStringLiteral("ARR[2]"), at, size);
    EXPECT_EQ(at, (TFarAddress{0x14, 0x2000}));
    EXPECT_EQ(size, 3);
}

// Loading stops at the table's 40 entries, even when the file's entries
// match more cards than that.
TEST_F(WatchTest, LoadingStopsAtFortyEntries)
{
    for (int s : {4, 5, 6, 7, 8, 9})
        AddCard(s, TModel::KXBCard, QStringLiteral("AXE1"));
    QByteArray ini = "[Terminal]\r\nNumber=8\r\n";
    for (int n = 1; n <= 8; ++n)
        ini += "Request" + QByteArray::number(n) + "=POS_S(AXE1)\r\n";
    for (int n = 1; n <= 8; ++n)
        ini += "[Request" + QByteArray::number(n) + "]\r\nDataType=1\r\nCardInfoType=18\r\nCardNumber=2\r\nCardName=AXE1\r\n";
    writeFile(Prj(), ini);
    watch->LoadWatchList();
    EXPECT_EQ(Table().NumberOfRequest, 40);
    EXPECT_EQ(box.count(), 40);
}

// A damaged count in [Terminal] neither hangs the loading nor loses the
// entries the file holds: the list loads the entries that are there (here the
// second of three, the others naming what the project no longer has), within
// the count when it is one.
TEST_F(WatchTest, ADamagedEntryCountLoadsTheEntriesTheFileHolds)
{
    const QByteArray entries = "Request1=GONE\r\nRequest2=ARR[2]\r\nRequest3=POS_S(AXE9)\r\n"
                               "[Request1]\r\nDataType=2\r\n[Request2]\r\nDataType=2\r\n"
                               "[Request3]\r\nDataType=1\r\nCardInfoType=18\r\nCardNumber=2\r\nCardName=AXE9\r\n";
    const struct {
        const char* number;
        QStringList items;
    } cases[] = {
        {"2147483647", {"ARR[2]\t0"}},
        {"3000000", {"ARR[2]\t0"}},
        {"-5", {"ARR[2]\t0"}},
        {"abc", {"ARR[2]\t0"}},
        {"3", {"ARR[2]\t0"}},
        {"1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        writeFile(Prj(), "[Terminal]\r\nNumber=" + QByteArray(c.number) + "\r\n" + entries);
        watch->LoadWatchList();
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(Table().NumberOfRequest, c.items.size());
    }
}

// A list that cannot be written into the project file (its folder cannot be
// written) says so in one box, as a failed save does, whether an entry is
// added or deleted; the project file keeps every byte.
TEST_F(WatchTest, AListThatCannotBeWrittenSaysSoInOneBoxAndLeavesTheProjectFile)
{
    const struct {
        const char* what;
        std::function<bool(TTermWatchList&)> step;
    } steps[] = {
        {"an entry added", [](TTermWatchList& w) { return w.Add(QStringLiteral("ARR[2]"), WatchAddress(0x14, 3)); }},
        {"an entry deleted", [](TTermWatchList& w) { return w.Delete(0); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(watch->Add(QStringLiteral("ARR[1]"), WatchAddress(0x10, 3)));
        QFile file(Prj());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const QString folder = path(QString());
        ASSERT_EQ(QProcess::execute("chattr", {"+i", folder}), 0);
        auto unseal = qScopeGuard([&folder] { QProcess::execute("chattr", {"-i", folder}); });
        RecordingMessages boxes;
        s.step(*watch);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.contains(Prj())) << boxes.shown()[0].text.toStdString();
        unseal.dismiss();
        QProcess::execute("chattr", {"-i", folder});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        while (box.count() > 0)
            ASSERT_TRUE(watch->Delete(0));
    }
}

// Stored entries that do not resolve to a value the list shows are dropped on
// loading, as an entry that no longer matches is: a task's string local and
// a global string (by address), a 16-bit global whose type has since become a
// string and was compiled so, a saved variable that is now a string, a global
// the last compile did not place. None is listed or polled, and the next save
// leaves them out of the file; the entry that still matches stays.
TEST_F(WatchTest, StoredEntriesOfNoWatchableValueAreDroppedAndLeftOutOfTheNextSave)
{
    AddVar(QStringLiteral("GW"), 5, 1, false, 0, 9);   // was 16-bit when it was watched
    AddVar(QStringLiteral("SS"), 5, 1, true, 30, 9);   // a saved string
    AddVar(QStringLiteral("GNEW"), 2, 1);               // not in the last compile's map
    WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nARR\t2000:0010\nTEXT\t2000:0040\nGW\t2000:0050\n\n");
    WriteMap(QStringLiteral("MAIN.MAP"), "Variable Mapping for MAIN\n\nS$\t2000:0008\nN%\t2000:000A\n\n");
    const struct {
        const char* name;
        const char* section;   // the [Request<n>] keys after DataType
        bool kept;
    } stored[] = {
        {"MAIN.S$", "DataType=2", false},
        {"TEXT", "DataType=2", false},
        {"GW", "DataType=2", false},
        {"SS", "DataType=3\r\nNumVar=430\r\nSize=2", false},
        {"GNEW", "DataType=2", false},
        {"ARR[2]", "DataType=2", true},
        {"MAIN.N%", "DataType=2", true},
    };
    writeFile(Prj(), StoredWatchList("Left=40\r\nTop=30\r\n", stored));
    watch->LoadWatchList();
    QStringList kept;
    for (const auto& e : stored)
        if (e.kept)
            kept.append(QString::fromLatin1(e.name) + QStringLiteral("\t0"));
    EXPECT_EQ(Items(), kept);
    const TRequest table = Table();
    ASSERT_EQ(table.NumberOfRequest, kept.size());
    EXPECT_EQ(table.DataRequestTab[0], WatchAddress(0x14, 3));
    EXPECT_EQ(table.DataRequestTab[1], WatchAddress(0x0A, 2));
    for (int n = kept.size(); n < kDataNumbers; ++n)
        EXPECT_EQ(table.DataRequestTab[size_t(n)].DataType, TDataType::NoneType) << n;
    // The next save writes the list as it is now.
    ASSERT_TRUE(watch->Add(QStringLiteral("COUNT[1]"), WatchSaved(407, 2)));
    IniFile saved(Prj());
    EXPECT_EQ(saved.readSection("Terminal"), (QStringList{"Left", "Top", "Number", "Request1", "Request2", "Request3"}));
    EXPECT_EQ(saved.readString("Terminal", "Request1"), "ARR[2]");
    EXPECT_EQ(saved.readString("Terminal", "Request2"), "MAIN.N%");
    EXPECT_EQ(saved.readString("Terminal", "Request3"), "COUNT[1]");
}

// A stored entry names an element that exists, by the rule PRINT follows:
// an element of a saved array outside 1 to its count (the array shortened
// since) and a card status of a slot past the rack give no entry, no
// request and nothing in the next save; the first and the last element, and
// the array named without an index (its first element), load.
TEST_F(WatchTest, StoredEntriesOfElementsThatDoNotExistAreDroppedAndLeftOutOfTheNextSave)
{
    // COUNT: a saved 16-bit array of 5 elements at place 7 of the table.
    const struct {
        const char* name;
        const char* section;   // the [Request<n>] keys
        int number;            // the saved number polled, 0 when dropped
    } stored[] = {
        {"COUNT[0]", "DataType=3\r\nNumVar=406\r\nSize=2", 0},
        {"COUNT[1]", "DataType=3\r\nNumVar=407\r\nSize=2", 407},
        {"COUNT[5]", "DataType=3\r\nNumVar=411\r\nSize=2", 411},
        {"COUNT[6]", "DataType=3\r\nNumVar=412\r\nSize=2", 0},
        {"COUNT[-1]", "DataType=3\r\nNumVar=405\r\nSize=2", 0},
        {"COUNT", "DataType=3\r\nNumVar=407\r\nSize=2", 407},
        {"POS_S(AXE1)", "DataType=1\r\nCardInfoType=18\r\nCardNumber=12\r\nCardName=AXE1", 0},
        {"POS_S(AXE1)", "DataType=1\r\nCardInfoType=18\r\nCardNumber=10\r\nCardName=AXE1", 0},
        {"POS_S(AXE1)", "DataType=1\r\nCardInfoType=18\r\nCardNumber=268\r\nCardName=AXE1", 0},
        {"POS_S(AXE1)", "DataType=1\r\nCardInfoType=18\r\nCardNumber=2\r\nCardName=AXE1", -1},
    };
    writeFile(Prj(), StoredWatchList("", stored));
    watch->LoadWatchList();
    QStringList kept;
    QList<TDataRequest> polled;
    for (const auto& e : stored) {
        if (e.number == 0)
            continue;
        kept.append(QString::fromLatin1(e.name) + QStringLiteral("\t0"));
        polled.append(e.number > 0 ? WatchSaved(uint16_t(e.number), 2) : WatchCard(18, 2));
    }
    EXPECT_EQ(Items(), kept);
    const TRequest table = Table();
    ASSERT_EQ(table.NumberOfRequest, polled.size());
    for (int n = 0; n < polled.size(); ++n)
        EXPECT_EQ(table.DataRequestTab[size_t(n)], polled[n]) << n;
    for (int n = int(polled.size()); n < kDataNumbers; ++n)
        EXPECT_EQ(table.DataRequestTab[size_t(n)].DataType, TDataType::NoneType) << n;
    // The next save writes only the entries listed.
    ASSERT_TRUE(watch->Delete(0));
    IniFile saved(Prj());
    EXPECT_EQ(saved.readInteger("Terminal", "Number", -1), kept.size() - 1);
    for (int n = 1; n < kept.size(); ++n)
        EXPECT_EQ(saved.readString("Terminal", QStringLiteral("Request%1").arg(n)) + QStringLiteral("\t0"), kept[n]);
    EXPECT_FALSE(saved.keyExists("Terminal", QStringLiteral("Request%1").arg(kept.size())));
}

// The [Terminal] section also holds the window's place and whatever was
// written there by hand: adding and deleting entries rewrites only the list's
// own keys, so every other line of the file stays byte for byte.
TEST_F(WatchTest, AWatchEditLeavesThePlaceAndEveryOtherKeyByteForByte)
{
    const QByteArray head = "; my rack\r\n[Terminal]\r\nLeft=  312 ; by hand\r\nTop=77\r\nColour=green\r\n";
    const QByteArray tail = "[Other]\r\nKey=1\r\n";
    writeFile(Prj(), head + "Number=0\r\n" + tail);
    const auto fileBytes = [this] {
        QFile file(Prj());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const struct {
        const char* what;
        std::function<bool()> edit;
        QStringList items;
    } edits[] = {
        {"an entry added", [this] { return watch->Add(QStringLiteral("ARR[1]"), WatchAddress(0x10, 3)); }, {"ARR[1]"}},
        {"a second added", [this] { return watch->Add(QStringLiteral("ARR[2]"), WatchAddress(0x14, 3)); },
         {"ARR[1]", "ARR[2]"}},
        {"the first deleted", [this] { return watch->Delete(0); }, {"ARR[2]"}},
        {"the last deleted", [this] { return watch->Delete(0); }, {}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(e.edit());
        const QByteArray bytes = fileBytes();
        EXPECT_TRUE(bytes.startsWith(head)) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains(tail)) << bytes.toStdString();
        IniFile ini(Prj());
        EXPECT_EQ(ini.readInteger("Terminal", "Number", -1), e.items.size());
        for (int n = 0; n < e.items.size(); ++n)
            EXPECT_EQ(ini.readString("Terminal", QStringLiteral("Request%1").arg(n + 1)), e.items[n]);
        EXPECT_FALSE(ini.keyExists("Terminal", QStringLiteral("Request%1").arg(e.items.size() + 1)));
    }
    // The [Request<n>] sections stay behind, as loading ignores them.
    EXPECT_TRUE(fileBytes().startsWith(head + "Number=0\r\n" + tail)) << fileBytes().toStdString();
}
