// The instruction assistant: the trees of racks holding every card model
// (children, captions, inserted texts, order), the wait window's progress,
// insertion at the caret and refilling after a collapse.
#include "editor/AssistantTree.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "tests/editor/EditorTestSupport.h"
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// SkipEmptyParts keeps a doubled or trailing space from adding an empty name, so the result can be
// compared directly with the names read from the tree.
QStringList Split(const char* words) { return QString::fromLatin1(words).split(' ', Qt::SkipEmptyParts); }

// The names each axis model offers, in order, as the language's reference
// lists them (parameters, states, commands).
struct AxisCase {
    // Also used as the failure message, printed as its integer value.
    TModel model;
    const char* parameters;
    const char* states;
    // An empty string means that the card has no commands category at all, not that the category
    // exists and is empty.
    const char* commands;
};

// Neighbouring literals are joined into one string, so a piece that continues on the next line
// must end with a space. Without it the last name of one piece and the first of the next would
// fuse into a single name. The order within each string matters, as it is compared position by
// position with the tree's leaves.
const AxisCase kAxisCases[] = {
    {TModel::KXACard, "ENCINV_P ENCODER_P MODULO_P MODVAL_P UNITREV_P ZERO_P",
     "POS_S REGPOS_S REG_S SENSOR_S ZERO_S", ""},
    {TModel::KXBCard,
     "ACC_P CONSINV_P DEC_P DISHOME_P ENCINV_P ENCODER_P FEMAX_P GDER_P GINT_P GPROP_P HOME_P INPHOME_P "
     "LIMMAX_P LIMMIN_P LIM_P MODULO_P MODVAL_P OUTVEL_P POSMIN_P SINACC_P SINVAL_P UNITREV_P VELFF_P VELHOME_P "
     "VEL_P ZERO_P",
     "AXIS_S BUFMOV_S CAMNUM_S CAMSEG_S CAM_S CONS_S FE_S FEMAX_S HOME_S LIMMAX_S LIMMIN_S LIM_S MOVE_S ORDER_S "
     "POS_S REGPOS_S REG_S SENSOR_S VEL_S ZERO_S",
     "ACC CONS DEC ORDER POS VEL"},
    {TModel::KXLCard,
     "ACC_P CONSINV_P DEC_P ENCODER_P FEMAX_P GDER_P GINT_P GPROP_P LIMMAX_P LIMMIN_P LIM_P OUTVEL_P POSMIN_P "
     "SINACC_P SINVAL_P UNITREV_P VELFF_P VEL_P ZERO_P",
     "AXIS_S BUFMOV_S CAMNUM_S CAMSEG_S CAM_S CONS_S FE_S FEMAX_S LIMMAX_S LIMMIN_S LIM_S MOVE_S ORDER_S "
     "POS_S REGPOS_S REG_S SENSOR_S VEL_S ZERO_S",
     "ACC CONS DEC ORDER POS VEL"},
    {TModel::KXMCard,
     "ACC_P BANDWIDTH_P GFILTER_P CONSINV_P CONSMAX_P DEC_P DISHOME_P ENCINV_P ENCODER_P FEMAX_P FILTER_P FREQ_P "
     "GDER_P GINT_P GPROP_P GTORQUE_P HOME_P INPHOME_P LIMMAX_P LIMMIN_P LIM_P MODULO_P MODVAL_P OFFSET_P "
     "OUTVEL_P POSMIN_P SINACC_P SINVAL_P UNITREV_P VELFF_P VELHOME_P VEL_P ZERO_P",
     "AXIS_S BUFMOV_S CAMNUM_S CAMSEG_S CAM_S CONS_S CORRECTION_S COUNTER_S FE_S FEMAX_S HOME_S LIMMAX_S "
     "LIMMIN_S LIM_S MOVE_S ORDER_S POS_S REGPOS_S REGPOS1_S REGPOS2_S REG_S REG1_S REG2_S SENSOR_S SENSOR1_S "
     "SENSOR2_S VEL_S ZERO_S",
     "ACC CONS DEC ORDER POS VEL"},
    {TModel::KXPCard, "ENCINV_P ENCODER_P MODULO_P MODVAL_P UNITREV_P ZERO_P",
     "COUNTER_S POS_S REGPOS_S REGPOS1_S REGPOS2_S REG_S REG1_S REG2_S SENSOR_S SENSOR1_S SENSOR2_S ZERO_S", ""},
    {TModel::KXQCard,
     "ACC_P CLKINV_P DEC_P DISHOME_P ENBINV_P HOME_P ILMINV_P INPHOME_P LIMMAX_P LIMMIN_P LIM_P MODULO_P "
     "MODVAL_P SINACC_P SINVAL_P STEP_P STPINV_P THIGH_P THOLD_P UNITREV_P VELHOME_P VEL_P ZERO_P",
     "BUFMOV_S CAMNUM_S CAMSEG_S CAM_S CORRECTION_S COUNTER_S ENABLE_S HOME_S ILIMIT_S LIMMAX_S LIMMIN_S LIM_S "
     "MOVE_S ORDER_S POS_S REGPOS_S REGPOS1_S REGPOS2_S REG_S REG1_S REG2_S SENSOR_S SENSOR1_S SENSOR2_S VEL_S "
     "ZERO_S",
     "ACC CONS DEC ORDER POS VEL"},
};

// Expected captions are read by text number from the same table as the real ones, so a test pins
// the number used and not the wording. The cast lets the tables of cases hold plain int values.
QString Text(int n) { return ReadString(uint16_t(n)); }

} // namespace

// Holds a tree, a text and the four lists the assistant reads. A test fills the lists first, calls
// Build(), and then opens nodes with DoubleClick() before looking at their children. Changes made
// to a list afterwards show only once the part of the tree concerned is filled again.
class AssistantTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        tree = new QTreeWidget;
        memo = new QPlainTextEdit;
        // The sources are handed over through a callback that returns pointers to the fixture's
        // own lists, so the assistant works on the very objects a test edits and not on a snapshot
        // taken here.
        assistant = new TAssistantTree(tree, memo, [this] {
            return TAssistantSources{&cards, &consts, &vars, &tasks};
        });
        // The three callbacks write to one list so that their relative order can be checked. The
        // marks -1 for opening and -2 for closing lie outside the 0 to 100 of the progress values
        // and can't be confused with them.
        assistant->OpenWait = [this] { progress << -1; };
        assistant->Progress = [this](int p) { progress << p; };
        assistant->CloseWait = [this] { progress << -2; };
    }
    void TearDown() override
    {
        delete tree;
        delete memo;
        EditorTest::TearDown();
    }

    // Sets only the model and the name. Whatever else the slot holds stays, so names of inputs and
    // outputs may be given before or after this call.
    void Place(int slot, TModel model, const QString& name)
    {
        cards.List[size_t(slot)].Model = model;
        cards.List[size_t(slot)].Name = name;
    }
    // Finds a card by its caption among the direct children of the first root. Build() must have
    // run, since the root is used without a test. Gives null when no caption matches, and the
    // first node when two cards share a name.
    QTreeWidgetItem* CardNode(const QString& name)
    {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name)
                return root->child(i);
        return nullptr;
    }
    // Captions of the direct children only, in tree order. A null item gives an empty list because
    // the loop tests the pointer before asking for the count.
    static QStringList Captions(QTreeWidgetItem* item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    // The text a double click on this node would insert. A node with nothing stored gives an empty
    // string, which is how the roots are recognised as inserting nothing.
    static QString Data(QTreeWidgetItem* item) { return item->data(0, kRoleData).toString(); }
    // Calls the handler directly instead of sending a mouse event, so Qt's own expansion on a
    // double click does not take place. When a node is found expanded afterwards, the assistant
    // did it. The item is made current first, as a real click would.
    void DoubleClick(QTreeWidgetItem* item)
    {
        tree->setCurrentItem(item);
        assistant->DoubleClicked(item);
    }

    TCardList cards;
    TConstList consts;
    TVarList vars;
    QTreeWidget* tree = nullptr;
    QPlainTextEdit* memo = nullptr;
    TAssistantTree* assistant = nullptr;
    // What the three callbacks reported, in order: -1 for opening, the progress values, -2 for
    // closing.
    QList<int> progress;
};

TEST_F(AssistantTest, BuildGivesRootsCardsAndProgress)
{
    // One card of each kind that is not an axis, plus an empty slot 1. The name carries the slot
    // number, so the captions below show which slots were left out.
    const TModel rack[10] = {TModel::KXACard, TModel::None,    TModel::KXNCard, TModel::KXCCard, TModel::KXDCard,
                             TModel::KXECard, TModel::KXFCard, TModel::KXGCard, TModel::KXHCard, TModel::KXJCard};
    for (int slot = 0; slot < 10; ++slot)
        Place(slot, rack[slot], QStringLiteral("CARD%1").arg(slot));
    assistant->Build();
    // The values rise by 5 from 0 to 55 and then by 15 to 100. The marks at both ends prove that
    // the window opens before the first value and closes after the last.
    EXPECT_EQ(progress, (QList<int>{-1, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 70, 85, 100, -2}));
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const int roots[4][3] = {{231, 0, 0}, {232, 3, 1}, {233, 4, 2}, {234, 5, 3}};   // text, tag, image
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* r = tree->topLevelItem(i);
        EXPECT_EQ(r->text(0), Text(roots[i][0]));
        EXPECT_EQ(r->data(0, kRoleTag).toInt(), roots[i][1]);
        EXPECT_EQ(r->data(0, kRoleImage).toInt(), roots[i][2]);
        EXPECT_TRUE(Data(r).isEmpty());
    }
    // No node for the empty slot or the CANopen card.
    EXPECT_EQ(Captions(tree->topLevelItem(0)),
              (QStringList{Text(200), "CARD0", "CARD3", "CARD4", "CARD5", "CARD6", "CARD7", "CARD8", "CARD9"}));
    QTreeWidgetItem* card = CardNode("CARD4");
    EXPECT_EQ(card->data(0, kRoleTag).toInt(), 2);
    // The stored number is the slot, not the position in the tree: CARD4 is child 3 of the root,
    // after the system states, CARD0 and CARD3, yet it carries 4.
    EXPECT_EQ(card->data(0, kRoleCard).toInt(), 4);
    EXPECT_EQ(card->data(0, kRoleImage).toInt(), 4);

    // The system states.
    DoubleClick(tree->topLevelItem(0)->child(0));
    QTreeWidgetItem* states = tree->topLevelItem(0)->child(0);
    // The caption joins a numbered text and the name, while the inserted text is the bare name: a
    // system state takes no card name in parentheses.
    EXPECT_EQ(Captions(states), (QStringList{Text(201) + " FLASHOK", Text(202) + " RAMOK", Text(203) + " BATTOK"}));
    EXPECT_EQ(Data(states->child(1)), "RAMOK");
}

TEST_F(AssistantTest, AxisCardsOfEveryModel)
{
    // Each round reuses slot 0 and the name AXE, so Build() has to replace the previous model's
    // nodes. The card is looked up again in every round for the same reason.
    for (const AxisCase& c : kAxisCases) {
        Place(0, c.model, "AXE");
        assistant->Build();
        QTreeWidgetItem* card = CardNode("AXE");
        ASSERT_NE(card, nullptr);
        DoubleClick(card);
        EXPECT_TRUE(card->isExpanded());
        QStringList expectCategories{Text(205), Text(211)};
        if (*c.commands)
            expectCategories << Text(224);
        // This must be an ASSERT: it fixes the number of categories at two or three, and the loop
        // below uses that number as an index into lists.
        ASSERT_EQ(Captions(card), expectCategories) << int(c.model);
        const char* lists[3] = {c.parameters, c.states, c.commands};
        for (int k = 0; k < card->childCount(); ++k) {
            QTreeWidgetItem* category = card->child(k);
            EXPECT_EQ(category->data(0, kRoleImage).toInt(), 5);
            QStringList inserted, names;
            for (int i = 0; i < category->childCount(); ++i) {
                QTreeWidgetItem* leaf = category->child(i);
                inserted << Data(leaf);
                // Keeps what stands before the parenthesis: "ACC_P(AXE)" gives "ACC_P".
                const QString name = Data(leaf).section('(', 0, 0);
                names << name;
                EXPECT_EQ(leaf->data(0, kRoleImage).toInt(), 6);
                // OFFSET_P is the one name whose caption is spelled differently from the text it
                // inserts.
                const QString shown = name == "OFFSET_P" ? QStringLiteral("Offset_P") : name;
                // The space before the name makes the comparison cover the whole word. Without it
                // a caption ending in REGPOS_S would also pass for POS_S.
                EXPECT_TRUE(leaf->text(0).endsWith(" " + shown)) << leaf->text(0).toStdString();
            }
            // Comparing whole lists checks the order and the number of leaves as well as the
            // names, so an extra or a repeated leaf fails too.
            EXPECT_EQ(names, Split(lists[k])) << int(c.model) << " category " << k;
            for (const QString& text : inserted)
                EXPECT_TRUE(text.endsWith("(AXE)")) << text.toStdString();
        }
    }
}

TEST_F(AssistantTest, CaptionsTakeTheirTextNumbers)
{
    Place(0, TModel::KXMCard, "M");
    assistant->Build();
    DoubleClick(CardNode("M"));
    QTreeWidgetItem* parameters = CardNode("M")->child(0);
    QTreeWidgetItem* states = CardNode("M")->child(1);
    QTreeWidgetItem* commands = CardNode("M")->child(2);
    // The indexes are positions in the KXMCard lists of kAxisCases: counting from 0, OFFSET_P is
    // parameter 23 and REGPOS2_S is state 19. FILTER_P and FREQ_P share text 111, so a text number
    // can't be worked out from a leaf's position alone.
    const struct {
        QTreeWidgetItem* category;
        int index, text;
        const char* name;
    } cases[] = {
        {parameters, 0, 101, "ACC_P"},   {parameters, 10, 111, "FILTER_P"}, {parameters, 11, 111, "FREQ_P"},
        {parameters, 23, 124, "Offset_P"}, {states, 0, 212, "AXIS_S"},   {states, 19, 207, "REGPOS2_S"},
        {commands, 4, 229, "POS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.category->child(c.index)->text(0), Text(c.text) + " " + c.name);
    EXPECT_EQ(Data(parameters->child(23)), "OFFSET_P(M)");
}

// The parameters of this card take numbered texts like those of the axis cards, but its state
// captions are fixed French words. They are therefore written out here instead of being fetched
// with Text(). The inserted texts still follow the usual form, the name with the card in
// parentheses.
TEST_F(AssistantTest, SsiEncoderHasFixedStateCaptions)
{
    Place(3, TModel::KXKCard, "SSI");
    assistant->Build();
    DoubleClick(CardNode("SSI"));
    QTreeWidgetItem* card = CardNode("SSI");
    ASSERT_EQ(card->childCount(), 2);
    EXPECT_EQ(Captions(card->child(0)), (QStringList{Text(109) + " ENCODER_P", Text(129) + " UNITREV_P", Text(133) + " ZERO_P"}));
    EXPECT_EQ(Captions(card->child(1)), (QStringList{QString::fromUtf8("Position réelle POS_S"), "Capteur SENSOR_S",
                                                     QString::fromUtf8("Position capturée REGPOS_S"),
                                                     "Etat de la capture REG_S"}));
    EXPECT_EQ(Data(card->child(1)->child(2)), "REGPOS_S(SSI)");
}

TEST_F(AssistantTest, InputAndOutputCards)
{
    TCard& c8 = cards.List[0];
    Place(0, TModel::KXCCard, "IN8");
    // These names count from 1, so the leaf at index 2 is I3. The block inputs below count from 0,
    // and there index 3 is A3.
    for (int i = 0; i < 8; ++i)
        c8.KXC.InputName[size_t(i)] = QStringLiteral("I%1").arg(i + 1);
    Place(1, TModel::KXDCard, "IN16");
    cards.List[1].KXD.Bloc1Name = "BA";
    cards.List[1].KXD.Bloc2Name = "BB";
    for (int i = 0; i < 8; ++i) {
        cards.List[1].KXD.Bloc1InputName[size_t(i)] = QStringLiteral("A%1").arg(i);
        cards.List[1].KXD.Bloc2InputName[size_t(i)] = QStringLiteral("B%1").arg(i);
    }
    Place(2, TModel::KXECard, "IN24");
    cards.List[2].KXE.Bloc3Name = "BC";
    // Only the last input of the last block is named, which shows that the third block is filled
    // up to its eighth entry.
    cards.List[2].KXE.Bloc3InputName[7] = "LAST";
    Place(3, TModel::KXFCard, "OUT8");
    cards.List[3].KXF.OutputName[0] = "O1";
    Place(4, TModel::KXGCard, "OUT16");
    cards.List[4].KXG.Bloc2Name = "OB";
    cards.List[4].KXG.Bloc2OutputName[1] = "Q2";
    Place(5, TModel::KXHCard, "ANA");
    cards.List[5].KXH.InputName[3] = "AI4";
    Place(6, TModel::KXJCard, "DA");
    cards.List[6].KXJ.OutputName[1] = "AO2";
    assistant->Build();
    for (const char* name : {"IN8", "IN16", "IN24", "OUT8", "OUT16", "ANA", "DA"})
        DoubleClick(CardNode(name));
    // A card without blocks lists its channels directly, as INP, OUT, ADC or DAC. A card with
    // blocks lists the blocks as INPB or OUTB, each of which can be inserted itself and has its
    // eight channels below it.
    const struct {
        const char* card;
        int count;
        int index;
        const char* caption;
        const char* data;
        int grandChildren;
    } cases[] = {
        {"IN8", 8, 2, "I3", "INP(I3)", 0},      {"IN16", 2, 1, "BB", "INPB(BB)", 8}, {"IN24", 3, 2, "BC", "INPB(BC)", 8},
        {"OUT8", 8, 0, "O1", "OUT(O1)", 0},     {"OUT16", 2, 1, "OB", "OUTB(OB)", 8}, {"ANA", 4, 3, "AI4", "ADC(AI4)", 0},
        {"DA", 2, 1, "AO2", "DAC(AO2)", 0},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* card = CardNode(c.card);
        ASSERT_EQ(card->childCount(), c.count) << c.card;
        QTreeWidgetItem* node = card->child(c.index);
        EXPECT_EQ(node->text(0), c.caption);
        EXPECT_EQ(Data(node), c.data);
        EXPECT_EQ(node->childCount(), c.grandChildren) << c.card;
        // The number of grandchildren also tells which image to expect: 5 for a node that holds
        // others, 6 for a leaf.
        EXPECT_EQ(node->data(0, kRoleImage).toInt(), c.grandChildren ? 5 : 6);
    }
    // Channels inside a block insert the same INP or OUT form as those of a card without blocks,
    // and do not mention the block.
    EXPECT_EQ(Data(CardNode("IN16")->child(0)->child(3)), "INP(A3)");
    EXPECT_EQ(Data(CardNode("IN24")->child(2)->child(7)), "INP(LAST)");
    EXPECT_EQ(Data(CardNode("OUT16")->child(1)->child(1)), "OUT(Q2)");

    // A collapsed block loses its inputs; a double click then inserts its
    // text and shows none.
    QTreeWidgetItem* block = CardNode("IN16")->child(0);
    // Expanded first because Qt reports a collapse only for an item that was expanded. Without
    // this line the next one would do nothing and the inputs would stay.
    block->setExpanded(true);
    block->setExpanded(false);
    EXPECT_EQ(block->childCount(), 0);
    memo->clear();
    DoubleClick(block);
    EXPECT_EQ(memo->toPlainText(), "INPB(BA)");
    EXPECT_EQ(block->childCount(), 0);
}

TEST_F(AssistantTest, LeafInsertedMidLineWithTheCaretAfterIt)
{
    Place(0, TModel::KXACard, "ENC");
    assistant->Build();
    DoubleClick(CardNode("ENC"));
    // Child 0 of the card is the parameters category, and ENCODER_P is second in the KXACard list.
    QTreeWidgetItem* encoder = CardNode("ENC")->child(0)->child(1);
    ASSERT_EQ(Data(encoder), "ENCODER_P(ENC)");
    memo->setPlainText("PROG\n  x =  + 1\nEND PROG");
    QTextCursor c(memo->document()->findBlockByNumber(1));
    // Column 6 lies between the two spaces after the equals sign, so the inserted text ends up
    // with one space on either side.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6);
    memo->setTextCursor(c);
    DoubleClick(encoder);
    EXPECT_EQ(memo->document()->findBlockByNumber(1).text(), "  x = ENCODER_P(ENC) + 1");
    // "ENCODER_P(ENC)" has 14 characters, so the caret goes from column 6 to column 20, just after
    // the closing parenthesis.
    EXPECT_EQ(memo->textCursor().positionInBlock(), 6 + 14);
    EXPECT_EQ(memo->textCursor().blockNumber(), 1);
}

// A long card name keeps its closing parenthesis: the whole text goes in.
TEST_F(AssistantTest, LongCardNameInsertedWhole)
{
    const QString name(95, 'N');
    Place(0, TModel::KXACard, name);
    assistant->Build();
    DoubleClick(CardNode(name));
    QTreeWidgetItem* encoder = CardNode(name)->child(0)->child(1);
    memo->clear();
    DoubleClick(encoder);
    EXPECT_EQ(memo->toPlainText(), "ENCODER_P(" + name + ")");
    // 95 characters of name, 9 of ENCODER_P and 2 parentheses make 106.
    EXPECT_EQ(memo->toPlainText().size(), 106);
}

TEST_F(AssistantTest, ListsRefilledAfterCollapse)
{
    assistant->Build();
    QTreeWidgetItem* constants = tree->topLevelItem(1);
    QTreeWidgetItem* variables = tree->topLevelItem(2);
    QTreeWidgetItem* taskRoot = tree->topLevelItem(3);
    // No constants: nothing added.
    DoubleClick(constants);
    EXPECT_EQ(constants->childCount(), 0);
    for (const char* n : {"SPEED", "LIMIT"}) {
        auto* k = new TConst;
        k->Name = n;
        // The qualified call picks the Add of the typed base list, whatever the derived list may
        // declare under the same name.
        consts.TTypedLinkList<TConst>::Add(k);
    }
    auto* v = new TVar;
    v->Name = "COUNT";
    vars.TTypedLinkList<TVar>::Add(v);
    AddTasks({TActivation::Automatic, TActivation::Manual});
    DoubleClick(variables);
    DoubleClick(taskRoot);
    EXPECT_EQ(Captions(variables), QStringList{"COUNT"});
    EXPECT_EQ(Captions(taskRoot), (QStringList{"T0", "T1"}));
    EXPECT_EQ(Data(taskRoot->child(1)), "T1");
    // Collapse, rename, double click: the category shows the current list.
    constants->setExpanded(true);
    constants->setExpanded(false);
    DoubleClick(constants);
    EXPECT_EQ(Captions(constants), (QStringList{"SPEED", "LIMIT"}));
    // Renaming changes only the list. The captions are copies made at the last filling, and so
    // they keep the old name until the category is collapsed and opened again.
    consts.At(0)->Name = "VMAX";
    EXPECT_EQ(Captions(constants), (QStringList{"SPEED", "LIMIT"}));   // not refilled yet
    constants->setExpanded(false);
    DoubleClick(constants);
    EXPECT_EQ(Captions(constants), (QStringList{"VMAX", "LIMIT"}));
    // Collapsing the cards root drops the card nodes until the next build.
    Place(0, TModel::KXACard, "E");
    // The roots are fetched anew after a build, and the pointers taken above are not used any
    // more.
    assistant->Build();
    QTreeWidgetItem* cardsRoot = tree->topLevelItem(0);
    // The system states and the one card.
    EXPECT_EQ(cardsRoot->childCount(), 2);
    cardsRoot->setExpanded(true);
    cardsRoot->setExpanded(false);
    // Unlike the constants, the cards root is not filled again by a double click.
    DoubleClick(cardsRoot);
    EXPECT_EQ(cardsRoot->childCount(), 0);
}

// The window builds the tree at every show.
TEST_F(AssistantTest, WindowBuildsTheTreeWhenShown)
{
    TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
    ASSERT_NE(form, nullptr);
    auto* windowTree = form->findChild<QTreeWidget*>("TaskPropertyTreeView");
    EXPECT_EQ(windowTree->topLevelItemCount(), 0);
    // The callbacks are replaced after Open() and before Show(), because showing is what builds
    // the tree. The test then runs without the wait window appearing.
    form->Assistant()->OpenWait = [] {};
    form->Assistant()->CloseWait = [] {};
    form->Assistant()->Progress = [](int) {};
    EditorTable().Show(0, 0);
    EXPECT_EQ(windowTree->topLevelItemCount(), 4);
}
