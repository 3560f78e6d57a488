// The editor windows behind the entry points, offscreen by objectName: the
// table of ten, the typed grid's layout and texts, row insertion and
// deletion, the close test and the values handed back to the host.
#include "tests/data/DataTestSupport.h"
#include "data/DataTexts.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

class WindowTest : public DataTest {};

TEST_F(WindowTest, AByteCellOutOfRangeKeepsTheWindowOpenWithTheCellSelected)
{
    for (const char* bad : {"256", "-1", "x"}) {
        TVar v = Bytes({1, 2, 3});
        TVarFormMain* form = Open(7, v);
        QPointer<TVarFormMain> alive(form);
        auto* grid = form->findChild<TStringGrid*>(QStringLiteral("VarStringGrid"));
        ASSERT_TRUE(grid);
        grid->Model()->setData(grid->Model()->index(1, 1), QString::fromLatin1(bad), Qt::EditRole);
        grid->Select(1, 1);
        const CountingBeeps beeps;
        form->close();
        Settle();
        EXPECT_TRUE(alive) << bad;
        EXPECT_TRUE(notifications.isEmpty()) << bad;
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(Selected(form), std::make_pair(1, 2)) << bad;
        DataTable().DeleteData(7);
        Settle();
    }
}

TEST_F(WindowTest, ValidCellsCloseTheWindowAndHandBackExactlyCountElements)
{
    TVar v = Bytes({1, 2, 3, 4, 5});
    answered = &v;
    TVarFormMain* form = Open(4, v);
    QPointer<TVarFormMain> alive(form);
    form->SetCell(1, 2, QStringLiteral("$FF"));
    form->SetCell(1, 5, QStringLiteral("255"));
    form->close();
    ASSERT_EQ(notifications, (QList<std::pair<int32_t, int32_t>>{{kNotifyDataClosed, 4}}));
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0], QByteArray::fromHex("01ff0304ff") + QByteArray(5, kUnwritten))
        << "five elements written, the spare bytes untouched";
    EXPECT_EQ(v.Count(), 5);
    EXPECT_FALSE(DataTable().Form(4)) << "the slot is free";
    Settle();
    EXPECT_FALSE(alive) << "freed once its close handler returned";
}

TEST_F(WindowTest, InsertingAtRowThreeOfFiveShiftsTheRowsDown)
{
    TVar v = Bytes({10, 20, 30, 40, 50});
    answered = &v;
    TVarFormMain* form = Open(1, v);
    form->Grid()->Select(1, 3);
    form->findChild<QAction*>(QStringLiteral("AddMenu"))->trigger();
    EXPECT_EQ(Column(form, 1), QStringList({"10", "20", "0", "30", "40", "50"}));
    EXPECT_EQ(Column(form, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(DataTable().GetDataLen(1), 6);
    form->Grid()->Select(1, 6);
    form->AddMenuClick();
    EXPECT_EQ(DataTable().GetDataLen(1), 7);
    form->close();
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].left(7), QByteArray::fromHex("0a14001e280032"));
    EXPECT_EQ(v.Count(), 7);
}

TEST_F(WindowTest, DeletingKeepsOneRowAndFourInACamTable)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(2, v);
    form->Grid()->Select(1, 1);
    form->findChild<QAction*>(QStringLiteral("DelMenu"))->trigger();
    EXPECT_EQ(Column(form, 1), QStringList({"2", "3"}));
    EXPECT_EQ(DataTable().GetDataLen(2), 2);
    form->DelMenuClick();
    const CountingBeeps beeps;
    form->DelMenuClick();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Column(form, 1), QStringList({"3"}));

    TVar cam = Cam({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    TVarFormMain* camForm = Open(3, cam);
    camForm->Grid()->Select(1, 2);
    camForm->DelMenuClick();
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(DataTable().GetDataLen(3), 4);
}

TEST_F(WindowTest, TheEleventhVariableGetsNoWindow)
{
    QList<TVar> vars;
    for (int i = 0; i < 11; ++i)
        vars.append(Bytes({uint8_t(i)}));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(DataTable().SetData(i, &vars[i])) << i;
    EXPECT_FALSE(DataTable().SetData(10, &vars[10]));
    EXPECT_FALSE(DataTable().Form(10));
    DataTable().Show(10);
    EXPECT_EQ(DataTable().GetDataLen(10), 0);
    TVar scratch = Bytes({0});
    EXPECT_FALSE(DataTable().GetData(10, &scratch));
}

TEST_F(WindowTest, OpeningAnOpenVariableBringsItsWindowForwardWithItsEdits)
{
    TVar v = Bytes({1, 2});
    TVarFormMain* first = Open(5, v);
    first->SetCell(1, 1, QStringLiteral("99"));
    QPointer<TVarFormMain> old(first);
    EXPECT_FALSE(DataTable().SetData(5, &v));
    DataTable().Show(5);
    Settle();
    ASSERT_TRUE(old) << "the open window is kept";
    EXPECT_EQ(DataTable().Form(5), first);
    EXPECT_EQ(Column(first, 1), QStringList({"99", "2"})) << "with its edits";
    first->close();
    EXPECT_EQ(notifications, (QList<std::pair<int32_t, int32_t>>{{kNotifyDataClosed, 5}}));
}

TEST_F(WindowTest, EachTypeShowsItsValuesAndTitles)
{
    TVar reals = MakeVar(VarReal, 3);
    TVarFormMain* form = Open(0, reals);
    form->SetCell(1, 1, QStringLiteral("1234567890"));
    reals.Data.fill(kUnwritten);
    ASSERT_TRUE(DataTable().GetData(0, &reals));
    DataTable().DeleteData(0);
    form = Open(0, reals);
    EXPECT_EQ(form->Cell(1, 1), QLatin1String("1.2345679E+0009"));
    EXPECT_EQ(form->Cell(1, 0), ReadString(DataText::ValueTitle));
    EXPECT_EQ(form->Cell(0, 0), ReadString(DataText::RowTitle));
    EXPECT_EQ(form->windowTitle(), ReadString(DataText::Caption));

    TVar bits = MakeVar(VarBit, 2, QByteArray::fromHex("0007"));
    EXPECT_EQ(Column(Open(1, bits), 1), QStringList({"0", "1"}));
    TVar words = MakeVar(VarInteger, 1, QByteArray::fromHex("ffff"));
    EXPECT_EQ(Column(Open(2, words), 1), QStringList({"65535"}));
    TVar longs = MakeVar(VarLong, 1, QByteArray::fromHex("feffffff"));
    EXPECT_EQ(Column(Open(3, longs), 1), QStringList({"-2"}));
    TVar cam = Cam({{-5, 1}, {10, 2}, {20, 3}, {55, 4}});
    TVarFormMain* camForm = Open(4, cam);
    EXPECT_EQ(Column(camForm, 0), QStringList({ReadString(DataText::EntryPoint), "1", "2", ReadString(DataText::ExitPoint)}));
    EXPECT_EQ(Column(camForm, 1), QStringList({"-5", "10", "20", "55"}));
    EXPECT_TRUE(camForm->findChild<QWidget*>(QStringLiteral("GraphicBtn"))->isVisible());
    EXPECT_FALSE(Open(3, longs)->findChild<QWidget*>(QStringLiteral("MasterGroupBox"))->isVisible());
}

TEST_F(WindowTest, AStringArrayHandsItsBlockBackUnchanged)
{
    QByteArray strings;
    for (int i = 0; i < 3 * 20; ++i)
        strings.append(char('A' + i % 26));
    TVar v = MakeVar(VarString, 3, strings);
    const QByteArray before = v.Data;
    answered = &v;
    TVarFormMain* form = Open(6, v);
    form->Grid()->Select(1, 1);
    const CountingBeeps beeps;
    form->AddMenuClick();
    form->DelMenuClick();
    EXPECT_EQ(beeps.count(), 2) << "rows of a string array are neither inserted nor deleted";
    QTest::keyClick(form->Grid(), Qt::Key_A);
    EXPECT_EQ(beeps.count(), 3) << "nor typed in";
    EXPECT_EQ(form->Cell(1, 1), QString());
    form->close();
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].left(60), before.left(60));
    EXPECT_EQ(v.Count(), 3);
}

TEST_F(WindowTest, TypingInTheTitleColumnOnlyBeeps)
{
    TVar v = Bytes({1, 2});
    TVarFormMain* form = Open(0, v);
    form->Grid()->Select(0, 1);
    const CountingBeeps beeps;
    QTest::keyClick(form->Grid(), Qt::Key_5);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(form->Cell(0, 1), QLatin1String("1"));
}

TEST_F(WindowTest, FifteenElementsMakeTheGridRoomForItsScrollBar)
{
    TVar fourteen = MakeVar(VarByte, 14), fifteen = MakeVar(VarByte, 15);
    const int narrow = Open(0, fourteen)->Grid()->width();
    const int wide = Open(1, fifteen)->Grid()->width();
    EXPECT_EQ(wide - narrow, 16);
    EXPECT_EQ(narrow, 2 + (50 + 2) + (60 + 2));
}

TEST_F(WindowTest, TheRightButtonOnAValueCellSelectsItAndOpensTheMenu)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(0, v);
    TStringGrid* grid = form->Grid();
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_TRUE(menu);
    const QRect titleCell = grid->visualRect(grid->Model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, titleCell.center());
    EXPECT_FALSE(menu->isVisible()) << "a title cell opens nothing";
    const QRect cell = grid->visualRect(grid->Model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(Selected(form), std::make_pair(1, 3));
    menu->hide();
}

TEST_F(WindowTest, ABlockTooSmallForTheValuesIsLeftAsItIs)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(0, v);
    form->Grid()->Select(1, 3);
    form->AddMenuClick();
    TVar small = Bytes({7, 7, 7});
    small.Data = QByteArray(3, kUnwritten);
    EXPECT_FALSE(DataTable().GetData(0, &small)) << "four values do not fit in three bytes";
    EXPECT_EQ(small.Data, QByteArray(3, kUnwritten));
}

TEST_F(WindowTest, TheWindowIsLaidOutAroundItsGrid)
{
    struct TCase {
        TVarType type;
        int count;
        int gridWidth;
        int minimumHeight;
    };
    const TCase cases[] = {
        {VarBit, 3, 2 + 52 + 52, 180},
        {VarInteger, 3, 2 + 52 + 82, 180},
        {VarReal, 20, 2 + 52 + 122 + 16, 180},
        {VarString, 2, 2 + 52 + (9 * 20 + 2), 180},
        {VarCam, 6, 2 + 52 + 82 + 82, 440},
    };
    for (const TCase& c : cases) {
        TVar v = MakeVar(c.type, c.count);
        TVarFormMain* form = Open(0, v);
        const QWidget* grid = form->Grid();
        EXPECT_EQ(grid->geometry().topLeft(), QPoint(20, 20));
        EXPECT_EQ(grid->width(), c.gridWidth) << int(c.type);
        EXPECT_EQ(form->width(), c.gridWidth + 170) << int(c.type);
        EXPECT_EQ(form->height(), std::max(grid->height() + 80, c.minimumHeight)) << int(c.type);
        EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("PrintBitBtn"))->x(), c.gridWidth + 50);
        DataTable().DeleteData(0);   // the next case's variable gets a window of its own
        Settle();
    }
}

} // namespace

namespace {

// The program's own answer: its variable list takes the values back through
// the entry points (TVarList::ReadFromEditor), then the window is freed.
class ProgramAnswerTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        saved_ = Libraries().Data;
        TDataLibrary& l = Libraries().Data;
        l.SetData = [](int32_t id, TVar* v) { return DataTable().SetData(id, v); };
        l.GetData = [](int32_t id, TVar* v) { return DataTable().GetData(id, v); };
        l.GetDataLen = [](int32_t id) { return DataTable().GetDataLen(id); };
        l.DeleteData = [](int32_t id) { DataTable().DeleteData(id); };
        l.Show = [](int32_t id) { DataTable().Show(id); };
        host.VarList = &list_;
        host.Notify = [](THostContext* h, int32_t code, int32_t argument) {
            if (code != kNotifyDataClosed)
                return;
            h->VarList->ReadFromEditor(argument, nullptr);
            Libraries().Data.DeleteData(argument);
        };
    }
    void TearDown() override
    {
        Libraries().Data = saved_;
        DataTest::TearDown();
    }
    TVarList list_;
    TDataLibrary saved_;
};

TEST_F(ProgramAnswerTest, TheVariableTakesTheEditedValuesAndCountBack)
{
    list_.TTypedLinkList<TVar>::Add(new TVar(Bytes({5})));
    list_.TTypedLinkList<TVar>::Add(new TVar(MakeVar(VarInteger, 300)));
    list_.Show(1);
    TVarFormMain* form = DataTable().Form(1);
    ASSERT_TRUE(form && form->isVisible());
    form->Grid()->Select(1, 300);
    form->AddMenuClick();
    form->SetCell(1, 300, QStringLiteral("$1234"));
    form->close();
    const TVar* v = list_.At(1);
    EXPECT_EQ(v->Count(), 301);
    EXPECT_EQ(v->Number, 0) << "a count above 255 is kept in NewNumber";
    EXPECT_EQ(v->Data.mid(598, 4), QByteArray::fromHex("34120000"));
    EXPECT_TRUE(list_.Modified);
    EXPECT_FALSE(DataTable().Form(1));
    list_.CloseAll();
}

} // namespace
