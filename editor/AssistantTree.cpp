/*
 * Offers the names a program text can use in a tree and inserts the double-clicked one into a text
 * editor. Build lays down the roots and one node per shown card; Fill adds what lies below on a
 * double click, and collapsing a node deletes its children. Item roles steer this: a non-empty
 * data string is text to insert, otherwise the tag tells Fill what to add. The sources are asked
 * for again at each Build and Fill, so new leaves show the lists as they are then.
 */
#include "editor/AssistantTree.h"
#include "editor/EditorPictures.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// Texts of the tree's own captions.
constexpr int kTextWait = 236, kTextCards = 231, kTextStates = 200, kTextConsts = 232, kTextVars = 233,
              kTextTasks = 234, kTextParameters = 205, kTextCardStates = 211, kTextCommands = 224;

// The numbers are part of the picture names, so kImageVars loads TREE2; renumbering means renaming
// the pictures.
enum : int { kImageCards = 0, kImageConsts = 1, kImageVars = 2, kImageTasks = 3, kImageCard = 4, kImageBlock = 5,
             kImageLeaf = 6 };

// A name of an axis or encoder card, its caption's text and the models it is
// offered for, one character per model in the order of kAxisModels ('x':
// offered).
struct TCardWord {
    const char* Name;
    int Text;
    const char* Models;
};

// The position here is the column index into every Models string: KXLCard is fourth, so its mark
// is character 3. Reordering this list means reordering the marks in every row of the three
// tables.
constexpr TModel kAxisModels[] = {TModel::KXACard, TModel::KXBCard, TModel::KXKCard, TModel::KXLCard,
                                  TModel::KXMCard, TModel::KXPCard, TModel::KXQCard};

//                          KXA KXB KXK KXL KXM KXP KXQ
constexpr TCardWord kParameters[] = {
    {"ACC_P", 101, ".x.xx.x"},      {"BANDWIDTH_P", 102, "....x.."}, {"GFILTER_P", 103, "....x.."},
    {"CONSINV_P", 104, ".x.xx.."},  {"CONSMAX_P", 105, "....x.."},   {"CLKINV_P", 239, "......x"},
    {"DEC_P", 106, ".x.xx.x"},      {"DISHOME_P", 107, ".x..x.x"},   {"ENCINV_P", 108, "xx..xx."},
    {"ENCODER_P", 109, "xxxxxx."},  {"FEMAX_P", 110, ".x.xx.."},     {"FILTER_P", 111, "....x.."},
    {"FREQ_P", 111, "....x.."},     {"GDER_P", 113, ".x.xx.."},      {"GINT_P", 114, ".x.xx.."},
    {"GPROP_P", 115, ".x.xx.."},    {"GTORQUE_P", 116, "....x.."},   {"ENBINV_P", 250, "......x"},
    {"HOME_P", 117, ".x..x.x"},     {"ILMINV_P", 251, "......x"},    {"INPHOME_P", 118, ".x..x.x"},
    {"LIMMAX_P", 119, ".x.xx.x"},   {"LIMMIN_P", 120, ".x.xx.x"},    {"LIM_P", 121, ".x.xx.x"},
    {"MODULO_P", 122, "xx..xxx"},   {"MODVAL_P", 123, "xx..xxx"},    {"OFFSET_P", 124, "....x.."},
    {"OUTVEL_P", 125, ".x.xx.."},   {"POSMIN_P", 126, ".x.xx.."},    {"SINACC_P", 128, ".x.xx.x"},
    {"SINVAL_P", 127, ".x.xx.x"},   {"STEP_P", 237, "......x"},      {"STPINV_P", 238, "......x"},
    {"THIGH_P", 252, "......x"},    {"THOLD_P", 253, "......x"},     {"UNITREV_P", 129, "xxxxxxx"},
    {"VELFF_P", 130, ".x.xx.."},    {"VELHOME_P", 131, ".x..x.x"},   {"VEL_P", 132, ".x.xx.x"},
    {"ZERO_P", 133, "xxxxxxx"},
};

// States; the SSI encoder has its own four (kSsiStates), so its column is
// always '.' here.
//                          KXA KXB KXK KXL KXM KXP KXQ
constexpr TCardWord kStates[] = {
    {"AXIS_S", 212, ".x.xx.."},      {"BUFMOV_S", 213, ".x.xx.x"},  {"CAMNUM_S", 244, ".x.xx.x"},
    {"CAMSEG_S", 245, ".x.xx.x"},    {"CAM_S", 246, ".x.xx.x"},     {"CONS_S", 214, ".x.xx.."},
    {"CORRECTION_S", 242, "....x.x"}, {"COUNTER_S", 243, "....xxx"}, {"FE_S", 215, ".x.xx.."},
    {"FEMAX_S", 216, ".x.xx.."},     {"ENABLE_S", 240, "......x"},  {"HOME_S", 217, ".x..x.x"},
    {"ILIMIT_S", 241, "......x"},    {"LIMMAX_S", 218, ".x.xx.x"},  {"LIMMIN_S", 219, ".x.xx.x"},
    {"LIM_S", 220, ".x.xx.x"},       {"MOVE_S", 221, ".x.xx.x"},    {"ORDER_S", 222, ".x.xx.x"},
    {"POS_S", 206, "xx.xxxx"},       {"REGPOS_S", 207, "xx.xxxx"},  {"REGPOS1_S", 207, "....xxx"},
    {"REGPOS2_S", 207, "....xxx"},   {"REG_S", 208, "xx.xxxx"},     {"REG1_S", 208, "....xxx"},
    {"REG2_S", 208, "....xxx"},      {"SENSOR_S", 209, "xx.xxxx"},  {"SENSOR1_S", 209, "....xxx"},
    {"SENSOR2_S", 209, "....xxx"},   {"VEL_S", 223, ".x.xx.x"},     {"ZERO_S", 210, "xx.xxxx"},
};

//                          KXA KXB KXK KXL KXM KXP KXQ
constexpr TCardWord kCommands[] = {
    {"ACC", 225, ".x.xx.x"}, {"CONS", 226, ".x.xx.x"}, {"DEC", 227, ".x.xx.x"},
    {"ORDER", 228, ".x.xx.x"}, {"POS", 229, ".x.xx.x"}, {"VEL", 230, ".x.xx.x"},
};

struct TFixedWord {
    const char* Name;
    const char* Caption;
};
constexpr TFixedWord kSsiStates[] = {
    {"POS_S", "Position réelle POS_S"},
    {"SENSOR_S", "Capteur SENSOR_S"},
    {"REGPOS_S", "Position capturée REGPOS_S"},
    {"REG_S", "Etat de la capture REG_S"},
};

// Matched by index with kSystemStateTexts: FLASHOK takes text 201, RAMOK 202, BATTOK 203. Fill's
// loop runs over exactly these three.
constexpr TFixedWord kSystemStates[] = {{"FLASHOK", nullptr}, {"RAMOK", nullptr}, {"BATTOK", nullptr}};
constexpr int kSystemStateTexts[] = {201, 202, 203};

// Column of the model in the word tables, or -1 for a card that is not in kAxisModels; Models must
// not be indexed with -1.
int AxisColumn(TModel model)
{
    for (int i = 0; i < int(std::size(kAxisModels)); ++i)
        if (kAxisModels[i] == model)
            return i;
    return -1;
}

// Goes by the enumerators' numeric values, so renumbering TModel changes which cards appear.
// Values 10, 11 and 15 are left out, as is anything below 1 or above 17.
bool ShownInTree(TModel model)
{
    const int m = int(model);
    return (m >= 1 && m <= 9) || m == 12 || m == 13 || m == 14 || m == 16 || m == 17;
}

QString Caption(int text, const QString& name) { return ReadString(uint16_t(text)) + QLatin1Char(' ') + name; }

// A node's record and picture (GFX/TREE<image>.BMP, the same when selected).
void SetRecord(QTreeWidgetItem* item, const QString& data, int tag, int image)
{
    item->setData(0, kRoleData, data);
    item->setData(0, kRoleTag, tag);
    item->setData(0, kRoleImage, image);
    item->setIcon(0, EditorPicture(QStringLiteral("TREE%1").arg(image)));
}

// The parent given to the constructor owns the new item, so callers use the returned pointer
// without deleting it. Tag 0 means Fill adds nothing below the node.
QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& caption, const QString& data, int image, int tag = 0)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{caption});
    SetRecord(item, data, tag, image);
    return item;
}

// Leaves of one card-word table for the model's column.
template <size_t N>
void AddWords(QTreeWidgetItem* parent, const TCardWord (&table)[N], int column, const QString& card)
{
    for (const TCardWord& w : table) {
        if (w.Models[column] != 'x')
            continue;
        QString name = QLatin1String(w.Name);
        // Only the caption changes for this word; the inserted text keeps OFFSET_P.
        const QString shown = name == QLatin1String("OFFSET_P") ? QStringLiteral("Offset_P") : name;
        Node(parent, Caption(w.Text, shown), name + QLatin1Char('(') + card + QLatin1Char(')'), kImageLeaf);
    }
}

// Looks for a marked word first, so that no empty heading is made. For a KXACard (column 0) every
// row of kCommands starts with '.', so the result is null and no command heading appears.
template <size_t N>
QTreeWidgetItem* Category(QTreeWidgetItem* card, int text, const TCardWord (&table)[N], int column,
                          const QString& name)
{
    bool any = false;
    for (const TCardWord& w : table)
        any = any || w.Models[column] == 'x';
    if (!any)
        return nullptr;
    QTreeWidgetItem* category = Node(card, ReadString(uint16_t(text)), QString(), kImageBlock);
    AddWords(category, table, column, name);
    return category;
}

QString Wrap(const char* word, const QString& name) { return QLatin1String(word) + QLatin1Char('(') + name + QLatin1Char(')'); }

// Shows the bare channel name but inserts it wrapped: a channel Start under INP gives INP(Start).
template <size_t N>
void AddChannels(QTreeWidgetItem* parent, const char* word, const std::array<QString, N>& names)
{
    for (const QString& n : names)
        Node(parent, n, Wrap(word, n), kImageLeaf);
}

// The block node has text of its own, so a double click on it inserts that text and never reaches
// Fill. Its channels therefore have to be made here, together with the block.
template <size_t N>
void AddBlock(QTreeWidgetItem* card, const char* blockWord, const char* word, const QString& block,
              const std::array<QString, N>& names)
{
    QTreeWidgetItem* node = Node(card, block, Wrap(blockWord, block), kImageBlock);
    AddChannels(node, word, names);
}

} // namespace

TAssistantTree::TAssistantTree(QTreeWidget* tree, QPlainTextEdit* memo, std::function<TAssistantSources()> sources)
    : QObject(tree), tree_(tree), memo_(memo), sources_(std::move(sources))
{
    OpenWait = [] { OpenWaitForm(ReadString(kTextWait)); };
    Progress = [](int position) { SetProgressBar(position); };
    CloseWait = [] { CloseWaitForm(); };
    // Qt would otherwise toggle the node on the same double click that DoubleClicked handles, and
    // closing an open node makes Collapsed delete its children.
    tree_->setExpandsOnDoubleClick(false);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { DoubleClicked(item); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, &TAssistantTree::Collapsed);
}

void TAssistantTree::Build()
{
    OpenWait();
    Progress(0);
    tree_->clear();
    auto* cards = new QTreeWidgetItem(tree_, QStringList{ReadString(kTextCards)});
    SetRecord(cards, QString(), 0, kImageCards);
    Node(cards, ReadString(kTextStates), QString(), kImageCard, 1);
    const TAssistantSources sources = sources_();
    for (int slot = 0; slot < kRackSlotCount; ++slot) {
        // Runs before the skips below so that the bar moves for slots without a shown card too:
        // slot 0 gives 5, slot 3 gives 20.
        Progress(5 * slot + 5);
        if (!sources.Cards)
            continue;
        const TCard& card = sources.Cards->List[size_t(slot)];
        if (!ShownInTree(card.Model))
            continue;
        QTreeWidgetItem* node = Node(cards, card.Name, QString(), kImageCard, 2);
        // The slot number is kept rather than the card's address, so Fill reads whatever card is
        // in that slot when the node is opened.
        node->setData(0, kRoleCard, slot);
    }
    const struct {
        int progress, text, tag, image;
    } roots[] = {{55, kTextConsts, 3, kImageConsts}, {70, kTextVars, 4, kImageVars}, {85, kTextTasks, 5, kImageTasks}};
    for (const auto& r : roots) {
        Progress(r.progress);
        auto* root = new QTreeWidgetItem(tree_, QStringList{ReadString(uint16_t(r.text))});
        SetRecord(root, QString(), r.tag, r.image);
    }
    Progress(100);
    CloseWait();
}

void TAssistantTree::DoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Text to insert takes precedence over opening: leaves and blocks carry text, while roots,
    // cards and category headings have none and go on to Fill.
    const QString data = item->data(0, kRoleData).toString();
    if (!data.isEmpty()) {
        InsertAtCaret(data);
        return;
    }
    Fill(item);
    item->setExpanded(true);
}

void TAssistantTree::InsertAtCaret(const QString& text)
{
    // The whole text goes in: a long card name keeps its closing parenthesis.
    QTextCursor c = memo_->textCursor();
    // Dropping the selection first makes insertText add at the caret; with a selection it would
    // replace the selected text.
    c.clearSelection();
    c.insertText(text);
    // textCursor returns a copy, so the cleared selection takes effect in the editor only once the
    // copy is set back.
    memo_->setTextCursor(c);
    memo_->setFocus();
}

void TAssistantTree::Fill(QTreeWidgetItem* item)
{
    const TAssistantSources sources = sources_();
    // Generic because the three lists differ in type but share Count and At; a null list adds
    // nothing. The name serves both as caption and as inserted text.
    auto names = [item](auto* list) {
        if (!list)
            return;
        for (int i = 0; i < list->Count(); ++i)
            Node(item, list->At(i)->Name, list->At(i)->Name, kImageLeaf);
    };
    switch (item->data(0, kRoleTag).toInt()) {
    case 1:
        for (int i = 0; i < 3; ++i) {
            const QString word = QLatin1String(kSystemStates[i].Name);
            Node(item, Caption(kSystemStateTexts[i], word), word, kImageLeaf);
        }
        break;
    case 2: {
        const int slot = item->data(0, kRoleCard).toInt();
        if (sources.Cards && slot >= 0 && slot < kRackSlotCount)
            FillCard(item, sources.Cards->List[size_t(slot)]);
        break;
    }
    case 3: names(sources.Consts); break;
    case 4: names(sources.Vars); break;
    case 5: names(sources.Tasks); break;
    default: break;
    }
}

// Chooses the layout by model: plain channel cards get leaves directly, block cards one node per
// block, and axis or encoder cards headings with words that take the card's name in parentheses.
void TAssistantTree::FillCard(QTreeWidgetItem* item, const TCard& card)
{
    const QString& name = card.Name;
    switch (card.Model) {
    case TModel::KXCCard: AddChannels(item, "INP", card.KXC.InputName); return;
    case TModel::KXDCard:
        AddBlock(item, "INPB", "INP", card.KXD.Bloc1Name, card.KXD.Bloc1InputName);
        AddBlock(item, "INPB", "INP", card.KXD.Bloc2Name, card.KXD.Bloc2InputName);
        return;
    case TModel::KXECard:
        AddBlock(item, "INPB", "INP", card.KXE.Bloc1Name, card.KXE.Bloc1InputName);
        AddBlock(item, "INPB", "INP", card.KXE.Bloc2Name, card.KXE.Bloc2InputName);
        AddBlock(item, "INPB", "INP", card.KXE.Bloc3Name, card.KXE.Bloc3InputName);
        return;
    case TModel::KXFCard: AddChannels(item, "OUT", card.KXF.OutputName); return;
    case TModel::KXGCard:
        AddBlock(item, "OUTB", "OUT", card.KXG.Bloc1Name, card.KXG.Bloc1OutputName);
        AddBlock(item, "OUTB", "OUT", card.KXG.Bloc2Name, card.KXG.Bloc2OutputName);
        return;
    case TModel::KXHCard: AddChannels(item, "ADC", card.KXH.InputName); return;
    case TModel::KXJCard: AddChannels(item, "DAC", card.KXJ.OutputName); return;
    // The states come from kSsiStates with complete captions of their own, because this model's
    // column in kStates holds only '.'. The return keeps the general axis path below from adding
    // the parameters a second time.
    case TModel::KXKCard: {
        const int column = AxisColumn(card.Model);
        Category(item, kTextParameters, kParameters, column, name);
        QTreeWidgetItem* states = Node(item, ReadString(kTextCardStates), QString(), kImageBlock);
        for (const TFixedWord& w : kSsiStates)
            Node(states, QString::fromUtf8(w.Caption), Wrap(w.Name, name), kImageLeaf);
        return;
    }
    default: break;
    }
    // Reached by models without a case above. One absent from kAxisModels has column -1 and must
    // stop here, before Category indexes Models with it.
    const int column = AxisColumn(card.Model);
    if (column < 0)
        return;
    Category(item, kTextParameters, kParameters, column, name);
    Category(item, kTextCardStates, kStates, column, name);
    Category(item, kTextCommands, kCommands, column, name);
}

// takeChildren detaches the children before they are deleted, and each deletes its own
// descendants. For a node with a tag from 1 to 5, the next double click then fills it anew from
// the current sources instead of adding to old leaves.
void TAssistantTree::Collapsed(QTreeWidgetItem* item)
{
    qDeleteAll(item->takeChildren());
}
