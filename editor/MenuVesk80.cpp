/*
 * Builds a tool window that lays four one-line editors over a picture of a text terminal and
 * exchanges their contents with the editor's memo as program statements. The line editors
 * themselves hold the screen: Screen copies them into a TTextScreen and SetScreen puts one back.
 * Write sends that copy through WriteScreen80 into the memo, and Read applies the memo's selection
 * to it through ReadScreen80. An event filter on the four editors updates the line and column
 * labels after mouse presses and key releases.
 */
#include "editor/MenuVesk80.h"
#include "editor/EditorPictures.h"
#include "editor/InstructionDialogs.h"
#include "model/services/Language.h"
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the number as the button's tag but no caption; the whole window goes through
// SetLanguageTree at each show.
QPushButton* Button(QWidget* parent, const char* name, int text)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    setTag(b, text);
    return b;
}

} // namespace

// memo_ is a QPointer and turns null if the memo is destroyed first, so Write and Read test it
// before use.
TMenuVesk80::TMenuVesk80(QPlainTextEdit* memo, QWidget* parent)
    : TScreenDesigner(parent, Qt::Tool), memo_(memo)
{
    setObjectName(QStringLiteral("MenuVesk80"));
    setWindowTitle(QStringLiteral("Menu"));
    auto* outer = new QVBoxLayout(this);

    // The terminal: its picture with the four lines over it.
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel"));
    const QPixmap picture = EditorPicture(QStringLiteral("VESK80")).pixmap(QSize(300, 110));
    panel->setPixmap(picture);
    panel->setFixedSize(300, 110);
    outer->addWidget(panel);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    const int charWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('M'));
    for (int k = 0; k < kTextRows; ++k) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("Line%1Edit").arg(k + 1));
        RefuseOutsideLiteral(edit, kTextColumns);
        edit->setFrame(false);
        edit->setFont(font);
        edit->setStyleSheet(QStringLiteral("background: yellow; color: black; padding: 0px;"));
        // Positions count from the picture's corner, as the panel is the parent. Tops are 14, 34,
        // 54 and 74, two pixels apart at height 18. With 7-pixel characters the width is 7 * 20 +
        // 8 = 148; from 8 pixels on, the cap of 160 applies.
        edit->setGeometry(42, 14 + 20 * k, std::min(160, charWidth * kTextColumns + 8), 18);   // inside the glass
        edit->installEventFilter(this);
        lines_[size_t(k)] = edit;
    }

    auto* position = new QFrame(this);
    position->setObjectName(QStringLiteral("PosBevel"));
    position->setFrameShape(QFrame::Panel);
    position->setFrameShadow(QFrame::Sunken);
    auto* posRow = new QHBoxLayout(position);
    lineLabel_ = new QLabel(QStringLiteral("1"), position);
    lineLabel_->setObjectName(QStringLiteral("LineLabel"));
    auto* colon = new QLabel(QStringLiteral(":"), position);
    colon->setObjectName(QStringLiteral("PosLabel"));
    rowLabel_ = new QLabel(QStringLiteral("1"), position);
    rowLabel_->setObjectName(QStringLiteral("RowLabel"));
    posRow->addWidget(lineLabel_);
    posRow->addWidget(colon);
    posRow->addWidget(rowLabel_);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addWidget(position);
    QPushButton* read = Button(this, "ReadBitBtn", 48);
    QPushButton* write = Button(this, "WriteBtn", 49);
    QPushButton* clear = Button(this, "ClearBitBtn", 50);
    QPushButton* ok = Button(this, "OKBtn", 47);
    QPushButton* help = Button(this, "HelpBtn", 3);
    for (QPushButton* b : {read, write, clear, ok, help})
        buttons->addWidget(b);
    connect(read, &QPushButton::clicked, this, &TMenuVesk80::ReadBitBtnClick);
    connect(write, &QPushButton::clicked, this, &TMenuVesk80::WriteBtnClick);
    connect(clear, &QPushButton::clicked, this, &TMenuVesk80::ClearBitBtnClick);
    // Only closes the window; statements reach the memo through Write alone.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, &ShowInstructionHelp);
}

void TMenuVesk80::showEvent(QShowEvent* event)
{
    SetLanguageTree(this);
    TScreenDesigner::showEvent(event);
}

TTextScreen TMenuVesk80::Screen() const
{
    TTextScreen screen;
    for (int k = 0; k < kTextRows; ++k)
        screen.Lines[size_t(k)] = lines_[size_t(k)]->text();
    return screen;
}

void TMenuVesk80::SetScreen(const TTextScreen& screen)
{
    for (int k = 0; k < kTextRows; ++k)
        lines_[size_t(k)]->setText(screen.Lines[size_t(k)]);
}

void TMenuVesk80::WriteBtnClick()
{
    if (memo_)
        InsertLines(memo_, WriteScreen80(Screen()));
}

void TMenuVesk80::ReadBitBtnClick()
{
    if (!memo_)
        return;
    // Starts from the present lines, so a selection without a Cls overwrites just the places it
    // prints to and leaves the rest.
    TTextScreen screen = Screen();
    ReadScreen80(SelectedLines(memo_), screen);
    SetScreen(screen);
}

void TMenuVesk80::ClearBitBtnClick()
{
    // WriteScreen80 trims such lines to nothing, so Write after Clear inserts just the Cls.
    for (QLineEdit* line : lines_)
        line->setText(QString(kTextColumns, QLatin1Char(' ')));   // blanks across the line's width
}

bool TMenuVesk80::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still goes to the base filter. The queued call runs after the
    // loop has ended, hence k is captured by value.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyRelease) {
        for (int k = 0; k < kTextRows; ++k)
            if (watched == lines_[size_t(k)])   // shown once the line has handled the event
                QMetaObject::invokeMethod(this, [this, k] { ShowCaret(k); }, Qt::QueuedConnection);
    }
    return TScreenDesigner::eventFilter(watched, event);
}

// Both labels count from 1 while line and cursorPosition count from 0. rowLabel_ shows the column.
void TMenuVesk80::ShowCaret(int line)
{
    lineLabel_->setText(QString::number(line + 1));
    rowLabel_->setText(QString::number(lines_[size_t(line)]->cursorPosition() + 1));
}
