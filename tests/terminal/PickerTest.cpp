// The name picker: the tree of cards, variables and task symbols, what a
// double-click picks (text and watch request), the index of arrays, and the
// worked examples: VEL_P(AXE1) 113 of size 4, COUNT[3] 409, TAB[3] at
// 2000:0018, MAIN.COUNT% of size 2.
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "terminal/NamePicker.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "terminal/TermTexts.h"
#include "terminal/WatchList.h"
#include "tests/terminal/TermTestSupport.h"
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class PickerTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();   // 16 inputs in A, 8 inputs in B, AXE1 servo in C, 8 outputs in D
        AddCard(4, TModel::KXNCard, QStringLiteral("CAN"));
        AddVar(QStringLiteral("COUNT"), 2, 5, true, 7);
        AddVar(QStringLiteral("ONE"), 4, 1, true, 20);
        AddVar(QStringLiteral("TAB"), 3, 4);
        AddVar(QStringLiteral("TEXT"), 5, 1, false, 0, 8);
        AddTask(QStringLiteral("MAIN"));
        AddTask(QStringLiteral("NOMAP"));
        WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nTAB\t2000:0010\n\n");
        WriteMap(QStringLiteral("MAIN.MAP"), "Debug Variable for MAIN\n\nTrace\t2000:FF82\n\nVariable Mapping for MAIN\n\n"
                                             "COUNT%\t2000:0004\n\nSub Mapping for MAIN\n\nINIT\t0005\n\nHeap end for MAIN\n\n\t2000:0006\n");
        picker = std::make_unique<TTermPropertyForm>(context);
        picker->AskIndex = [this](int count) {
            asked.append(count);
            return answer;
        };
    }
    // The node under `parent` (top level when null) whose caption is or ends with the text.
    QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& caption)
    {
        const int n = parent ? parent->childCount() : picker->Tree()->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* item = parent ? parent->child(i) : picker->Tree()->topLevelItem(i);
            if (item->text(0) == caption || item->text(0).endsWith(QLatin1Char(' ') + caption))
                return item;
        }
        ADD_FAILURE() << "no node " << caption.toStdString();
        return nullptr;
    }
    void DoubleClick(QTreeWidgetItem* node)
    {
        picker->PickText.clear();
        picker->Tree()->setCurrentItem(node);
        picker->TermPropertyTreeViewDblClick();
    }
    QTreeWidgetItem* Opened(QTreeWidgetItem* parent, const QString& caption)
    {
        QTreeWidgetItem* node = Node(parent, caption);
        DoubleClick(node);
        return node;
    }
    QTreeWidgetItem* CardsRoot() { return Opened(nullptr, ReadString(termtext::CardsRoot)); }

    std::unique_ptr<TTermPropertyForm> picker;
    QList<int> asked;
    int answer = 3;
};

} // namespace

TEST_F(PickerTest, CardsOfOtherKindsAndEmptySlotsDoNotAppear)
{
    QTreeWidgetItem* root = CardsRoot();
    QStringList cards;
    for (int i = 0; i < root->childCount(); ++i)
        cards.append(root->child(i)->text(0));
    EXPECT_EQ(cards, (QStringList{"INPUTS1", "INPUTS2", "AXE1", "OUTPUTS"}));
    EXPECT_EQ(picker->Tree()->topLevelItemCount(), 3);
}

TEST_F(PickerTest, AServoParameterPicksItsTextAndSavedNumber)
{
    QTreeWidgetItem* axis = Opened(CardsRoot(), "AXE1");
    QTreeWidgetItem* params = Node(axis, ReadString(termtext::ParametersGroup));
    EXPECT_EQ(params->childCount(), 25);
    DoubleClick(Node(params, "VEL_P"));
    EXPECT_EQ(picker->PickText, "VEL_P(AXE1)");
    EXPECT_EQ(picker->PickRequest.DataType, TDataType::VariableStatusType);
    EXPECT_EQ(picker->PickRequest.Number, 113);
    EXPECT_EQ(picker->PickRequest.VariableSize, 4);
    DoubleClick(Node(Node(axis, ReadString(termtext::StatesGroup)), "POS_S"));
    EXPECT_EQ(picker->PickText, "POS_S(AXE1)");
    EXPECT_EQ(picker->PickRequest.DataType, TDataType::CardStatusType);
    EXPECT_EQ(picker->PickRequest.CardInfoType, 18);
    EXPECT_EQ(picker->PickRequest.CardNumber, 2);
}

TEST_F(PickerTest, ASixteenInputCardListsTwoBlocksOfEight)
{
    QTreeWidgetItem* card = Opened(CardsRoot(), "INPUTS1");
    ASSERT_EQ(card->childCount(), 2);
    QTreeWidgetItem* block = Node(card, "BLOCB");
    EXPECT_EQ(block->childCount(), 8);
    DoubleClick(block);
    EXPECT_EQ(picker->PickText, "INPB(BLOCB)");
    EXPECT_EQ(picker->PickRequest.CardInfoType, 20);
    DoubleClick(Node(block, "B5"));
    EXPECT_EQ(picker->PickText, "INP(B5)");
    EXPECT_EQ(picker->PickRequest.CardInfoType, 25);
    EXPECT_EQ(picker->PickRequest.CardNumber, 0);
    DoubleClick(Node(Opened(CardsRoot(), "OUTPUTS"), "LAMP"));
    EXPECT_EQ(picker->PickText, "OUT(LAMP)");
    EXPECT_EQ(picker->PickRequest.CardInfoType, 2);
}

TEST_F(PickerTest, ASavedArrayAsksItsIndexAndAScalarDoesNot)
{
    QTreeWidgetItem* vars = Opened(nullptr, ReadString(termtext::VariablesGroup));
    EXPECT_EQ(vars->childCount(), 3);   // the string is not listed
    DoubleClick(Node(vars, "COUNT"));
    EXPECT_EQ(asked, QList<int>{5});
    EXPECT_EQ(picker->PickText, "COUNT[3]");
    EXPECT_EQ(picker->PickRequest.Number, 409);
    EXPECT_EQ(picker->PickRequest.VariableSize, 2);
    asked.clear();
    DoubleClick(Node(vars, "ONE"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(picker->PickText, "ONE");
    EXPECT_EQ(picker->PickRequest.Number, 420);
}

TEST_F(PickerTest, AGlobalArrayByAddressStepsByItsElementSize)
{
    DoubleClick(Node(Opened(nullptr, ReadString(termtext::VariablesGroup)), "TAB"));
    EXPECT_EQ(picker->PickText, "TAB[3]");
    EXPECT_EQ(picker->PickRequest.DataType, TDataType::AdressStatusType);
    EXPECT_EQ(picker->PickRequest.Adress, (TFarAddress{0x18, 0x2000}));
    EXPECT_EQ(picker->PickRequest.AdressSize, 3);
}

// A cancelled index dialog picks nothing: the caller has nothing to add.
// An index typed past the array's size stays as typed and is named at its
// field: OK takes no index until the field holds one the array has.
TEST_F(PickerTest, AnIndexPastTheArrayIsShownAsTypedNamedAndNotTaken)
{
    for (const char* typed : {"70", "0", "6"}) {
        SCOPED_TRACE(typed);
        TTermIndexForm form(5);
        form.show();
        QApplication::setActiveWindow(&form);
        auto* field = qobject_cast<TRangeSpinBox*>(form.SpinEdit());
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(typed)) << "shown as typed";
        EXPECT_TRUE(field->Refusal().contains(QString::fromLatin1(typed)) &&
                    field->Refusal().contains(FieldNameOf(ReadString(termtext::IndexLabel))))
            << field->Refusal().toStdString();
        RecordingMessages messages;
        form.findChild<QPushButton*>(QStringLiteral("TermIndexBitBtnOk"))->click();
        EXPECT_TRUE(form.isVisible()) << "OK is refused";
        EXPECT_NE(form.result(), int(QDialog::Accepted));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, field->Refusal());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        // An index the array has is taken.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("3"));
        form.findChild<QPushButton*>(QStringLiteral("TermIndexBitBtnOk"))->click();
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
        EXPECT_EQ(field->value(), 3);
    }
}

TEST_F(PickerTest, ACancelledIndexPicksNothing)
{
    answer = 0;
    DoubleClick(Node(Opened(nullptr, ReadString(termtext::VariablesGroup)), "COUNT"));
    EXPECT_TRUE(picker->PickText.isEmpty());
    EXPECT_EQ(picker->result(), 0);
}

TEST_F(PickerTest, TaskLocalsComeFromTheTaskMapWithoutTraceOrIndex)
{
    QTreeWidgetItem* tasksNode = Opened(nullptr, ReadString(termtext::TasksGroup));
    ASSERT_EQ(tasksNode->childCount(), 2);
    QTreeWidgetItem* main = Node(tasksNode, "MAIN");
    ASSERT_EQ(main->childCount(), 1);
    EXPECT_EQ(Node(tasksNode, "NOMAP")->childCount(), 0);
    DoubleClick(main->child(0));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(picker->PickText, "MAIN.COUNT%");
    EXPECT_EQ(picker->PickRequest.Adress, (TFarAddress{0x0004, 0x2000}));
    EXPECT_EQ(picker->PickRequest.AdressSize, 2);
}

TEST_F(PickerTest, DoubleClickingAnOpenCardRebuildsItsChildrenOnce)
{
    QTreeWidgetItem* root = CardsRoot();
    QTreeWidgetItem* card = Opened(root, "INPUTS2");
    EXPECT_EQ(card->childCount(), 8);
    DoubleClick(card);
    EXPECT_EQ(card->childCount(), 8);
    EXPECT_TRUE(card->isExpanded());
    picker->Tree()->collapseItem(card);
    EXPECT_EQ(card->childCount(), 0);
}

// The groups filled when they are opened (Variables, Tasks, each card) show
// their arrow from the start, and opening one by its arrow fills it as a
// double click does.
TEST_F(PickerTest, GroupsShowTheirArrowAndOpenByIt)
{
    for (const QString& group : {ReadString(termtext::VariablesGroup), ReadString(termtext::TasksGroup)}) {
        SCOPED_TRACE(group.toStdString());
        QTreeWidgetItem* node = Node(nullptr, group);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        picker->Tree()->expandItem(node);
        EXPECT_GT(node->childCount(), 0);
        picker->Tree()->collapseItem(node);
        EXPECT_EQ(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }
    QTreeWidgetItem* root = CardsRoot();
    QTreeWidgetItem* card = Node(root, "INPUTS2");
    EXPECT_EQ(card->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    picker->Tree()->expandItem(card);
    EXPECT_EQ(card->childCount(), 8);
}

TEST_F(PickerTest, ClosingAfterOpeningGroupsOnlyGivesAnEmptyPick)
{
    CardsRoot();
    Opened(nullptr, ReadString(termtext::TasksGroup));
    EXPECT_TRUE(picker->PickText.isEmpty());
}

// A task's locals as the map lists them: each typed local picks its address
// and the size its last character gives; a string local (or a name of no
// type) picks its text for the command line with no watch request, so the
// watch list never polls it as the bit at 0000:0000.
TEST_F(PickerTest, ATaskLocalOfNoWatchableTypePicksItsTextWithoutAWatchRequest)
{
    WriteMap(QStringLiteral("MAIN.MAP"), "Variable Mapping for MAIN\n\nCOUNT%\t2000:0004\nS$\t2000:0008\n"
                                         "FLAG~\t2000:0108\nPOS!\t2000:010A\n\n");
    const struct {
        const char* local;
        TDataType type;
        TFarAddress address;
        uint8_t size;
    } cases[] = {
        {"COUNT%", TDataType::AdressStatusType, {0x0004, 0x2000}, 2},
        {"S$", TDataType::NoneType, {}, 0},
        {"FLAG~", TDataType::AdressStatusType, {0x0108, 0x2000}, 0},
        {"POS!", TDataType::AdressStatusType, {0x010A, 0x2000}, 4},
    };
    QTreeWidgetItem* main = Node(Opened(nullptr, ReadString(termtext::TasksGroup)), "MAIN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        DoubleClick(Node(main, c.local));
        EXPECT_EQ(picker->PickText, QStringLiteral("MAIN.") + c.local);
        EXPECT_EQ(picker->PickRequest.DataType, c.type);
        if (c.type == TDataType::AdressStatusType) {
            EXPECT_EQ(picker->PickRequest.Adress, c.address);
            EXPECT_EQ(picker->PickRequest.AdressSize, c.size);
        }
    }
}

// A variable the picker lists that has no watchable value where the project
// stands (a global added after the last compile, which no map places; a task's
// string local) picks its text for the command line and no watch request:
// the watch list adds no entry for it, polls nothing for it, and its next
// save leaves it out of the project file. A placed global and a saved scalar
// beside them are added as they always were.
TEST_F(PickerTest, ANameOfNoWatchableValueGivesNoRequestAndNoEntry)
{
    AddVar(QStringLiteral("GNEW"), 2, 1);   // added after the last compile
    WriteMap(QStringLiteral("MAIN.MAP"), "Variable Mapping for MAIN\n\nS$\t2000:0008\n\n");
    QListWidget box;
    TTermWatchList watch(context, &box);
    const auto variable = [this](const char* name) {
        return Node(Opened(nullptr, ReadString(termtext::VariablesGroup)), name);
    };
    const auto local = [this](const char* name) {
        return Node(Node(Opened(nullptr, ReadString(termtext::TasksGroup)), "MAIN"), name);
    };
    const struct {
        const char* text;
        std::function<QTreeWidgetItem*()> node;
        bool added;
    } cases[] = {
        {"GNEW", [&] { return variable("GNEW"); }, false},
        {"MAIN.S$", [&] { return local("S$"); }, false},
        {"TAB[3]", [&] { return variable("TAB"); }, true},
        {"ONE", [&] { return variable("ONE"); }, true},
    };
    QStringList added;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DoubleClick(c.node());
        EXPECT_EQ(picker->PickText, QString::fromLatin1(c.text));
        EXPECT_EQ(picker->PickRequest.DataType == TDataType::NoneType, !c.added);
        CountingBeeps beeps;
        EXPECT_EQ(watch.Add(picker->PickText, picker->PickRequest), c.added);
        EXPECT_EQ(beeps.count(), c.added ? 0 : 1);
        if (c.added)
            added.append(QString::fromLatin1(c.text));
    }
    const TRequest table = host.withTvkData([](TTvkData& d) { return d.Request; });
    ASSERT_EQ(table.NumberOfRequest, 2);
    for (int n = 0; n < table.NumberOfRequest; ++n)
        EXPECT_NE(table.DataRequestTab[size_t(n)].DataType, TDataType::NoneType);
    EXPECT_EQ(box.count(), 2);
    IniFile ini(Prj());
    EXPECT_EQ(ini.readInteger("Terminal", "Number", -1), 2);
    EXPECT_EQ((QStringList{ini.readString("Terminal", "Request1"), ini.readString("Terminal", "Request2")}), added);
    EXPECT_EQ(ini.readSection("Terminal"), (QStringList{"Number", "Request1", "Request2"}));
}
