#include "cards/CardFrame.h"

#include "cards/Commands.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/HelpService.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

namespace cards {

namespace {

constexpr int kHelpContext = 1513;
constexpr int kHelpFileText = 2000;

QString& printFile()
{
    static QString path;
    return path;
}

// Round half to even, as the page positions are computed.
int roundEven(double v) { return int(std::nearbyint(v)); }

} // namespace

void SetCardPrintFile(const QString& pdfPath) { printFile() = pdfPath; }

TCardFrame::TCardFrame(const TFrameSpec& spec) : QDialog(nullptr), spec_(spec)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(QString::fromUtf8(spec_.designCaption));
    if (spec_.translateForm)
        setTag(this, spec_.formTag);
    if (spec_.status) {
        statusTimer_ = new QTimer(this);
        statusTimer_->setObjectName(QStringLiteral("StatusTimer"));
        statusTimer_->setInterval(spec_.statusInterval);
        connect(statusTimer_, &QTimer::timeout, this, &TCardFrame::Tick);
        if (spec_.statusEnabledInDesign)
            statusTimer_->start();
    }
}

TCardFrame::~TCardFrame() = default;

void TCardFrame::Bind(uint8_t slot, uint8_t classOrdinal, THostRef host, TCardList** cards, const QString& projectFile)
{
    slot_ = slot;
    classOrdinal_ = classOrdinal;
    host_ = host;
    cards_ = cards;
    placementFile_ = spec_.placement ? projectFile : QString();
}

THostContext* TCardFrame::Host() const { return host_ && *host_ ? *host_ : nullptr; }

TCard& TCardFrame::Card() const { return (*cards_)->List[slot_]; }

void TCardFrame::MarkModified() const { (*cards_)->Modified = true; }

bool TCardFrame::Live() const { return statusTimer_ && statusTimer_->isActive(); }

void TCardFrame::SwitchToManual()
{
    if (statusTimer_)
        statusTimer_->start();
}

void TCardFrame::SwitchToNormal()
{
    if (statusTimer_)
        statusTimer_->stop();
}

void TCardFrame::Release()
{
    if (released_)
        return;
    released_ = true;
    if (isVisible())
        hide();
    if (statusTimer_)
        statusTimer_->stop();
    SetNeeded(false);
    deleteLater();
}

void TCardFrame::SetNeeded(bool needed)
{
    THostContext* host = Host();
    if (!spec_.status || !host || slot_ >= kCardSlots)
        return;
    host->withTvkData([&](TTvkData& d) { d.CardStatusTab[slot_].NeededBySetup = needed; });
}

// ---------------------------------------------------------------------------
// Opening and closing.

void TCardFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!shownOnce_)
        RestorePlace();
    shownOnce_ = true;
    FormShow();
}

void TCardFrame::FormShow()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    SetLanguageTree(this);
    ReadKeys();
    LoadFromCard();
    SetNeeded(true);
    const QString name = Card().Name;
    if (spec_.caption == TCaption::TextAndName)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + name);
    else if (spec_.caption == TCaption::NameAlone)
        setWindowTitle(name);
    Prepare();
}

void TCardFrame::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    SavePlace();
    FormHide();
}

void TCardFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();   // the dialog stays until the library frees it
    if (released_ || !CloseQuery())
        return;
    SetNeeded(false);
    const uint8_t slot = slot_;
    if (THostContext* host = Host())
        host->notify(kNotifyCardClosed, slot);   // the answer frees this dialog: nothing of it is touched after
}

bool TCardFrame::CloseQuery()
{
    if (busy_) {
        if (spec_.busyCloseBeeps)
            RefuseWhileBusy();
        return false;
    }
    if (!ValidateClose())
        return false;
    StoreOnClose();
    return true;
}

void TCardFrame::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape belong to the fields: the window neither closes nor
    // presses a button on them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TCardFrame::RestorePlace()
{
    if (placementFile_.isEmpty() || !QFileInfo::exists(placementFile_))
        return;
    const IniFile ini(placementFile_);
    const QStringList pos = ini.readString(QStringLiteral("Card%1").arg(slot_), QStringLiteral("NormPos")).split(u',');
    if (pos.size() == 2)
        move(pos[0].toInt(), pos[1].toInt());
}

void TCardFrame::SavePlace()
{
    if (placementFile_.isEmpty() || !QFileInfo::exists(placementFile_))
        return;
    IniFile ini(placementFile_);
    ini.writeString(QStringLiteral("Card%1").arg(slot_), QStringLiteral("NormPos"),
                    QStringLiteral("%1,%2").arg(x()).arg(y()));
}

// ---------------------------------------------------------------------------
// The status tick.

void TCardFrame::Tick()
{
    THostContext* host = Host();
    if (!host || slot_ >= kCardSlots)
        return;
    const TCardStatus status = host->withTvkData([&](TTvkData& d) { return d.CardStatusTab[slot_].CardStatus; });
    StatusTick(status);
    emit StatusShown();
}

// ---------------------------------------------------------------------------
// The edit protocol.

QString FormatValue(double value, const TFormat& format)
{
    switch (format.kind) {
    case TFormat::Integer: return QString::number(qlonglong(value));
    case TFormat::General: return formatGeneral(value, generalFormat(format.precision, format.digits));
    case TFormat::Fixed: return formatFixed(value, format.digits);
    }
    return QString();
}

void TCardFrame::LoadFields()
{
    for (const auto& [edit, field] : fields_)
        if (field.value.get)
            edit->setText(FormatValue(field.value.get(Card()), field.format));
}

void TCardFrame::StoreFields()
{
    for (const auto& [edit, field] : fields_) {
        if (!field.value.set)
            continue;
        const QString text = edit->text();
        const double v = field.integer ? double(leadingInteger(text)) : parseReal(text).value_or(field.fallback);
        field.value.set(Card(), v);
    }
}

void TCardFrame::BindField(QLineEdit* edit, const TEditField& field)
{
    fields_.append({edit, field});
    edit->installEventFilter(this);
}

void TCardFrame::BindFreeText(QLineEdit* edit, TFocus refusalFocus)
{
    freeTexts_.append({edit, refusalFocus});
    edit->installEventFilter(this);
}

bool TCardFrame::eventFilter(QObject* watched, QEvent* event)
{
    for (const auto& [notebook, beeps] : notebooks_) {
        if (watched != notebook->tabBar())
            continue;
        const auto t = event->type();
        if (busy_ && (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::Wheel)) {
            if (beeps)
                RefuseWhileBusy();
            return true;
        }
        return false;
    }
    for (const auto& [edit, field] : fields_) {
        if (watched != edit)
            continue;
        if (event->type() == QEvent::FocusIn)
            Enter(edit, field);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Return(edit, field);
                return true;
            }
            if (key == Qt::Key_Escape) {
                Escape(edit, field);
                return true;
            }
        }
        return false;
    }
    for (const auto& [edit, focus] : freeTexts_) {
        if (watched == edit && event->type() == QEvent::FocusIn && busy_ && edit != editedControl_)
            RefuseWhileBusy(focus);
    }
    return QDialog::eventFilter(watched, event);
}

void TCardFrame::Enter(QLineEdit* edit, const TEditField& field)
{
    if (busy_) {
        if (edit != editedControl_)
            RefuseWhileBusy();
        return;
    }
    busy_ = true;
    if (field.pausesStatus) {
        timerWasRunning_ = Live();
        if (statusTimer_)
            statusTimer_->stop();
    }
    Colour(edit, kWindowColour);
    savedText_ = edit->text();
    editedControl_ = edit;
    EnableOptionBoxes(false);
}

void TCardFrame::Return(QLineEdit* edit, const TEditField& field)
{
    if (!busy_)
        Enter(edit, field);
    if (!CheckCommit(edit))
        return;
    const std::optional<double> parsed = parseReal(edit->text());
    if (!parsed || *parsed < field.low || *parsed > field.high) {
        if (field.refusal == TRefusal::BeepAndFocus) {
            beep();
            edit->setFocus();
        }
        return;
    }
    const double value = field.integer ? double(leadingInteger(edit->text())) : *parsed;
    if (!field.storeAfterWrite)
        Store(field.store);
    const bool live = field.pausesStatus ? timerWasRunning_ : Live();
    if (live && field.write != TWrite::None) {
        setFocus();   // the field is disabled while the request runs
        edit->setEnabled(false);
        const QPointer<TCardFrame> self(this);
        const bool written = WriteField(field, value);
        if (!self || released_)
            return;   // freed while the request ran: nothing of it is touched
        if (!written)
            edit->setText(savedText_);
        if (!written || field.storeAfterWrite)
            Store(field.store);
        if (!written)
            beep();
        edit->setEnabled(true);
        Colour(edit, kLimeColour);
    } else {
        if (field.storeAfterWrite)
            Store(field.store);
        Colour(edit, live ? kLimeColour : kSilverColour);
    }
    if (field.pausesStatus && timerWasRunning_ && statusTimer_)
        statusTimer_->start();
    EnableOptionBoxes(true);
    busy_ = false;
    editedControl_ = nullptr;
    FocusTo(field.afterCommit);
}

void TCardFrame::Escape(QLineEdit* edit, const TEditField& field)
{
    if (!busy_ || edit != editedControl_)
        return;
    if (field.pausesStatus && timerWasRunning_ && statusTimer_)
        statusTimer_->start();
    edit->setText(savedText_);
    Colour(edit, Live() ? kLimeColour : kSilverColour);
    EnableOptionBoxes(true);
    busy_ = false;
    editedControl_ = nullptr;
    FocusTo(field.afterEscape);
}

void TCardFrame::Store(TStore store)
{
    if (store == TStore::Record)
        StoreToCard();
    else if (store == TStore::CardPage)
        StoreCardPage();
}

bool TCardFrame::WriteField(const TEditField& field, double value)
{
    THostContext* host = Host();
    if (!host)
        return false;
    switch (field.write) {
    case TWrite::None: return true;
    case TWrite::Bit: return WriteBitParam(*host, slot_, field.param, value != 0);
    case TWrite::Byte: return WriteByteParam(*host, slot_, field.param, uint8_t(value));
    case TWrite::Word: return WriteWordParam(*host, slot_, field.param, uint16_t(value));
    case TWrite::Long: return WriteLongParam(*host, slot_, field.param, int32_t(value));
    case TWrite::Real: return WriteRealParam(*host, slot_, field.param, value);
    case TWrite::AnalogOutput: return WriteAnalogOutput(*host, classOrdinal_, field.param, value);
    }
    return false;
}

void TCardFrame::Colour(QWidget* w, unsigned colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(colour));
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);   // displays stay readable
    w->setPalette(p);
}

void TCardFrame::ColourFields(unsigned colour)
{
    for (const auto& f : fields_)
        Colour(f.first, colour);
}

void TCardFrame::EnableOptionBoxes(bool enabled)
{
    for (QAbstractButton* box : optionBoxes_)
        box->setEnabled(enabled);
}

void TCardFrame::RefuseWhileBusy(TFocus fallback)
{
    beep();
    if (editedControl_ && editedControl_->isEnabled())
        editedControl_->setFocus();
    else
        FocusTo(fallback);
}

void TCardFrame::FocusTo(TFocus where)
{
    switch (where) {
    case TFocus::Unchanged: return;
    case TFocus::FirstName:
        if (QWidget* w = FirstNameField()) {
            w->setFocus();
            return;
        }
        break;
    case TFocus::Notebook:
        if (QTabWidget* n = Notebook()) {
            n->setFocus();
            return;
        }
        break;
    case TFocus::Form: break;
    }
    setFocus();
}

void TCardFrame::GuardPages(QTabWidget* notebook, bool beeps)
{
    notebooks_.append({notebook, beeps});
    notebook->tabBar()->installEventFilter(this);
}

void TCardFrame::SetCheckedQuietly(QAbstractButton* box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void TCardFrame::BindPrintHelp(QPushButton* print, QPushButton* help)
{
    if (print)
        connect(print, &QPushButton::clicked, this, [this] {
            if (busy_)
                RefuseWhileBusy();
            else
                PrintCard();
        });
    if (help)
        connect(help, &QPushButton::clicked, this, [this] {
            if (busy_)
                RefuseWhileBusy();
            else
                showHelp(ReadString(kHelpFileText) + QStringLiteral(".hlp"), kHelpContext);
        });
}

// ---------------------------------------------------------------------------
// Printing: the frame around the dialog's lines.

QString TCardFrame::PrintCaption()
{
    if (isVisible())
        return windowTitle();
    // Never shown: translated and loaded first; the caption always carries the name.
    SetLanguageTree(this);
    LoadFromCard();
    QString form = spec_.formTag ? ReadString(uint16_t(spec_.formTag)) : QString();
    if (form.isEmpty())
        form = QString::fromUtf8(spec_.designCaption);
    setWindowTitle(form + QStringLiteral(" - ") + Card().Name);
    return windowTitle();
}

void TCardFrame::PrintCard()
{
    if (!CanPrint())
        return;
    const QString caption = PrintCaption();
    const QList<TPrintLine> lines = PrintLines();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    if (!printFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile());
    }
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Quillane"));
    QPainter painter;
    if (painter.begin(&printer)) {
        const double w = printer.width(), h = printer.height();
        auto text = [&](double x, double y, const QString& s) {
            painter.drawText(QPointF(x, y + QFontMetricsF(painter.font(), &printer).ascent()), s);
        };
        QFont font(QStringLiteral("TIMES NEW ROMAN"));
        font.setPointSize(12);
        font.setBold(true);
        font.setUnderline(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double titleWidth = QFontMetricsF(font, &printer).horizontalAdvance(caption);
        text(roundEven((w - titleWidth) * 0.5), roundEven(h * 0.1), caption);
        font.setPointSize(10);
        for (const TPrintLine& line : lines) {
            font.setBold(line.boldUnderline);
            font.setUnderline(line.boldUnderline);
            painter.setFont(font);
            text(roundEven(w * line.x), roundEven(h * line.y), line.text);
        }
        font.setBold(false);
        font.setUnderline(false);
        painter.setFont(font);
        text(roundEven(w * 0.9), roundEven(h * 0.95), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        const THostContext* host = Host();
        text(roundEven(w * 0.05), roundEven(h * 0.95), host ? QFileInfo(host->ProjectFile).fileName() : QString());
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}

} // namespace cards
