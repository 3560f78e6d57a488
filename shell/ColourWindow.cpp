/*
 * Lets the user give each of four text styles a text and a background colour, and writes each pick
 * straight into the host context's HighLight. A row chosen in the list leads to ColorListBoxClick,
 * which marks the style's positions in the grid and colours the sample line. A click in the grid
 * moves the mark there first and then emits picked, on which ColorGridChange stores both the
 * colour and its position. Closing therefore has no colours left to save.
 */
#include "shell/ColourWindow.h"
#include "model/services/Language.h"
#include "shell/MainForm.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kCell = 22;

// The sixteen standard colours: red, green, blue.
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Unpacks red from the low byte, the reverse of Qt's own QRgb order: 0x000080 is dark red, not
// dark blue.
QColor FromValue(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

} // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorGrid"));
    // Four cells of 22 and one more pixel make 89 each way.
    setFixedSize(4 * kCell + 1, 4 * kCell + 1);
}

uint32_t TColorGrid::ColourValue(int position)
{
    // The mask keeps the index inside the table for any number: 16 becomes 0. Position 11, yellow,
    // gives 255 + 255 * 256 = 0x00FFFF.
    const uint8_t* c = kPalette[position & 15];
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
}

QColor TColorGrid::Colour(int position) { return FromValue(ColourValue(position)); }

void TColorGrid::ShowPositions(int foreground, int background)
{
    // Stored positions may lie beyond 15, so they are masked the same way as in ColourValue, and
    // the mark falls on the cell of that colour.
    foreground_ = foreground & 15;
    background_ = background & 15;
    update();
}

QRect TColorGrid::CellRect(int position) const
{
    // Position 6 is column 2, row 1, so its cell starts at (44, 22).
    return QRect((position % 4) * kCell, (position / 4) * kCell, kCell, kCell);
}

int TColorGrid::PositionAt(QPoint point) const
{
    for (int i = 0; i < 16; ++i)
        if (CellRect(i).contains(point))
            return i;
    // The cells cover pixels 0 to 87, so a point on the widget's last row or column, 88, belongs
    // to none.
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < 16; ++i) {
        const QRect cell = CellRect(i);
        p.fillRect(cell.adjusted(1, 1, -1, -1), Colour(i));
        p.setPen(QColor(64, 64, 64));
        // drawRect with a one-pixel pen covers one pixel more than the given size, so the size is
        // cut by one to keep the frame inside its cell.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    p.setFont(QFont(font().family(), 8, QFont::Bold));
    const auto mark = [&p, this](int position, const QString& text) {
        const QColor c = Colour(position);
        // The letter contrasts with its cell: yellow has a grey value of 215 and gets black, red
        // has 87 and gets white. Mid grey, at exactly 128, gets white.
        p.setPen(qGray(c.rgb()) > 128 ? Qt::black : Qt::white);
        p.drawText(CellRect(position), Qt::AlignCenter, text);
    };
    // With both marks on one cell, two separate letters would be drawn over each other, so one
    // joint text is used.
    if (foreground_ == background_) {
        mark(foreground_, QStringLiteral("TF"));
    } else {
        mark(foreground_, QStringLiteral("T"));
        mark(background_, QStringLiteral("F"));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event)
{
    const int position = PositionAt(event->position().toPoint());
    if (position < 0)
        return;
    if (event->button() == Qt::LeftButton)
        foreground_ = position;
    else if (event->button() == Qt::RightButton)
        background_ = position;
    else
        return;
    // The grid has already taken over the new position when picked goes out, so the receiver need
    // not call ShowPositions.
    update();
    emit picked(position, event->button() == Qt::RightButton);
}

TColorForm::TColorForm(TMainForm& main) : QMdiSubWindow(nullptr), main_(main)
{
    setObjectName(QStringLiteral("ColorForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setTag(this, 144);
    auto* content = new QWidget(this);
    list_ = new QListWidget(content);
    list_->setObjectName(QStringLiteral("ColorListBox"));
    list_->addItems({QStringLiteral("Texte normal"), QStringLiteral("Mots clés"),
                     QStringLiteral("Chaines de caractères"), QStringLiteral("Commentaires")});
    list_->setFixedWidth(170);
    auto* group = new QGroupBox(content);
    group->setObjectName(QStringLiteral("ColorGroupBox"));
    setTag(group, 138);
    grid_ = new TColorGrid(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grid_);
    sample_ = new QLineEdit(QStringLiteral(" ABCDEFGHI abcdefghi"), content);
    sample_->setObjectName(QStringLiteral("ColorEditTest"));
    sample_->setReadOnly(true);
    sample_->setFont(QFont(QStringLiteral("Courier New"), 10));
    auto* top = new QHBoxLayout;
    top->addWidget(list_);
    top->addWidget(group);
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(sample_);
    setWidget(content);
    main_.AddSubWindow(this);
    // The signals are connected once the grid and the sample exist, since the handlers use both.
    // Choosing row 0 afterwards already runs ColorListBoxClick.
    connect(list_, &QListWidget::currentRowChanged, this, &TColorForm::ColorListBoxClick);
    connect(grid_, &TColorGrid::picked, this, &TColorForm::ColorGridChange);
    list_->setCurrentRow(0);
}

TAspect* TColorForm::Style(int row) const
{
    THighLight& styles = main_.HostContext().HighLight;
    // The order must match the list's items, as the row number alone picks the style. The pointers
    // lead into the host's own record, so writing through them changes the settings; with no row
    // selected, the result is null.
    TAspect* all[] = {&styles.NormalAspect, &styles.KeyWordAspect, &styles.StringAspect, &styles.CommentAspect};
    return row >= 0 && row < 4 ? all[row] : nullptr;
}

void TColorForm::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    SetLanguage(this);
    SetLanguage(findChild<QGroupBox*>(QStringLiteral("ColorGroupBox")));
    // Setting the row it already has would emit no signal, so in that case the display is
    // refreshed by a direct call.
    if (list_->currentRow() != 0)
        list_->setCurrentRow(0);
    else
        ColorListBoxClick();
}

// Selecting a style shows it: the grid marks its stored positions and the
// sample its stored colours. Nothing of the style changes.
void TColorForm::ColorListBoxClick()
{
    const TAspect* style = Style(list_->currentRow());
    if (!style)
        return;
    grid_->ShowPositions(style->ForeGroundIndex, style->BackGroundIndex);
    ForeGroundIndex = style->ForeGroundIndex & 15;
    BackGroundIndex = style->BackGroundIndex & 15;
    // The sample uses the stored colours, not those of the marked cells, so a stored colour
    // outside the sixteen still shows as it is.
    ShowSample(*style);
}

// A pick in the grid gives the selected style that colour and position.
void TColorForm::ColorGridChange(int position, bool background)
{
    TAspect* style = Style(list_->currentRow());
    if (background) {
        BackGroundIndex = uint8_t(position);
        // Without a selected style the pick is kept in the form's index and no style is written.
        if (style) {
            style->BackGroundColor = TColorGrid::ColourValue(position);
            style->BackGroundIndex = uint8_t(position);
        }
    } else {
        ForeGroundIndex = uint8_t(position);
        if (style) {
            style->ForeGroundColor = TColorGrid::ColourValue(position);
            style->ForeGroundIndex = uint8_t(position);
        }
    }
    if (style)
        ShowSample(*style);
}

void TColorForm::ShowSample(const TAspect& style)
{
    QPalette palette = sample_->palette();
    // Base is the palette's role for a line edit's background, Text the one for its letters.
    palette.setColor(QPalette::Base, FromValue(style.BackGroundColor));
    palette.setColor(QPalette::Text, FromValue(style.ForeGroundColor));
    sample_->setPalette(palette);
}

void TColorForm::closeEvent(QCloseEvent* event)
{
    main_.HostContext().ColorOpened = false;
    QMdiSubWindow::closeEvent(event);
}
