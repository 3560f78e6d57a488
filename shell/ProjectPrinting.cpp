/*
 * Prints a project's configuration, constants, variables and tasks, and runs the dialog that asks
 * how much of it to print. PrintProject opens the dialog; its OK button leads through BitBtnClick
 * and WMUser either to PrintPage, for the current tab, or to PrintAll, which runs PrintLists and
 * then has the card library and the task list print their own parts. Both list routines draw
 * through a TListPrinter, where a section has to be begun before its rows because that sets the
 * page, the title and the row counter. Positions are fractions of the page's width and height, so
 * the layout follows the paper size.
 */
#include "shell/ProjectPrinting.h"
#include "model/codec/Real48.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstring>

namespace {

// Numbers of the language texts. Two are bases to which a stored value is added: a parity of 2
// reads text 315, the last before kTextBauds, and a task's activation is added to 323.
enum : uint16_t {
    kTextOk = 122,
    kTextCancel = 78,
    kTextArrayOf = 301,
    kTextSavedAt = 302,
    kTextPrint = 304,
    kTextCurrentPage = 305,
    kTextWholeProject = 306,
    kTextPrinting = 307,
    kTextSpeed = 309,
    kTextData = 310,
    kTextParity = 311,
    kTextStop = 312,
    kTextParityNames = 313,
    kTextBauds = 316,
    kTextBits = 317,
    kTextCustom = 318,
    kTextLists = 319,
    kTextSetup = 320,
    kTextTasks = 321,
    kTextActivation = 323,
};
// The last row, number 30, lies at 0.2 + 0.02 * 30 = 0.8 of the height, clear of the footer at
// 0.95.
constexpr int kRowsPerPage = 31;
constexpr int kPrintingHeight = 130;
// Places in the card list just after the ten slots A to J; the first is read through Comm1, the
// second through Comm2.
constexpr uint8_t kSerialSlots[] = {10, 11};

const char* const kModelNames[] = {"       ", "KXA", "KXB", "KXC", "KXD", "KXE", "KXF", "KXG",
                                   "KXH",     "KXJ", "KXK", "KXL", "KXM", "KXN", "KXP", "KXQ"};
const char* const kTypeNames[] = {"Bit", "Byte", "Integer", "Long", "Real", "String", "Cam"};
// The cards store positions in these three tables, not the values themselves: a speed of 6 prints
// 9600.
const int kSpeeds[] = {150, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200};
const int kDataBits[] = {4, 5, 6, 7, 8};
const int kStopBits[] = {1, 2};

QString ModelName(TModel model)
{
    // Model values from 12 up lie two above their row in the table: 12 reads row 10 (KXK) and 17
    // the last row, 15. Values beyond that, or negative, give an empty name.
    int m = int(model);
    if (m >= 12)
        m -= 2;
    return m >= 0 && m < int(std::size(kModelNames)) ? QLatin1String(kModelNames[m]) : QString();
}

QString TypeName(uint8_t type) { return type < std::size(kTypeNames) ? QLatin1String(kTypeNames[type]) : QString(); }

// An index past the end of the table prints as nothing, so a bad setting leaves a gap in the row
// instead of reading outside the table.
template <typename T, size_t N>
QString Entry(const T (&table)[N], uint8_t index)
{
    return index < N ? QString::number(table[index]) : QString();
}

// A list printout: one job (or a part of the project's job), drawn in
// sections whose rows go 31 to a page. Nothing is drawn when the job could
// not start.
class TListPrinter {
public:
    TListPrinter(const QString& projectFile, const QString& caption)
        : job_(QStringLiteral("Quillane"), caption), printer_(job_.printer()), painter_(job_.painter()),
          name_(QFileInfo(projectFile).fileName())
    {
        // Without a started job the page size stays 0; callers must test started() before they
        // draw.
        if (!job_.started())
            return;
        w_ = printer_.width();
        h_ = printer_.height();
    }
    bool started() const { return job_.started(); }

    // A section: on a new page unless it is the job's first, its title, the
    // footer.
    void BeginSection(const QString& title)
    {
        // The first section uses the page the job already stands on. pages_ counts sections only,
        // since the page breaks made in Row leave it alone.
        if (pages_ > 0)
            printer_.newPage();
        ++pages_;
        row_ = 0;
        // The title's font must be set before its width is measured, or the centring would be
        // computed for another font.
        Font(12, true);
        const int width = painter_.fontMetrics().horizontalAdvance(title);
        Text((w_ - width) / 2, 0.1, title);
        // Footer draws in whatever font is current, so the normal one is put back first.
        Font(10, false);
        Footer();
    }

    // The next row of the list: the first cell bold underlined, the others
    // normal, each at its fraction of the width.
    void Row(const QList<std::pair<double, QString>>& cells)
    {
        // The break comes before the row that no longer fits, so a list of exactly 31 rows leaves
        // no empty page behind. The new page gets a footer but no title, and its rows start again
        // at 0.2.
        if (row_ == kRowsPerPage) {
            printer_.newPage();
            Footer();
            row_ = 0;
        }
        Cells(0.2 + 0.02 * row_, cells);
        ++row_;
    }

    // A row at a fixed height (fraction of the page's height).
    void Cells(double y, const QList<std::pair<double, QString>>& cells)
    {
        for (int i = 0; i < cells.size(); ++i) {
            Font(10, i == 0);
            Text(qRound(cells[i].first * w_), y, cells[i].second);
        }
        // Leaves the normal font for the next Footer, which Row may call before any other text.
        Font(10, false);
    }

private:
    void Font(int size, bool heading)
    {
        QFont font(QStringLiteral("TIMES NEW ROMAN"), size);
        font.setBold(heading);
        font.setUnderline(heading);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
    }
    // A text whose top lies at y (fraction of the height).
    void Text(int x, double y, const QString& text)
    {
        // drawText takes the baseline, so the font's ascent is added to make y the top of the
        // text.
        painter_.drawText(x, qRound(y * h_) + painter_.fontMetrics().ascent(), text);
    }
    void Footer()
    {
        Text(qRound(0.9 * w_), 0.95, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        Text(qRound(0.05 * w_), 0.95, name_);
    }

    // Must stay declared before printer_ and painter_: members are initialised in this order, and
    // both references are taken from the job.
    PrintJob job_;
    QPrinter& printer_;
    QPainter& painter_;
    QString name_;
    int w_ = 0, h_ = 0;
    int row_ = 0;
    int pages_ = 0;
};

// Draws the ten slots at fixed heights from 0.2 to 0.56 through Cells, so the row counter is not
// used. Slots without a card get their line too.
void ConfigurationSection(TListPrinter& out, const TPrintSource& s, const QString& title)
{
    out.BeginSection(title);
    for (int slot = 0; slot < 10; ++slot) {
        const TCard& card = s.Cards->List[slot];
        out.Cells(0.2 + 0.04 * slot,
                  {{0.1, QStringLiteral("Slot ") + QChar(u'A' + slot)},
                   {0.3, ModelName(card.Model)},
                   {0.4, card.Name},
                   {0.5, card.Info}});
    }
}

// Continues the page that ConfigurationSection has begun, below its last slot: the ports stand at
// 0.6 and 0.64 and the PC's own port at 0.68. It begins no section itself, so it must be called
// straight after that one.
void SerialRows(TListPrinter& out, const TPrintSource& s)
{
    for (int i = 0; i < 2; ++i) {
        const TCard& card = s.Cards->List[kSerialSlots[i]];
        const uint8_t speed = i == 0 ? card.Comm1.Speed : card.Comm2.Speed;
        const uint8_t data = i == 0 ? card.Comm1.Data : card.Comm2.Data;
        const uint8_t parity = i == 0 ? card.Comm1.Parity : card.Comm2.Parity;
        const uint8_t stop = i == 0 ? card.Comm1.Stop : card.Comm2.Stop;
        const QString colon = QStringLiteral(" : ");
        out.Cells(
            0.6 + 0.04 * i,
            {{0.1, QStringLiteral("SERIAL %1").arg(i + 1)},
             {0.3, ReadString(kTextSpeed) + colon + Entry(kSpeeds, speed) + QLatin1Char(' ') + ReadString(kTextBauds)},
             {0.5, ReadString(kTextData) + colon + Entry(kDataBits, data) + QLatin1Char(' ') + ReadString(kTextBits)},
             {0.65, ReadString(kTextParity) + colon + ReadString(uint16_t(kTextParityNames + parity))},
             {0.8, ReadString(kTextStop) + colon + Entry(kStopBits, stop) + QLatin1Char(' ') + ReadString(kTextBits)}});
    }
    out.Cells(0.68, {{0.1, QStringLiteral("PC")}, {0.3, QStringLiteral("COM%1").arg(s.Port)}});
}

void ConstantsSection(TListPrinter& out, const TPrintSource& s, const QString& title)
{
    out.BeginSection(title);
    for (const TConst* c : AllItems(*s.Consts))
        out.Row({{0.1, c->Name},
                 {0.3, TypeName(c->Size) + QStringLiteral(" = ") + PrintedValue(c->Size, c->Len, c->Data)}});
}

// A single variable shows its type, and its value too if it is saved; an array shows its element
// count and type but no values. With a count of 10 and type Integer, the text ends in "10
// Integers". Saved variables of both kinds get a third cell with their address.
void VariablesSection(TListPrinter& out, const TPrintSource& s, const QString& title)
{
    out.BeginSection(title);
    for (const TVar* v : AllItems(*s.Vars)) {
        QString kind;
        if (v->Count() == 1) {
            kind = TypeName(v->Size);
            if (v->Saved)
                kind += QStringLiteral(" = ") + PrintedValue(v->Size, v->Len, v->Data);
        } else {
            kind = ReadString(kTextArrayOf) + QString::number(v->Count()) + QLatin1Char(' ') + TypeName(v->Size) +
                QLatin1Char('s');
        }
        QList<std::pair<double, QString>> cells{{0.1, v->Name}, {0.3, kind}};
        if (v->Saved)
            cells.append({0.5, ReadString(kTextSavedAt) + QString::number(v->Adress)});
        out.Row(cells);
    }
}

void TasksSection(TListPrinter& out, const TPrintSource& s, const QString& title)
{
    out.BeginSection(title);
    for (int i = 0; i < s.Tasks->Count(); ++i) {
        const TTask* t = s.Tasks->At(i);
        out.Row({{0.1, t->Name}, {0.3, ReadString(uint16_t(kTextActivation + int(t->Activation)))}, {0.5, t->Info}});
    }
}

// A tab without a caption gives an empty title.
QString Caption(const TPrintSource& s, int tab) { return s.TabCaptions.value(tab); }

}   // namespace

// Turns stored bytes, lowest first, into text. Integer prints unsigned and Long signed: the bytes
// 34 12 (hex) give 4660, and four bytes FF give -1 as a Long. The length matters only for strings,
// and a type without a case gives an empty text.
QString PrintedValue(uint8_t type, int length, const QByteArray& data)
{
    // Data shorter than its type reads as if filled up with zeros, so nothing is read past its
    // end.
    const auto byteAt = [&data](int i) { return i < data.size() ? uint8_t(data[i]) : uint8_t(0); };
    switch (type) {
    case VarBit:
    case VarByte: return QString::number(byteAt(0));
    case VarInteger: return QString::number(uint16_t(byteAt(0) | byteAt(1) << 8));
    case VarLong:
        // Each byte is widened to unsigned before the shift, so a top byte of 128 or more does not
        // overflow a signed int; the final cast then brings the sign back.
        return QString::number(int32_t(uint32_t(byteAt(0)) | uint32_t(byteAt(1)) << 8 | uint32_t(byteAt(2)) << 16 |
                                       uint32_t(byteAt(3)) << 24));
    case VarReal: {
        uint8_t bytes[6];
        for (int i = 0; i < 6; ++i)
            bytes[i] = byteAt(i);
        return formatGeneral(decodeReal48(bytes), 7);
    }
    // The text ends at the given length or at the first zero byte, whichever comes first: with
    // length 5, the bytes A, B, 0, C, D print as AB.
    case VarString: {
        const QByteArray chars = data.left(length);
        const qsizetype zero = chars.indexOf('\0');
        return decode1252(zero >= 0 ? chars.left(zero) : chars);
    }
    default: return QString();
    }
}

// Prints the one tab given by PageIndex. The serial ports appear only here, under the
// configuration; a list without entries gets no section.
void PrintPage(const TPrintSource& s)
{
    TListPrinter out(s.ProjectFile, ReadString(kTextPrint));
    if (!out.started())
        return;
    const QString title = Caption(s, s.PageIndex);
    switch (s.PageIndex) {
    case 0:
        ConfigurationSection(out, s, title);
        SerialRows(out, s);
        break;
    case 1:
        if (s.Consts->Count() > 0)
            ConstantsSection(out, s, title);
        break;
    case 2:
        if (s.Vars->Count() > 0)
            VariablesSection(out, s, title);
        break;
    case 3:
        if (s.Tasks->Count() > 0)
            TasksSection(out, s, title);
        break;
    default: break;
    }
}

// Prints the four sections in the order of the tabs through one printer object, so each after the
// first starts on a new page. Empty lists are left out, while the configuration is always drawn.
void PrintLists(const TPrintSource& s)
{
    TListPrinter out(s.ProjectFile, ReadString(kTextPrint));
    if (!out.started())
        return;
    ConfigurationSection(out, s, Caption(s, 0));
    if (s.Consts->Count() > 0)
        ConstantsSection(out, s, Caption(s, 1));
    if (s.Vars->Count() > 0)
        VariablesSection(out, s, Caption(s, 2));
    if (s.Tasks->Count() > 0)
        TasksSection(out, s, Caption(s, 3));
}

// ---------------------------------------------------------------- the dialog

TPrintDialog::TPrintDialog(const TPrintSource& source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), source_(source)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setTag(this, kTextPrint);
    setWindowTitle(QStringLiteral("Impression"));
    // Returns the widget so that a call can be chained, as with the hidden printing label below.
    const auto tagged = [](QWidget* w, const char* name, int tag) {
        w->setObjectName(QLatin1String(name));
        setTag(w, tag);
        return w;
    };
    PrintLabel = new QLabel(QStringLiteral("Impression en cours ..."), this);
    tagged(PrintLabel, "PrintLabel", kTextPrinting)->hide();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32));
    Image1->hide();
    BitBtn = new QPushButton(QStringLiteral("OK"), this);
    tagged(BitBtn, "BitBtn", kTextOk);
    PageButton = new QRadioButton(QStringLiteral("Page courante"), this);
    tagged(PageButton, "PageButton", kTextCurrentPage);
    PageButton->setChecked(true);
    ProjectButton = new QRadioButton(QStringLiteral("Tout de projet"), this);
    tagged(ProjectButton, "ProjectButton", kTextWholeProject);
    BitBtn1 = new QPushButton(QStringLiteral("Annuler"), this);
    tagged(BitBtn1, "BitBtn1", kTextCancel);
    CustomButton = new QRadioButton(QStringLiteral("Personnalisée"), this);
    tagged(CustomButton, "CustomButton", kTextCustom);
    ListCheckBox = new QCheckBox(QStringLiteral("Listes"), this);
    SetupCheckBox = new QCheckBox(QStringLiteral("Configuration"), this);
    TaskCheckBox = new QCheckBox(QStringLiteral("Tâches"), this);
    tagged(ListCheckBox, "ListCheckBox", kTextLists);
    tagged(SetupCheckBox, "SetupCheckBox", kTextSetup);
    tagged(TaskCheckBox, "TaskCheckBox", kTextTasks);
    // The boxes start disabled to match the page button chosen above; CustomButtonClick enables
    // them.
    for (QCheckBox* box : {ListCheckBox, SetupCheckBox, TaskCheckBox}) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    connect(CloseTimer, &QTimer::timeout, this, &TPrintDialog::CloseTimerTimer);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PrintLabel, 0, 0, 1, 2);
    grid->addWidget(Image1, 1, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(PageButton, 2, 0);
    grid->addWidget(ProjectButton, 3, 0);
    grid->addWidget(CustomButton, 4, 0);
    grid->addWidget(ListCheckBox, 5, 0);
    grid->addWidget(SetupCheckBox, 6, 0);
    grid->addWidget(TaskCheckBox, 7, 0);
    grid->addWidget(BitBtn, 2, 1);
    grid->addWidget(BitBtn1, 3, 1);
    // All three buttons share the handler, so leaving the custom choice disables the boxes again.
    for (QRadioButton* radio : {PageButton, ProjectButton, CustomButton})
        connect(radio, &QRadioButton::clicked, this, &TPrintDialog::CustomButtonClick);
    connect(BitBtn, &QPushButton::clicked, this, &TPrintDialog::BitBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrintDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs at every showing, so the texts follow the language in force at that moment. A new control
// with a tag has to be added to this list as well.
void TPrintDialog::FormShow()
{
    for (QObject* control :
         std::initializer_list<QObject*>{PrintLabel, BitBtn, BitBtn1, PageButton, ProjectButton, CustomButton,
                                         ListCheckBox, SetupCheckBox, TaskCheckBox, this})
        SetLanguage(control);
}

void TPrintDialog::CustomButtonClick()
{
    for (QCheckBox* box : {ListCheckBox, SetupCheckBox, TaskCheckBox})
        box->setEnabled(CustomButton->isChecked());
}

void TPrintDialog::BitBtnClick()
{
    All = ProjectButton->isChecked();
    Custom = CustomButton->isChecked();
    // PrintAll looks only at the boxes. They may still be unticked from an earlier custom choice,
    // so printing the whole project ticks them all first.
    if (All)
        for (QCheckBox* box : {ListCheckBox, SetupCheckBox, TaskCheckBox})
            box->setChecked(true);
    PrintLabel->show();
    Image1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{PageButton, ProjectButton, CustomButton, ListCheckBox,
                                                      SetupCheckBox, TaskCheckBox, BitBtn, BitBtn1})
        w->hide();
    setFixedHeight(kPrintingHeight);
    // Lets the window redraw with the printing message before the print call keeps the program
    // busy.
    QApplication::processEvents();
    WMUser();
    // No interval is set, so the timer fires as soon as the event loop runs again, and the dialog
    // closes after this handler has returned.
    CloseTimer->start();
}

void TPrintDialog::WMUser()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    // All and Custom take the same path, as BitBtnClick has already set the boxes; only the
    // current page choice goes to PrintPage.
    if (All || Custom)
        PrintAll();
    else
        PrintPage(source_);
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
}

// One job: the card library's and the task editor's printouts go on in it.
void TPrintDialog::PrintAll()
{
    // Has to exist before the first part is printed and last until the final one, so it is held to
    // the end of the function.
    const PrintJob job(QStringLiteral("Quillane"), windowTitle(), JobStart::AtFirstPart);
    if (ListCheckBox->isChecked())
        PrintLists(source_);
    // Covers slots A to J only; the serial entries at 10 and 11 are not handed to the library.
    if (SetupCheckBox->isChecked())
        for (uint8_t slot = 0; slot < 10; ++slot) {
            if (source_.Cards->List[slot].Model == TModel::None)
                continue;
            // The library's print function may be unset, in which case the slot is passed over.
            if (const auto print = Libraries().Setup.Print)
                print(slot);
            QApplication::processEvents();
        }
    // The row number is used as the task's index, so the rows must stand in the same order as the
    // task list. Without a row list no task is printed.
    if (TaskCheckBox->isChecked() && source_.TaskRows)
        for (int i = 0; i < source_.TaskRows->count(); ++i) {
            QApplication::processEvents();
            source_.Tasks->Print(i);
        }
}

// The job has been handed to the printer when the print call returns.
void TPrintDialog::CloseTimerTimer()
{
    // A QTimer repeats unless told otherwise, so it is stopped before the dialog is accepted.
    CloseTimer->stop();
    accept();
}

// The source's lists are reached through pointers, so they must stay alive while the dialog is
// open.
void PrintProject(const TPrintSource& source, QWidget* parent)
{
    TPrintDialog dialog(source, parent);
    runModalDialog(dialog);
}
