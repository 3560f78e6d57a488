/*
 * Shows a tree of cards, variables and tasks from which the user picks a name, and hands back its
 * text in PickText and its watch request in PickRequest. Each tree node carries both, prepared
 * when the node is added. Card, variable and task groups are filled when opened and emptied when
 * closed, so reopening one reads the project data again. A double click either opens a node
 * without text or takes the node's pick, asking for an index first when it is an array, and then
 * accepts the dialog.
 */
#include "terminal/NamePicker.h"
#include "model/project/Card.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "terminal/MapFiles.h"
#include "terminal/TermPictures.h"
#include "terminal/TermTexts.h"
#include "terminal/TermValues.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Longest text a pick may have, in characters; Cut applies it when a node is filled and again once
// an index has been appended.
constexpr int kPickTextLength = 50;

// A node of the tree and its record, freed together.
class TPickNode : public QTreeWidgetItem {
public:
    explicit TPickNode(const TPickNodeData& data) : Data(data) {}
    TPickNodeData Data;
};

// The picker's card parameters: name, parameter number, type, caption text.
struct PickParameter {
    const char* Name;
    uint8_t Parameter;
    uint8_t Type;
    uint16_t Caption;
};
// A parameter number alone does not identify an entry: 2 is both BANDWIDTH_P and THIGH_P. Lookups
// therefore go by name, and the names listed for one card model in kAxisNames never share a
// number.
const PickParameter kParameters[] = {
    {"ACC_P", 1, 4, 101},      {"BANDWIDTH_P", 2, 4, 102}, {"GFILTER_P", 3, 4, 103}, {"CONSINV_P", 4, 0, 104},
    {"CONSMAX_P", 5, 4, 105},  {"DEC_P", 6, 4, 106},       {"DISHOME_P", 7, 4, 107}, {"ENCINV_P", 8, 0, 108},
    {"ENCODER_P", 9, 2, 109},  {"FEMAX_P", 10, 4, 110},    {"FILTER_P", 11, 0, 111}, {"FREQ_P", 12, 4, 112},
    {"GDER_P", 13, 4, 113},    {"GINT_P", 14, 4, 114},     {"GPROP_P", 15, 4, 115},  {"GTORQUE_P", 16, 4, 116},
    {"HOME_P", 17, 1, 117},    {"LIMMAX_P", 19, 4, 119},   {"LIMMIN_P", 20, 4, 120}, {"LIM_P", 21, 0, 121},
    {"MODULO_P", 22, 0, 122},  {"MODVAL_P", 23, 4, 123},   {"OFFSET_P", 24, 4, 124}, {"OUTVEL_P", 25, 4, 125},
    {"POSMIN_P", 26, 4, 126},  {"SINVAL_P", 27, 4, 127},   {"SINACC_P", 28, 0, 128}, {"UNITREV_P", 29, 4, 129},
    {"VELFF_P", 30, 4, 130},   {"VELHOME_P", 31, 4, 131},  {"VEL_P", 32, 4, 132},    {"ZERO_P", 33, 4, 133},
    {"THIGH_P", 2, 1, 249},    {"THOLD_P", 3, 1, 250},     {"CLKINV_P", 4, 1, 246},  {"STPINV_P", 8, 0, 245},
    {"STEP_P", 9, 2, 244},     {"ENBINV_P", 11, 1, 247},   {"ILMINV_P", 12, 1, 248},
};

// The card states: name, status code, caption text.
struct PickState {
    const char* Name;
    uint8_t Code;
    uint16_t Caption;
};
// Several states share a caption, as REGPOS_S, REGPOS1_S and REGPOS2_S do with 207; the name shown
// after the caption tells them apart. Code 0 is a real state here, not a mark for none.
const PickState kStates[] = {
    {"AXIS_S", 0, 212},      {"BUFMOV_S", 1, 213},     {"CAMNUM_S", 2, 241},    {"CAMSEG_S", 3, 242},
    {"CAM_S", 4, 243},       {"CONS_S", 5, 214},       {"CORRECTION_S", 6, 239}, {"COUNTER_S", 7, 240},
    {"ENABLE_S", 8, 237},    {"FEMAX_S", 9, 216},      {"FE_S", 10, 215},       {"HOME_S", 11, 217},
    {"ILIMIT_S", 12, 238},   {"LIMMAX_S", 13, 218},    {"LIMMIN_S", 14, 219},   {"LIM_S", 15, 220},
    {"MOVE_S", 16, 221},     {"ORDER_S", 17, 222},     {"POS_S", 18, 206},      {"REGPOS_S", 19, 207},
    {"REGPOS1_S", 20, 207},  {"REGPOS2_S", 21, 207},   {"REG_S", 22, 208},      {"REG1_S", 23, 208},
    {"REG2_S", 24, 208},     {"SENSOR_S", 25, 209},    {"SENSOR1_S", 26, 209},  {"SENSOR2_S", 27, 209},
    {"VEL_S", 28, 223},      {"ZERO_S", 29, 210},
};

// Names per axis card model, without their endings _P and _S.
struct AxisNames {
    TModel Model;
    const char* Parameters;
    const char* States;
};
// Every name must exist in kParameters or kStates once its ending is added, because
// AddCardChildren uses the lookup's result without a null test. Names are split at single spaces,
// so a literal continued on the next line has to end with one space: none would join two names,
// and two would yield an empty one.
const AxisNames kAxisNames[] = {
    {TModel::KXACard, "ENCINV ENCODER MODULO MODVAL UNITREV ZERO", "POS REGPOS REG SENSOR ZERO"},
    {TModel::KXBCard,
     "ACC CONSINV DEC DISHOME ENCINV ENCODER FEMAX GDER GINT GPROP HOME LIMMAX LIMMIN LIM MODULO MODVAL OUTVEL "
     "POSMIN SINACC SINVAL UNITREV VELFF VELHOME VEL ZERO",
     "AXIS CAMNUM CAMSEG CAM BUFMOV CONS FE FEMAX HOME LIMMAX LIMMIN LIM MOVE ORDER POS REGPOS REG SENSOR VEL ZERO"},
    {TModel::KXKCard, "ENCODER UNITREV ZERO", "POS REGPOS REG SENSOR"},
    {TModel::KXLCard,
     "ACC CONSINV DEC ENCODER FEMAX GDER GINT GPROP LIMMAX LIMMIN LIM OUTVEL POSMIN SINACC SINVAL UNITREV VELFF VEL "
     "ZERO",
     "AXIS BUFMOV CAMNUM CAMSEG CAM CONS FE FEMAX LIMMAX LIMMIN LIM MOVE ORDER POS REGPOS REG SENSOR VEL"},
    {TModel::KXMCard,
     "ACC BANDWIDTH GFILTER CONSINV CONSMAX DEC DISHOME ENCINV ENCODER FEMAX FILTER FREQ GDER GINT GPROP GTORQUE "
     "HOME LIMMAX LIMMIN LIM MODULO MODVAL OFFSET OUTVEL POSMIN SINACC SINVAL UNITREV VELFF VELHOME VEL ZERO",
     "AXIS BUFMOV CAMNUM CAMSEG CAM CONS CORRECTION COUNTER FE FEMAX HOME LIMMAX LIMMIN LIM MOVE ORDER POS REGPOS "
     "REGPOS1 REGPOS2 REG REG1 REG2 SENSOR SENSOR1 SENSOR2 VEL ZERO"},
    {TModel::KXPCard, "ENCINV ENCODER MODULO MODVAL UNITREV ZERO",
     "COUNTER POS REGPOS REGPOS1 REGPOS2 REG REG1 REG2 SENSOR SENSOR1 SENSOR2 VEL ZERO"},
    {TModel::KXQCard,
     "ACC CLKINV DEC DISHOME ENBINV HOME ILMINV LIMMAX LIMMIN LIM MODULO MODVAL SINACC SINVAL STEP STPINV THIGH THOLD "
     "UNITREV VELHOME VEL ZERO",
     "BUFMOV CAMNUM CAMSEG CAM CORRECTION COUNTER ENABLE FE HOME ILIMIT LIMMAX LIMMIN LIM MOVE ORDER POS REGPOS "
     "REGPOS1 REGPOS2 REG REG1 REG2 SENSOR SENSOR1 SENSOR2 VEL"},
};

// Compares the full name, ending included, and with its case; null when the table has no such
// entry. The pointer refers to the static table and needs no freeing.
const PickParameter* FindPickParameter(const QString& name)
{
    for (const PickParameter& p : kParameters)
        if (name == QLatin1String(p.Name))
            return &p;
    return nullptr;
}

const PickState* FindPickState(const QString& name)
{
    for (const PickState& s : kStates)
        if (name == QLatin1String(s.Name))
            return &s;
    return nullptr;
}

bool HasNode(TModel m)
{
    // The range test leans on the numeric values of TModel, so renumbering the models changes
    // which cards appear in the tree.
    const int v = int(m);
    return (v >= 1 && v <= 9) || m == TModel::KXKCard || m == TModel::KXLCard || m == TModel::KXMCard ||
           m == TModel::KXPCard || m == TModel::KXQCard;
}

QString Cut(const QString& text) { return text.left(kPickTextLength); }

// Builds the request for card states, blocks and channels alike; the code's meaning depends on the
// model of the card in that slot.
TDataRequest CardStatus(uint8_t code, int slot)
{
    TDataRequest r;
    r.DataType = TDataType::CardStatusType;
    r.CardInfoType = code;
    r.CardNumber = uint8_t(slot);
    return r;
}

// Inputs or outputs of a digital or analogue card: blocks (name, code) of
// eight named channels, or channels directly under the card.
struct ChannelBlock {
    QString Name;          // empty: no block node
    uint8_t Code;          // the block's code; its channels are Code + 1 ...
    QList<QString> Channels;
};

// Gives the text prefix and the blocks of a card. Blocks are spaced ten codes apart, which leaves
// room for eight channels: those of block 20 use 21 to 28. Other models get an empty prefix and no
// blocks, so the caller's loop adds nothing.
std::pair<QString, QList<ChannelBlock>> ChannelsOf(const TCard& c)
{
    switch (c.Model) {
    case TModel::KXCCard: return {QStringLiteral("INP"), {{QString(), 0, NameList(c.KXC.InputName)}}};
    case TModel::KXDCard:
        return {QStringLiteral("INP"), {{c.KXD.Bloc1Name, 10, NameList(c.KXD.Bloc1InputName)},
                                        {c.KXD.Bloc2Name, 20, NameList(c.KXD.Bloc2InputName)}}};
    case TModel::KXECard:
        return {QStringLiteral("INP"), {{c.KXE.Bloc1Name, 10, NameList(c.KXE.Bloc1InputName)},
                                        {c.KXE.Bloc2Name, 20, NameList(c.KXE.Bloc2InputName)},
                                        {c.KXE.Bloc3Name, 30, NameList(c.KXE.Bloc3InputName)}}};
    case TModel::KXFCard: return {QStringLiteral("OUT"), {{QString(), 0, NameList(c.KXF.OutputName)}}};
    case TModel::KXGCard:
        return {QStringLiteral("OUT"), {{c.KXG.Bloc1Name, 10, NameList(c.KXG.Bloc1OutputName)},
                                        {c.KXG.Bloc2Name, 20, NameList(c.KXG.Bloc2OutputName)}}};
    case TModel::KXHCard: return {QStringLiteral("ADC"), {{QString(), 0, NameList(c.KXH.InputName)}}};
    case TModel::KXJCard: return {QStringLiteral("DAC"), {{QString(), 0, NameList(c.KXJ.OutputName)}}};
    default: return {};
    }
}

} // namespace

// --- The index dialog -------------------------------------------------------------

TTermIndexForm::TTermIndexForm(int count, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TermIndexForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(316, 135);
    setTag(this, termtext::IndexCaption);
    setWindowTitle(QStringLiteral("Tableau de variable"));
    auto* label = new QLabel(QStringLiteral("Index : "), this);
    label->setObjectName(QStringLiteral("TermIndexLabel"));
    setTag(label, termtext::IndexLabel);
    // A number the field refused is named there, with its name and range.
    constexpr uint16_t kNumberNotTakenText = 4500;   // %1: the text, %2: the field's name, %3 and %4: its range
    // Indexes count from 1. The maximum is raised to at least 1 so that a count of 0 or less
    // cannot turn the range upside down.
    spin_ = new TRangeSpinBox(this, 1, std::max(count, 1), FieldNameOf(ReadString(termtext::IndexLabel)),
                              ReadString(kNumberNotTakenText));
    spin_->setObjectName(QStringLiteral("TermIndexSpinEdit"));
    spin_->setValue(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("TermIndexBitBtnOk"));
    setTag(ok, termtext::Ok);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("TermIndexBitBtnCancel"));
    setTag(cancel, termtext::Cancel);
    // OK takes the index the field shows: not one it refused.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!RefuseHeldNumber(this, windowTitle()))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(spin_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Called last, when the title, label and buttons all exist and carry their tags.
    SetLanguageTree(this);
}

// Returns 0 when the dialog is cancelled, which cannot be mistaken for a choice because the field
// starts at 1.
int AskIndexDialog(int count)
{
    TTermIndexForm form(count);
    return form.exec() == QDialog::Accepted ? form.SpinEdit()->value() : 0;
}

// --- The picker ----------------------------------------------------------------------

TTermPropertyForm::TTermPropertyForm(const TTermContext& context, QWidget* parent)
    : QDialog(parent), AskIndex(AskIndexDialog), context_(context), refs_(context_), tree_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("TermPropertyForm"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Propriété"));
    resize(304, 416);
    tree_->setObjectName(QStringLiteral("TermPropertyTreeView"));
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    // The double click handler opens and closes nodes itself; the tree's own toggling on top of it
    // would undo that.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The handler works on the current item, so the clicked one is made current first.
        tree_->setCurrentItem(item);
        TermPropertyTreeViewDblClick();
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // Only groups that BuildChildren can fill again are emptied. The cards root, the parameter
        // and state groups, the blocks and the task nodes keep their children, since nothing would
        // bring them back.
        if (Data(item).NodeKind > 0)
            DeleteChildren(item);
    });
    // A group opened by its arrow is filled as a double click fills it.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // After a double click the group is already filled when expandItem raises this signal; the
        // test for no children avoids building it twice.
        if (item->childCount() == 0 && Data(item).NodeKind > 0)
            BuildChildren(item);
    });
    BuildTopLevel();
}

void TTermPropertyForm::showEvent(QShowEvent* event)
{
    // Clears the pick of an earlier showing, so closing the dialog without choosing leaves an
    // empty text. PickRequest keeps its old value here, so PickText is the one that tells whether
    // something was picked.
    PickText.clear();
    QDialog::showEvent(event);
}

// The cast is unchecked: every item put into this tree must be a TPickNode, which holds as long as
// they are all made by AddNode. A null node yields default data.
const TPickNodeData& TTermPropertyForm::Data(const QTreeWidgetItem* node)
{
    static const TPickNodeData kNone;
    return node ? static_cast<const TPickNode*>(node)->Data : kNone;
}

QTreeWidgetItem* TTermPropertyForm::AddNode(QTreeWidgetItem* parent, const QString& caption, int picture,
                                            const TPickNodeData& data)
{
    auto* node = new TPickNode(data);
    node->setText(0, caption);
    // A group filled when it is opened shows its arrow before it is.
    if (data.NodeKind > 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    node->setIcon(0, QIcon(TermPicture(termpictures::PickerPicture(picture))));
    if (parent)
        parent->addChild(node);
    else
        tree_->addTopLevelItem(node);
    return node;
}

// Frees the whole subtree below the node, so pointers to items under it must not be used
// afterwards. takeChildren detaches them first, which leaves the loop a list that the deletions do
// not change.
void TTermPropertyForm::DeleteChildren(QTreeWidgetItem* node)
{
    for (QTreeWidgetItem* child : node->takeChildren())
        delete child;
}

void TTermPropertyForm::BuildTopLevel()
{
    tree_->clear();
    // The wait window stays open until CloseWaitForm at the end; a return added in between would
    // leave it showing.
    OpenWaitForm(ReadString(termtext::PickerWait));
    SetProgressBar(0);
    QTreeWidgetItem* root = AddNode(nullptr, ReadString(termtext::CardsRoot), 0, {});
    for (int s = 0; s < kCardSlots; ++s) {
        // Slot 0 moves the bar to 5 and slot 3 to 20; with up to 12 slots it does not pass the 60
        // set after the loop.
        SetProgressBar(5 * s + 5);
        const TCard* card = context_.card(s);
        if (!card || !HasNode(card->Model))
            continue;
        TPickNodeData d;
        d.NodeKind = kPickCard;
        // Keeps the slot's own number, not the position in the tree, since skipped slots make the
        // two differ.
        d.Slot = uint8_t(s);
        AddNode(root, card->Name, 4, d);
    }
    SetProgressBar(60);
    TPickNodeData vars;
    vars.NodeKind = kPickVariables;
    AddNode(nullptr, ReadString(termtext::VariablesGroup), 2, vars);
    SetProgressBar(85);
    TPickNodeData tasks;
    tasks.NodeKind = kPickTasks;
    AddNode(nullptr, ReadString(termtext::TasksGroup), 3, tasks);
    SetProgressBar(100);
    CloseWaitForm();
}

void TTermPropertyForm::TermPropertyTreeViewDblClick()
{
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node)
        return;
    if (node->isExpanded())
        tree_->collapseItem(node);   // as the platform's tree does before the handler
    // Still valid after the collapse above, which frees the node's children but not the node
    // itself.
    const TPickNodeData& data = Data(node);
    PickText = Cut(data.Text);
    PickRequest = data.Request;
    // An empty text marks a node that only groups others. Since an open one was collapsed above, a
    // double click on it refreshes a fillable group and leaves it open. A block of channels has a
    // text, so it is picked instead, and its channels are reached by the arrow.
    if (PickText.isEmpty()) {
        BuildChildren(node);
        tree_->expandItem(node);
        return;
    }
    // Card parameters use VariableStatusType too, but AddCardChildren sets no Count for them.
    const bool savedArray = PickRequest.DataType == TDataType::VariableStatusType && PickRequest.Number > 400 &&
                            data.Count > 1;
    // A dot marks a task's local, built as task.name in AddTaskSymbols; it is picked without
    // asking for an index.
    const bool addressArray = PickRequest.DataType == TDataType::AdressStatusType &&
                              !PickText.contains(QLatin1Char('.')) && data.Count >= 2;
    if (savedArray || addressArray) {
        // With no AskIndex function set, an array pick counts as cancelled.
        const int index = AskIndex ? AskIndex(data.Count) : 0;
        if (index <= 0) {
            // A cancelled index picks nothing: the caller must not add the
            // array's base as if it had been chosen.
            PickText.clear();
            PickRequest = {};
            return;
        }
        if (savedArray) {
            // The request holds the number of element 1, so the index counts from there: number
            // 410 with index 3 becomes 412.
            PickRequest.Number = uint16_t(PickRequest.Number + index - 1);
        } else {
            // Segment and offset are joined into one 32-bit value and moved by whole elements.
            // With elements of 4 bytes, index 3 adds 8 and turns 0012:0A34 into 0012:0A3C.
            const uint32_t at = (uint32_t(PickRequest.Adress.segment) << 16 | PickRequest.Adress.offset) +
                                uint32_t((index - 1) * TypeBytes(PickRequest.AdressSize));
            // The low half, the offset, comes first because the initialiser follows the order of
            // the address's fields.
            PickRequest.Adress = {uint16_t(at), uint16_t(at >> 16)};
        }
        PickText = Cut(PickText + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
    }
    // Comes last because accept ends the dialog, and the caller may read PickText and PickRequest
    // from then on.
    accept();
}

// Each fillable kind is emptied before it is filled, so calling this on a filled group refreshes
// it instead of doubling its entries. Other nodes are left as they are, children included.
void TTermPropertyForm::BuildChildren(QTreeWidgetItem* node)
{
    const TPickNodeData data = Data(node);
    switch (data.NodeKind) {
    case kPickCard: DeleteChildren(node); AddCardChildren(node, data.Slot); break;
    case kPickVariables: DeleteChildren(node); AddVariables(node); break;
    case kPickTasks: DeleteChildren(node); AddTasks(node); break;
    default: return;
    }
    // A group with nothing in it shows no arrow once it is known to be empty.
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TTermPropertyForm::AddCardChildren(QTreeWidgetItem* node, int slot)
{
    const TCard* card = context_.card(slot);
    if (!card)
        return;
    // Appended to a parameter or state name to say which card is meant: on a card named AXE1,
    // ACC_P becomes ACC_P(AXE1).
    const QString suffix = QLatin1Char('(') + card->Name + QLatin1Char(')');
    for (const AxisNames& axis : kAxisNames) {
        if (axis.Model != card->Model)
            continue;
        QTreeWidgetItem* params = AddNode(node, ReadString(termtext::ParametersGroup), 5, {});
        for (const QString& base : QString::fromLatin1(axis.Parameters).split(QLatin1Char(' '))) {
            const PickParameter* p = FindPickParameter(base + QStringLiteral("_P"));
            TPickNodeData d;
            d.Text = Cut(QLatin1String(p->Name) + suffix);
            d.Request.DataType = TDataType::VariableStatusType;
            d.Request.Number = ParameterNumber(slot, p->Parameter);
            d.Request.VariableSize = p->Type;
            AddNode(params, ReadString(p->Caption) + QLatin1Char(' ') + QLatin1String(p->Name), 6, d);
        }
        QTreeWidgetItem* states = AddNode(node, ReadString(termtext::StatesGroup), 5, {});
        for (const QString& base : QString::fromLatin1(axis.States).split(QLatin1Char(' '))) {
            const PickState* s = FindPickState(base + QStringLiteral("_S"));
            TPickNodeData d;
            d.Text = Cut(QLatin1String(s->Name) + suffix);
            d.Request = CardStatus(s->Code, slot);
            AddNode(states, ReadString(s->Caption) + QLatin1Char(' ') + QLatin1String(s->Name), 6, d);
        }
        // Axis cards end here; ChannelsOf knows none of their models.
        return;
    }
    const auto [prefix, blocks] = ChannelsOf(*card);
    for (const ChannelBlock& block : blocks) {
        QTreeWidgetItem* parent = node;
        // The code decides, not the name: a block with an empty name still gets its node, while
        // code 0 hangs the channels directly under the card.
        if (block.Code != 0) {
            TPickNodeData d;
            d.Text = Cut(prefix + QStringLiteral("B(") + block.Name + QLatin1Char(')'));
            d.Request = CardStatus(block.Code, slot);
            parent = AddNode(node, block.Name, 5, d);
        }
        for (int k = 0; k < block.Channels.size(); ++k) {
            TPickNodeData d;
            d.Text = Cut(prefix + QLatin1Char('(') + block.Channels[k] + QLatin1Char(')'));
            // The code follows from the channel's place in the list: the third channel of block 20
            // gets 20 + 2 + 1 = 23. Leaving a channel out of the list would shift the codes of
            // those after it.
            d.Request = CardStatus(uint8_t(block.Code + k + 1), slot);
            AddNode(parent, block.Channels[k], 6, d);
        }
    }
}

void TTermPropertyForm::AddVariables(QTreeWidgetItem* node)
{
    TVarList* vars = context_.vars();
    // The loop below reads an entry before it tests for a next one, so an empty list must be
    // turned away here.
    if (!vars || vars->IsEmpty())
        return;
    QList<TVar> list;   // copies: resolving a name moves the list's cursor
    vars->First();
    do {
        list.append(*vars->GetVar());
    } while (vars->Next());
    for (const TVar& v : list) {
        // Relies on the order of the type codes: types above kTypeReal get no node.
        if (v.Size > kTypeReal)
            continue;
        TPickNodeData d;
        d.Text = Cut(v.Name);
        // The double click handler uses this count to recognise an array and to limit the index.
        d.Count = uint16_t(v.Count());
        // A global the last compile did not place has no address: it is
        // listed for the command line, with no watch request.
        const std::optional<TDataRequest> request =
            v.Saved ? SavedWatchRequest(SavedElementNumber(v.Adress, 1), v.Size) : refs_.WatchRequestOf(v.Name.toUpper());
        // For an array this is the request of the first element, which the double click handler
        // moves on to the chosen index.
        d.Request = request.value_or(TDataRequest{});
        AddNode(node, v.Name, 6, d);
    }
}

void TTermPropertyForm::AddTasks(QTreeWidgetItem* node)
{
    TTaskList* tasks = context_.tasks();
    if (!tasks || tasks->IsEmpty())
        return;
    // The names are copied first, so the walk with the list's cursor is over before any map file
    // is read.
    QList<QString> names;
    tasks->First();
    do {
        names.append(tasks->GetTask()->Name);
    } while (tasks->Next());
    // The caption is cut but the full task name goes on to AddTaskSymbols, which needs it to find
    // the map file. All the tasks' maps are read as soon as the group is opened.
    for (const QString& name : names)
        AddTaskSymbols(name, AddNode(node, name.left(kPickTextLength), 5, {}));
}

void TTermPropertyForm::AddTaskSymbols(const QString& taskName, QTreeWidgetItem* parent)
{
    for (const TMapSymbol& s : ReadMapSymbols(TaskMapFile(context_.projectFile(), taskName))) {
        // Leaves out the current-line word, which is no variable, and lines without a name; the
        // type is taken from the name's last character below, so the name must not be empty.
        if (s.Name.isEmpty() || s.Name.toUpper() == QLatin1String("TRACE"))
            continue;
        TPickNodeData d;
        // The dot between task and name also keeps the double click handler from treating the pick
        // as an array.
        d.Text = Cut(taskName + QLatin1Char('.') + s.Name);
        // A local of no type the watch can poll (a string, whose text is
        // longer than a watched value) picks its text for the command line
        // and no watch request: the watch list refuses it rather than polling
        // the bit at 0000:0000.
        d.Request = WatchRequestAt(HexToAddress(s.Address), TypeOfChar(s.Name.back())).value_or(TDataRequest{});
        AddNode(parent, s.Name, 6, d);
    }
}
