/*
 * Runs the window of the open project inside the main window: a configuration page with the
 * controller picture and its card slots, and three pages listing constants, variables and tasks.
 * Menu items and double clicks act on the page shown, or on the slot kept in Index, through the
 * shared project lists; the popup entries and the main window's buttons are then brought in line.
 * The project file's name and the running flags live in the host context. Closing goes through
 * checks that can each refuse, then the teardown, and last the undoing of writes when the user
 * chose not to save.
 */
#include "shell/ProjectForm.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectSettings.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/RunningCommands.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "shell/MainForm.h"
#include "shell/Pictures.h"
#include "shell/ShellNames.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>

namespace {

// These numbers index the tabs, the notebook's pages and pages_ alike, so a new page must take the
// same place in all three, and in the order in which BuildPages adds them.
constexpr int kPageConfig = 0;
constexpr int kPageConst = 1;
constexpr int kPageVar = 2;
constexpr int kPageTask = 3;
constexpr int kTabHeight = 20;
constexpr uint16_t kTextTransferInProgress = 3331;   // the project stays open while a transfer runs
constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 320;
// Wide enough for the card types' texts in either language.
constexpr int kPanelWidth = 230;
// Shared by the name panels and the card type rows beside them; both must use it or the two
// columns drift apart.
constexpr int kRowHeight = 30;
// The window's inside at its default size: the controller picture with its
// shadow and the peripherals panel beside it, the tab set below.
constexpr int kContentWidth = 5 + kPictureWidth + 15 + kPanelWidth + 10;
// With the values above the inside is 5 + 420 + 15 + 230 + 10 = 680 wide and 15 + 320 + 15 + 20 =
// 370 high, before the title bar and frame.
constexpr int kContentHeight = 15 + kPictureHeight + 15 + kTabHeight;

// Text numbers of the window.
constexpr int kTextFirstTab = 164;
// The same popup entry bears one of these two texts: the first on the configuration page, the
// second on the list pages.
constexpr int kTextSetupCard = 68;
constexpr int kTextSetupEntry = 23;
constexpr int kTextFirstCardType = 421;
constexpr int kTextCloseQuestion = 104;
constexpr int kTextCloseQuestion2 = 105;
constexpr int kTextCloseCaption = 377;   // "Project"
constexpr int kTextSaveFirst = 270;
constexpr int kTextSaveFirstCaption = 271;

// A format of the program's own: the card pictures accept a drag by it, so text or files dragged
// over them are refused.
const char* const kMimeCard = "application/x-quilder-card";

TAccessoriesOpener& AccessoriesOpener()
{
    // Made on first use, so the opener can be set at whatever moment of the program's start. It is
    // empty until then, and ProjectantLabelOptionClick tests for that.
    static TAccessoriesOpener opener;
    return opener;
}

// Paints a row's columns at the list's tab stops.
class TTabDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so Qt deletes the delegate along with it and list_
    // stays valid.
    explicit TTabDelegate(TTabListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // Columns past the last stop stay in the last column (an empty field,
        // such as the one loaded task rows hold before the comment, adds no
        // blank).
        QStringList columns = base.text.split(QLatin1Char('\t'));
        const int stops = list_->Stops().size();
        // A task row split into Name, Date, Activation, an empty field and Info has five columns
        // for three stops. The fields from the fourth on are taken, the empty one dropped, and the
        // rest joined, which leaves four columns ending in Info.
        if (columns.size() > stops + 1) {
            QStringList rest = columns.mid(stops);
            rest.removeAll(QString());
            columns = columns.mid(0, stops) << rest.join(QLatin1Char(' '));
        }
        // The style draws the background, the selection and the focus from this option; with the
        // text left in, it would also draw the raw row beneath the columns.
        base.text.clear();
        QStyle* style = base.widget ? base.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (int i = 0; i < columns.size(); ++i) {
            // The row's last field runs to the right edge even when the row has fewer fields than
            // the list has columns.
            const QRect column = list_->ColumnSpan(i, i + 1 == columns.size());
            painter->drawText(QRect(option.rect.left() + column.left(), option.rect.top(), column.width(),
                                    option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, columns[i]);
        }
        painter->restore();
    }

private:
    TTabListBox* list_;
};

QLabel* Heading(const char* name, int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    setTag(label, tag);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The panel is a QLabel returned as a frame, so the searches for tagged labels in FormShow and
// LanguageChanged find it too.
QFrame* Panel(const char* name, const QString& caption, QWidget* parent)
{
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

} // namespace

void SetAccessoriesOpener(TAccessoriesOpener opener) { AccessoriesOpener() = std::move(opener); }

// ---------------------------------------------------------------- controls

TTabListBox::TTabListBox(const char* name, QList<int> stops, QWidget* parent)
    : QListWidget(parent), stops_(std::move(stops))
{
    setObjectName(QLatin1String(name));
    setItemDelegate(new TTabDelegate(this));
    // The popup menu is opened from the pressed signal instead, so Qt's own context menu event
    // must not bring up a second one.
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Stops are percentages of the viewport's width. At 400 pixels with stops 26 and 66, column 0
// starts at 2 and is 98 wide, column 1 starts at 106 and is 154 wide, column 2 starts at 266 and
// is 130 wide. The 2 and the 4 are margins; a very narrow list gives width 0, not a negative one.
QRect TTabListBox::ColumnSpan(int column, bool last) const
{
    const int width = viewport()->width();
    const int left = 2 + (column == 0 ? 0 : width * stops_.value(column - 1) / 100);
    const int right = last || column >= stops_.size() ? width : width * stops_.value(column) / 100;
    return QRect(left, 0, qMax(0, right - left - 4), viewport()->height());
}

QRect TTabListBox::ColumnRect(int column) const
{
    // ColumnSpan counts from the viewport's left edge; the shift turns this into the list's own
    // coordinates, which differ by its frame.
    return ColumnSpan(column, column >= stops_.size()).translated(viewport()->pos());
}

void TTabListBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The base class makes the row under the mouse current before the signal goes out, so a popup
    // opened by the signal acts on that row.
    QListWidget::mousePressEvent(event);
    emit pressed(event->button(), event->globalPosition().toPoint());
}

TCardPicture::TCardPicture(const char* name, int slot, const char* picture, QWidget* parent)
    : QLabel(parent), slot_(slot)
{
    setObjectName(QLatin1String(name));
    // The slot is the picture's own number; its "tag" stays free of it, as
    // tags are text numbers here.
    setProperty("slot", slot);
    setPixmap(ProgramPicture(QLatin1String(picture)));
    setCursor(Qt::PointingHandCursor);
    setAcceptDrops(true);
}

void TCardPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(slot_, event->modifiers() & Qt::ShiftModifier);
}

// The drag armed by the press starts when the mouse moves; dropped on any
// card picture it changes nothing.
void TCardPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragArmed_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Disarmed before exec, which runs its own event loop: a further mouse move handled there must
    // not start a second drag.
    dragArmed_ = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QLatin1String(kMimeCard), QByteArray::number(slot_));
    drag->setMimeData(data);
    drag->setPixmap(pixmap());
    drag->exec(Qt::MoveAction);
}

void TCardPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(slot_);
}

void TCardPicture::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kMimeCard)))
        event->acceptProposedAction();
}

void TCardPicture::dropEvent(QDropEvent* event) { event->acceptProposedAction(); }

TProjectantLabel::TProjectantLabel(const char* name, const QString& caption, int tag, QWidget* parent)
    : QLabel(caption, parent)
{
    setObjectName(QLatin1String(name));
    // Tag 0 marks a literal caption: the label stays untagged and is passed over when the language
    // changes.
    if (tag > 0)
        setTag(this, tag);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
}

void TProjectantLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the label and released elsewhere does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TProjectantLabel::enterEvent(QEnterEvent*) { setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;")); }
void TProjectantLabel::leaveEvent(QEvent*) { setStyleSheet(QStringLiteral("color: white; font-weight: bold;")); }

THotArea::THotArea(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    setCursor(Qt::PointingHandCursor);
}

void THotArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// ---------------------------------------------------------------- creation

TProjectForm::TProjectForm(TMainForm& main) : QMdiSubWindow(nullptr), main_(main)
{
    setObjectName(QStringLiteral("ProjectForm"));
    // Qt frees the window once a close is accepted. Pointers to it must be gone by then;
    // ProjectFormClose clears the main window's.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Projet : (Sans titre)"));
    main_.HostContext().MustCompile = false;
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("ProjectFormContent"));
    // The content must be able to hold the focus, since the event filter picks up the slot letters
    // from its key presses.
    content_->setFocusPolicy(Qt::StrongFocus);
    content_->installEventFilter(this);
    setWidget(content_);
    BuildPages();
    // The pages and the popup must be complete before the window is added: showing it runs
    // FormShow, and SelectSlot below switches popup entries.
    BuildPopupMenu();
    main_.AddSubWindow(this);
    // The default size shows the whole picture: the inside, plus the title
    // bar and frame around it.
    content_->setMinimumSize(kContentWidth, kContentHeight);
    // The minimum is set just long enough for the hint to include the frame around the content. It
    // is then lifted, so the user can still make the window smaller.
    const QSize least = minimumSizeHint();
    content_->setMinimumSize(0, 0);
    setGeometry(0, 0, qMax(620, least.width()), qMax(370, least.height()));
    ProjectFormResize();
    Index = 0;
    Config = true;
    // The window opens on its Configuration page: the main window's menu
    // button drops down that page's menu, whatever page the project closed
    // before it had shown.
    main_.SetEditMenuPage(kPageConfig);
    SelectSlot(0);
}

TProjectForm::~TProjectForm() = default;

void TProjectForm::BuildPages()
{
    notebook_ = new QStackedWidget(content_);
    notebook_->setObjectName(QStringLiteral("ProjectNotebook"));
    tabSet_ = new QTabBar(content_);
    tabSet_->setObjectName(QStringLiteral("ProjectTabSet"));
    tabSet_->setShape(QTabBar::RoundedSouth);
    setTag(tabSet_, kTextFirstTab);
    for (int i = 0; i < 4; ++i)
        tabSet_->addTab(ReadString(uint16_t(kTextFirstTab + i)));
    // This adds the configuration page itself, as page 0; the three list pages must follow in the
    // order of their page numbers.
    BuildPicturePage();
    // The numbers in the first braces are column stops in percent, the pairs are a heading's
    // object name and text number. There is one heading more than there are stops: two stops make
    // three columns.
    notebook_->addWidget(BuildListPage(kPageConst, "ProjectListBoxConst", {26, 66},
                                       {{"ProjectLabelConstName", 88}, {"ProjectLabelConstSize", 204},
                                        {"ProjectLabelConstValue", 205}}));
    notebook_->addWidget(BuildListPage(kPageVar, "ProjectListBoxVar", {24, 52, 68, 84},
                                       {{"ProjectLabelVarName", 88}, {"ProjectLabelVarSize", 204},
                                        {"ProjectLabelVarNumber", 203}, {"ProjectLabelVarAdress", 206},
                                        {"ProjectLabelVarValue", 205}}));
    notebook_->addWidget(BuildListPage(kPageTask, "ProjectListBoxTask", {15, 45, 65},
                                       {{"ProjectLabelTaskName", 88}, {"ProjectLabelTaskDate", 89},
                                        {"ProjectLabelTaskActivation", 90}, {"ProjectLabelTaskInfo", 91}}));
    listConst_ = pages_[kPageConst].list;
    listVar_ = pages_[kPageVar].list;
    listTask_ = pages_[kPageTask].list;
    tabSet_->installEventFilter(this);
    connect(tabSet_, &QTabBar::currentChanged, notebook_, &QStackedWidget::setCurrentIndex);
    // A click beside the tabs reports -1. A click on the tab already shown is reported too, and
    // puts the focus back into its page; currentChanged would stay silent there.
    connect(tabSet_, &QTabBar::tabBarClicked, this, [this](int page) {
        if (page >= 0)
            ProjectTabSetClick(page);
    });
}

void TProjectForm::BuildPicturePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ProjectPageConfiguration"));
    pictureShadow_ = new QFrame(page);
    pictureShadow_->setStyleSheet(QStringLiteral("background: grey;"));
    picture_ = new QLabel(page);
    picture_->setObjectName(QStringLiteral("ProjectImageCN"));
    picture_->setFixedSize(kPictureWidth, kPictureHeight);

    // The rectangles are in the picture's coordinates, as the cards are children of the picture
    // and move with it.
    const struct { const char* name; int slot; const char* file; QRect place; } cards[] = {
        {"ProjectImageCardInputs", 0, "CardInputs.png", {28, 22, 36, 62}},
        {"ProjectImageCardOutputs", 1, "CardOutputs.png", {28, 102, 34, 66}},
        {"ProjectImageCardCan", 2, "CardCan.png", {338, 24, 52, 85}}};
    for (const auto& c : cards) {
        auto* card = new TCardPicture(c.name, c.slot, c.file, picture_);
        card->setGeometry(c.place);
        connect(card, &TCardPicture::leftPressed, this, &TProjectForm::CardPressed);
        connect(card, &TCardPicture::doubleClicked, this, &TProjectForm::CardDoubleClicked);
        cards_ << card;
    }
    // These areas have no picture of their own: they make parts of the controller picture react to
    // a double click. Slot -1 stands for the options, which are not a card.
    const struct { const char* name; QRect place; int slot; } areas[] = {
        {"ProjectPaintBoxComm1", {243, 246, 95, 46}, kSerial1Slot},
        {"ProjectPaintBoxComm2", {338, 160, 50, 86}, kSerial2Slot},
        {"ProjectPaintBoxOption", {19, 219, 139, 71}, -1}};
    for (const auto& a : areas) {
        auto* area = new THotArea(a.name, picture_);
        area->setGeometry(a.place);
        // Copied so that the handler holds the number itself: the table and the loop variable are
        // gone when the user clicks.
        const int slot = a.slot;
        connect(area, &THotArea::doubleClicked, this, [this, slot] {
            if (slot < 0)
                ProjectPaintBoxOptionDblClick();
            else
                OpenCard(slot);
        });
    }
    // Most captions are literal and carry tag 0. The options label starts empty and gets its text,
    // number 212, when the window is shown, so its size is set again there.
    const struct { const char* name; const char* caption; int tag; QPoint at; int slot; } labels[] = {
        {"ProjectantLabelCardInputs", "Inputs", 0, {32, 5}, 0},
        {"ProjectantLabelCardOutputs", "Outputs", 0, {30, 155}, 1},
        {"ProjectantLabelCan", "Serial 3", 0, {345, 114}, 2},
        {"ProjectantLabelComm1", "Serial 1", 0, {265, 290}, kSerial1Slot},
        {"ProjectantLabelComm2", "Serial 2", 0, {345, 250}, kSerial2Slot},
        {"ProjectantLabelOption", "", 212, {60, 290}, -1}};
    for (const auto& l : labels) {
        auto* label = new TProjectantLabel(l.name, QLatin1String(l.caption), l.tag, picture_);
        label->move(l.at);
        label->adjustSize();
        const int slot = l.slot;
        connect(label, &TProjectantLabel::clicked, this, [this, slot] {
            if (slot < 0)
                ProjectantLabelOptionClick();
            else
                OpenCard(slot);
        });
    }
    BuildPeripherals(page);
    notebook_->addWidget(page);
}

void TProjectForm::BuildPeripherals(QWidget* page)
{
    peripherals_ = new QFrame(page);
    peripherals_->setObjectName(QStringLiteral("ProjectPanelCardInfo"));
    peripherals_->setFrameShape(QFrame::Panel);
    peripherals_->setFrameShadow(QFrame::Sunken);
    QFrame* legend = Panel("ProjectPanelCardLegend", QStringLiteral("Périphériques"), peripherals_);
    legend->setGeometry(4, 4, kPanelWidth - 8, 24);
    auto* bevel = new QFrame(peripherals_);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(4, 32, kPanelWidth - 8, 2);
    const struct { const char* name; const char* caption; } rows[] = {
        {"ProjectPanelA", "Serial1"}, {"ProjectPanelB", "Serial2"}, {"ProjectPanelC", "Serial3"},
        {"ProjectPanelD", "Inputs"},  {"ProjectPanelE", "Outputs"}};
    for (int i = 0; i < 5; ++i)
        Panel(rows[i].name, QLatin1String(rows[i].caption), peripherals_)
            ->setGeometry(4, 40 + i * kRowHeight, 60, kRowHeight);
    QFrame* accessories = Panel("ProjectPanelF", QString(), peripherals_);
    setTag(accessories, 212);
    accessories->setGeometry(4, 40 + 5 * kRowHeight, 60, kRowHeight);
    accessories->hide();
    auto* types = cardTypes_ = new QListWidget(peripherals_);
    types->setObjectName(QStringLiteral("ProjectListBoxCardType"));
    types->setEnabled(false);
    // Starts level with the first name panel and to the right of the 60 pixel wide panels. As rows
    // and panels are both 30 high, from 40 on, type 2 stands beside the panel at 40 + 2 * 30 =
    // 100.
    types->setGeometry(64, 40, kPanelWidth - 68, 5 * kRowHeight + 4);
    types->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(kRowHeight));
    types->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    types->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    types->setTextElideMode(Qt::ElideRight);
}

QWidget* TProjectForm::BuildListPage(int index, const char* name, QList<int> stops,
                                     const QList<std::pair<const char*, int>>& headings)
{
    auto* page = new QWidget;
    // The parts are kept by page number because no Qt layout places them: LayoutListPage does so
    // at each resize.
    TListPage& parts = pages_[index];
    parts.shadow = new QFrame(page);
    parts.shadow->setStyleSheet(QStringLiteral("background: grey;"));
    parts.frame = new QFrame(page);
    parts.frame->setStyleSheet(QStringLiteral("background: white;"));
    parts.list = new TTabListBox(name, std::move(stops), page);
    for (const auto& [heading, tag] : headings)
        parts.headings << Heading(heading, tag, page);
    TTabListBox* list = parts.list;
    // Focus arrives at the list but the width of the columns belongs to its viewport, so the
    // filter has to watch both.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &TTabListBox::pressed, this, [this](Qt::MouseButton button, QPoint at) {
        if (button == Qt::RightButton)
            popup_->popup(at);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { ListDoubleClick(list); });
    return page;
}

void TProjectForm::BuildPopupMenu()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ProjectPopupMenu"));
    const auto item = [this](const char* name, int tag, void (TProjectForm::*handler)()) {
        QAction* action = popup_->addAction(ReadString(uint16_t(tag)));
        action->setObjectName(QLatin1String(name));
        setTag(action, tag);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add_ = item("ProjectMenuItemAdd", 16, &TProjectForm::ProjectMenuItemAddClick);
    modify_ = item("ProjectMenuItemModify", 49, &TProjectForm::ProjectMenuItemModifyClick);
    delete_ = item("ProjectMenuItemDelete", 17, &TProjectForm::ProjectMenuItemDeleteClick);
    popup_->addSeparator();
    setup_ = item("ProjectMenuItemSetup", kTextSetupCard, &TProjectForm::ProjectMenuItemViewClick);
    verifySeparator_ = popup_->addSeparator();
    verify_ = item("ProjectMenuItemVerifySyntax", 420, &TProjectForm::ProjectMenuItemVerifySyntaxClick);
    // The syntax check belongs to the task page, and the window opens on the configuration page;
    // ProjectTabSetClick shows and hides the two together.
    verifySeparator_->setVisible(false);
    verify_->setVisible(false);
}

// ---------------------------------------------------------------- layout

void TProjectForm::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    ProjectFormResize();
}

void TProjectForm::ProjectFormResize()
{
    // A resize event can come before BuildPages has made the notebook; there is nothing to place
    // yet.
    if (!notebook_)
        return;
    // The notebook reaches down to the tab set: no empty band between them.
    const QSize area = content_->size();
    notebook_->setGeometry(0, 0, area.width(), qMax(0, area.height() - kTabHeight));
    tabSet_->setGeometry(0, area.height() - kTabHeight, area.width(), kTabHeight);
    pictureShadow_->setGeometry(5, 15, kPictureWidth, kPictureHeight);
    picture_->move(10, 10);
    peripherals_->setGeometry(5 + kPictureWidth + 15, 15, kPanelWidth, kPictureHeight);
    for (int page = kPageConst; page <= kPageTask; ++page)
        LayoutListPage(page);
}

void TProjectForm::LayoutListPage(int page)
{
    const TListPage& parts = pages_[page];
    const QSize size = notebook_->size();
    // With a notebook of 680 by 350 the shadow is 655 by 335 at (5, 15), the white frame the same
    // size at (10, 10), and the list starts at (20, 40), 635 wide and 285 high, or 295 on the task
    // page. The headings stand in the 30 pixels above it.
    const QRect shadow(5, 15, size.width() - 25, size.height() - 15);
    const QRect frame = shadow.translated(5, -5);
    parts.shadow->setGeometry(shadow);
    parts.frame->setGeometry(frame);
    parts.list->setGeometry(frame.left() + 10, frame.top() + 30, frame.width() - 20,
                            frame.height() - (page == kPageTask ? 40 : 50));
    LayoutHeadings(page);
}

// Each heading stands over its column, as the rows place their columns.
void TProjectForm::LayoutHeadings(int page)
{
    const TListPage& parts = pages_[page];
    const int top = parts.frame->y() + 10;
    for (int i = 0; i < parts.headings.size(); ++i) {
        const QRect column = parts.list->ColumnRect(i);
        QLabel* heading = parts.headings[i];
        heading->adjustSize();
        heading->setGeometry(parts.list->x() + column.left(), top, column.width(), heading->height());
    }
}

// ---------------------------------------------------------------- showing

void TProjectForm::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    FormShow();
}

void TProjectForm::FormShow()
{
    SetLanguage(popup_);
    // The entry is tagged with the configuration page's text, so the text that suits the page
    // shown has to be set after the menu was translated.
    setup_->setText(ReadString(uint16_t(Page() == kPageConfig ? kTextSetupCard : kTextSetupEntry)));
    SetLanguage(tabSet_);
    for (QLabel* label : notebook_->findChildren<QLabel*>())
        if (tagOf(label) > 0)
            SetLanguage(label);
    for (QLabel* label : peripherals_->findChildren<QLabel*>())
        if (tagOf(label) > 0)
            SetLanguage(label);
    // Emptied first because this method runs at each show and each change of language; without it
    // the five types, texts 421 to 425, would pile up.
    cardTypes_->clear();
    for (int i = 0; i < 5; ++i)
        cardTypes_->addItem(ReadString(uint16_t(kTextFirstCardType + i)));
    // The translated texts may be longer or shorter than before, and these labels stand free on
    // the picture.
    for (QLabel* label : picture_->findChildren<TProjectantLabel*>())
        label->adjustSize();
    ProjectFormResize();
}

void TProjectForm::LoadPicture(int model)
{
    // The model's number is part of the file name: 640 gives Vesk640.bmp.
    const QString name = QStringLiteral("Vesk%1.bmp").arg(model);
    pictureFile_ = QStringLiteral("GFX/") + name;
    picture_->setPixmap(ProgramPicture(name));
}

int TProjectForm::Page() const { return notebook_->currentIndex(); }

void TProjectForm::ShowPage(int page)
{
    tabSet_->setCurrentIndex(page);
    // Setting the index from code does not raise tabBarClicked, so the work of a click is done
    // here.
    ProjectTabSetClick(page);
}

void TProjectForm::ProjectTabSetClick(int page)
{
    notebook_->setCurrentIndex(page);
    main_.SetEditMenuPage(page);
    setup_->setText(ReadString(uint16_t(page == kPageConfig ? kTextSetupCard : kTextSetupEntry)));
    verify_->setVisible(page == kPageTask);
    verifySeparator_->setVisible(page == kPageTask);
    if (QListWidget* list = ActiveList()) {
        list->setFocus();
        // Called even though gaining the focus does the same through the event filter: a list that
        // already has the focus gets no new focus event.
        ListStates(list);
    } else {
        content_->setFocus();
        SelectSlot(Index);
    }
}

// ---------------------------------------------------------------- slots and cards

bool TProjectForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == content_ || watched == tabSet_) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without a single character, such as the arrows, are not slot letters. The event is
        // not swallowed and still does its usual work.
        if (text.size() == 1)
            ProjectFormKeyPress(text[0]);
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* list = qobject_cast<QListWidget*>(watched))
            ListStates(list);
    // The rows place their columns by the viewport's width: the headings follow it.
    if (event->type() == QEvent::Resize)
        for (int page = kPageConst; page <= kPageTask; ++page)
            if (watched == pages_[page].list->viewport())
                LayoutHeadings(page);
    // QMdiSubWindow watches its content through this filter as well, so events are passed on to
    // it.
    return QMdiSubWindow::eventFilter(watched, event);
}

void TProjectForm::ProjectFormKeyPress(QChar key)
{
    if (Page() != kPageConfig)
        return;
    // The case of the letter does not matter: A gives slot 0, c gives slot 2 and J gives slot 9.
    const QChar upper = key.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('J'))
        SelectSlot(upper.unicode() - 'A');
}

// A slot can be modified and viewed but not added to or deleted from here. Each main window button
// is switched together with its popup entry; a change to one needs the same change to the other.
void TProjectForm::SelectSlot(int slot)
{
    Index = uint8_t(slot);
    main_.HideAddButton();
    add_->setEnabled(false);
    main_.HideDeleteButton();
    delete_->setEnabled(false);
    main_.ShowModifyButton();
    modify_->setEnabled(true);
    main_.ShowViewButton();
    setup_->setEnabled(true);
}

void TProjectForm::CardPressed(int slot, bool shift)
{
    content_->setFocus();
    SelectSlot(slot);
    Copy = shift;
    // Clearing the flag on each card first leaves at most one armed, and none when the press below
    // just selects.
    for (TCardPicture* card : cards_)
        card->dragArmed_ = false;
    // Set when the window opens and after a double click: the next press then selects the slot
    // without arming a drag, and the one after it arms again.
    if (Config) {
        Config = false;
        return;
    }
    for (TCardPicture* card : cards_)
        if (card->Slot() == slot)
            card->dragArmed_ = true;
}

bool TProjectForm::DragArmed(int slot) const
{
    for (const TCardPicture* card : cards_)
        if (card->Slot() == slot)
            return card->dragArmed_;
    return false;
}

void TProjectForm::CardDoubleClicked(int slot)
{
    Config = true;
    for (TCardPicture* card : cards_)
        card->dragArmed_ = false;
    OpenCard(slot);
}

bool TProjectForm::ProjectOnDisk() const
{
    // The name is empty until a new project is first saved, and a named file may have gone from
    // the disk since; both count as unsaved.
    const QString& file = main_.HostContext().ProjectFile;
    return !file.isEmpty() && fileExists(file);
}

void TProjectForm::ShowUnsavedMessage() const
{
    ShowMessageBox(ReadString(kTextSaveFirst), ReadString(kTextSaveFirstCaption), MessageStyle::IconInformation);
}

void TProjectForm::OpenCard(int slot)
{
    if (ProjectOnDisk())
        (*CardList)->ShowCard(slot);
    else
        ShowUnsavedMessage();
}

void TProjectForm::ProjectantLabelOptionClick()
{
    if (AccessoriesOpener())
        AccessoriesOpener()(main_);
}

void TProjectForm::ProjectViewDebugClick(int index)
{
    if (ProjectOnDisk())
        (*TaskList)->ShowDebug(index, 0);
    else
        ShowUnsavedMessage();
}

// ---------------------------------------------------------------- lists

QListWidget* TProjectForm::ActiveList() const
{
    switch (Page()) {
    case kPageConst: return listConst_;
    case kPageVar: return listVar_;
    case kPageTask: return listTask_;
    // The configuration page has no list. The menu handlers return on that page before they pass
    // this result to ListStates, which does not test for null.
    default: return nullptr;
    }
}

void TProjectForm::ListStates(QListWidget* list)
{
    // Adding is possible on an empty list as well; the other commands need a row to act on.
    const bool filled = list->count() > 0;
    main_.ShowAddButton();
    add_->setEnabled(true);
    if (filled) {
        main_.ShowDeleteButton();
        main_.ShowModifyButton();
        main_.ShowViewButton();
    } else {
        main_.HideDeleteButton();
        main_.HideModifyButton();
        main_.HideViewButton();
    }
    delete_->setEnabled(filled);
    modify_->setEnabled(filled);
    setup_->setEnabled(filled);
}

void TProjectForm::ListDoubleClick(QListWidget* list)
{
    const int row = list->currentRow();
    // Constants are edited before the test for a saved file, so they can be changed in a project
    // that has none yet; variables and tasks cannot be opened then.
    if (list == listConst_) {
        (*ConstList)->Edit(main_.HostContext().ProjectFile, *VarList, main_.Assistant(), listConst_);
        ListStates(list);
        return;
    }
    if (!ProjectOnDisk()) {
        ShowUnsavedMessage();
        return;
    }
    if (list == listVar_)
        (*VarList)->Show(row);
    else if (list == listTask_)
        (*TaskList)->Show(row, 0);
}

void TProjectForm::AfterCardCommand()
{
    (*CardList)->UpdateCardName(Index, main_.Menu(QLatin1String(Names::MainMenuItemDebugConfiguration)));
    // Selecting the same slot again leaves Index as it is and puts the buttons and popup entries
    // back to the configuration page's state.
    SelectSlot(Index);
}

void TProjectForm::ProjectMenuItemAddClick()
{
    const QString& file = main_.HostContext().ProjectFile;
    const bool assistant = main_.Assistant();
    switch (Page()) {
    case kPageConfig:
        (*CardList)->AddCard(Index);
        AfterCardCommand();
        return;
    case kPageConst:
        (*ConstList)->Add(file, *VarList, assistant, listConst_);
        break;
    case kPageVar:
        (*VarList)->Add(file, *ConstList, assistant, listVar_);
        break;
    case kPageTask:
        // At the task limit the command ends with a beep before the task list is asked for
        // anything.
        if (listTask_->count() >= TTaskList::kMaxTasks) {
            beep();
            return;
        }
        (*TaskList)->Add(file, listTask_, assistant);
        // The debug menu repeats the task names in row order, so it is rebuilt after each command
        // that may change the rows.
        RefreshTaskList();
        break;
    }
    ListStates(ActiveList());
}

void TProjectForm::ProjectMenuItemModifyClick()
{
    const QString& file = main_.HostContext().ProjectFile;
    const bool assistant = main_.Assistant();
    switch (Page()) {
    case kPageConfig:
        (*CardList)->ModifyCard(Index);
        AfterCardCommand();
        return;
    case kPageConst:
        (*ConstList)->Edit(file, *VarList, assistant, listConst_);
        break;
    case kPageVar:
        (*VarList)->Edit(file, *ConstList, assistant, listVar_);
        break;
    case kPageTask:
        (*TaskList)->Edit(file, listTask_, assistant);
        RefreshTaskList();
        break;
    }
    ListStates(ActiveList());
}

void TProjectForm::ProjectMenuItemDeleteClick()
{
    const bool assistant = main_.Assistant();
    switch (Page()) {
    case kPageConfig:
        (*CardList)->DeleteCard(Index);
        AfterCardCommand();
        return;
    case kPageConst:
        (*ConstList)->Delete(listConst_, assistant);
        break;
    case kPageVar:
        (*VarList)->Delete(listVar_, assistant);
        break;
    case kPageTask:
        (*TaskList)->Delete(listTask_, assistant);
        RefreshTaskList();
        break;
    }
    // Deleting the last row empties the list, and this call then takes Delete, Modify and View
    // away.
    ListStates(ActiveList());
}

void TProjectForm::ProjectMenuItemViewClick()
{
    switch (Page()) {
    case kPageConfig:
        OpenCard(Index);
        return;
    case kPageConst:
        (*ConstList)->Edit(main_.HostContext().ProjectFile, *VarList, main_.Assistant(), listConst_);
        break;
    // Variables and tasks open as on a double click: for the current row, and after the test that
    // the project is on disk.
    default:
        ListDoubleClick(ActiveList());
        break;
    }
    ListStates(ActiveList());
}

void TProjectForm::ProjectMenuItemVerifySyntaxClick() { emit verifySyntaxRequested(); }

void TProjectForm::LanguageChanged()
{
    FormShow();
    for (QLabel* label : findChildren<QLabel*>())
        if (tagOf(label) > 0)
            SetLanguage(label);
    const QString& file = main_.HostContext().ProjectFile;
    // Each row keeps its item and its form (one empty field before the
    // comment of a task or not); only the texts of the language change.
    for (int row = 0; row < listTask_->count(); ++row) {
        // The tabs tell the row's form: four fields are parted by three tabs, while a row with the
        // extra empty field has four, which makes the last argument true and keeps that field.
        const QString text = listTask_->item(row)->text();
        if ((*TaskList)->Find(text.section(QLatin1Char('\t'), 0, 0)))
            listTask_->item(row)->setText(
                TTaskList::RowText(file, *(*TaskList)->GetTask(), text.count(QLatin1Char('\t')) > 3));
    }
    // The name before the first tab is the key. Read takes the entry that Find has just come upon,
    // so nothing that moves the list may stand between them; a row whose name is not found keeps
    // its old text.
    for (int row = 0; row < listVar_->count(); ++row)
        if ((*VarList)->Find(listVar_->item(row)->text().section(QLatin1Char('\t'), 0, 0)))
            listVar_->item(row)->setText(TVarList::RowText(*(*VarList)->TTypedLinkList<TVar>::Read()));
    for (int row = 0; row < listConst_->count(); ++row)
        if ((*ConstList)->Find(listConst_->item(row)->text().section(QLatin1Char('\t'), 0, 0)))
            listConst_->item(row)->setText(TConstList::RowText(*(*ConstList)->TTypedLinkList<TConst>::Read()));
}

void TProjectForm::RefreshTaskList()
{
    QMenu* menu = main_.Menu(QLatin1String(Names::MainMenuItemDebugTask));
    menu->clear();
    // The tag holds the task's row here, not a text number as elsewhere in the window, so an entry
    // left over from an earlier order would point to the wrong task.
    for (int i = 0; i < listTask_->count(); ++i)
        setTag(menu->addAction(listTask_->item(i)->text().section(QLatin1Char('\t'), 0, 0)), i);
}

// ---------------------------------------------------------------- closing

// A list or a setting of the project changed since it was saved.
bool TProjectForm::AnyListModified() const { return ProjectModified(main_.HostContext()); }

// The save question. A Yes whose save does not complete (the save dialog
// cancelled, a file that could not be written) keeps the window open: the
// changes would otherwise be lost.
bool TProjectForm::ProjectFormCloseQuery()
{
    // What an open window cannot hand back (a refused value, a task text too
    // long, a ladder diagram whose text the user chose to keep working on)
    // keeps the project open: closing would free the window and lose it. The
    // user has been told why.
    if (!main_.TakeBackOpenWindows())
        return false;
    // Asked after the open windows have handed back their contents, since that can itself change a
    // list.
    if (!AnyListModified())
        return true;
    const QString question =
        ReadString(kTextCloseQuestion) + QStringLiteral("\n\r") + ReadString(kTextCloseQuestion2);
    switch (ShowMessageBox(question, ReadString(kTextCloseCaption), MessageStyle::YesNoCancel)) {
    case MessageResult::Yes:
        // Closing needs a save handler, a save that reports success, and nothing left modified
        // after it. If one of these fails, the window stays open.
        return Save && Save() && !AnyListModified();
    case MessageResult::No:
        // Nothing of the project is written from here on: what its windows
        // write as they close (places, options, keys) is undone with them.
        discarded_ = std::make_unique<TProjectSnapshot>(main_.HostContext().ProjectFile);
        return true;
    // Cancel, or a box closed without an answer, keeps the project open.
    default:
        return false;
    }
}

void TProjectForm::ProjectFormClose()
{
    THostContext& host = main_.HostContext();
    // Debugging ends first, so the communication is told to stop before the card, variable and
    // task windows close. The stop handler may be unset.
    if (host.DebugMode) {
        if (CommThreadControl().Stop)
            CommThreadControl().Stop();
        host.DebugMode = false;
    }
    (*CardList)->CloseAll();
    (*VarList)->CloseAll();
    (*TaskList)->CloseAll();
    host.ProjectOpened = false;
    main_.HideSaveButton();
    main_.HidePrintButton();
    main_.HideAddButton();
    main_.HideModifyButton();
    main_.HideDeleteButton();
    main_.HideViewButton();
    main_.HideCompileButton();
    main_.HideLinkButton();
    main_.SetProjectOptionsEnabled(false);
    main_.SetNoButtons();
    main_.StatusPanel(0)->clear();
    main_.setWindowTitle(QStringLiteral("Quillane"));
    // The main window lets go of this window here, before Qt frees it.
    main_.SetProjectWindow(nullptr);
}

void TProjectForm::Discard()
{
    if (closing_)
        return;
    // Set before close(), so that closeEvent accepts at once: no question is asked, no transfer is
    // waited for and no snapshot is put back. A second call does nothing.
    closing_ = true;
    ProjectFormClose();
    close();
}

void TProjectForm::closeEvent(QCloseEvent* event)
{
    // The teardown has been done or is under way, and ProjectFormClose must not run a second time.
    if (closing_) {
        event->accept();
        return;
    }
    const TOneTellingPerCommand oneBox;   // the windows closing with the project
    // What runs in the project's windows ends before anything is asked: a
    // question answered Cancel leaves nothing running the user meant to end.
    StopRunningCommands();
    // A transfer uses the project's lists and files: the project stays open
    // until it ends.
    if (main_.HostContext().CommInProgress) {
        ShowMessageBox(ReadString(kTextTransferInProgress), windowTitle(), MessageStyle::IconInformation);
        // An ignored event keeps the window open and so also keeps Qt from deleting it.
        event->ignore();
        return;
    }
    if (!ProjectFormCloseQuery()) {
        event->ignore();
        return;
    }
    // The accessories window, the terminal and the oscilloscope go with
    // their project.
    if (!main_.CloseProjectWindows()) {
        discarded_.reset();   // the project stays open: its windows' writes stand
        event->ignore();
        return;
    }
    // Set before the teardown, so a close request that arrives while the other windows are closing
    // does not start the questions again.
    closing_ = true;
    ProjectFormClose();
    // The snapshot goes back after ProjectFormClose because the windows closed there may still
    // write to the project; put back earlier, it would be overwritten by them.
    if (discarded_) {
        // A file that could not be put back keeps what was written; the
        // project is closed either way.
        discarded_->Restore();
        discarded_.reset();
    }
    // What a ladder task's rename set aside comes back once the project is
    // as it was saved.
    if (TaskList && *TaskList)
        (*TaskList)->PutBackAside();
    // Qt frees the window after this event has been accepted, so the steps that use its members
    // stand above.
    QMdiSubWindow::closeEvent(event);
}
