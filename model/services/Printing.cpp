/*
 * Sets up the printer and runs print jobs that can nest. currentJob() points to the innermost live
 * PrintJob, and outer_ links lead from there to the root, which alone owns the QPainter; inner
 * jobs borrow it. A root opens the printer at construction, or, when deferred, as soon as a part
 * joins it. Jobs must end in the reverse order of their creation, since each destructor makes its
 * outer job current again.
 */
#include "model/services/Printing.h"
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "platform/MessageService.h"
#include <QDialogButtonBox>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

enum : uint16_t {
    kTextPrinterSetup = 7,
    kTextOk = 122,
    kTextPrintFailed = 470,
    kTextNoPrinter = 471,
    kTextPrinterGone = 472,
    kTextFileUnwritable = 473,
    kTextPrinterRefused = 474,
};

// A text of the program's language file; the English wording when the file
// has none (a library run without the program).
QString Text(uint16_t number, const char* english)
{
    const QString text = ReadString(number);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

PrintJob*& currentJob()
{
    static PrintJob* job = nullptr;
    return job;
}

// What Qt says while a printer starts, kept for the message instead of the
// terminal.
QStringList& heldWarnings()
{
    static QStringList warnings;
    return warnings;
}

void holdWarning(QtMsgType, const QMessageLogContext&, const QString& message) { heldWarnings() << message; }

} // namespace

// Built at the first call; QPrinter needs the application object to exist by then.
QPrinter& ProgramPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QPrinter& PrintTarget()
{
    const QString pdf = qEnvironmentVariable(kPrintPdfVariable);
    if (pdf.isEmpty())
        return ProgramPrinter();
    // A separate printer, so the output file set here leaves the user's choice in ProgramPrinter()
    // alone. The name is set on each call and so follows the variable.
    static QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return printer;
}

bool RunPrinterSetup(QWidget* parent)
{
    QPrintDialog dialog(&ProgramPrinter(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The menu wording serves as the title without its marks: "&Printer setup..." becomes "Printer
    // setup".
    dialog.setWindowTitle(Text(kTextPrinterSetup, "Printer setup...").remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(Text(kTextOk, "OK"));
    return runModalDialog(dialog) == QDialog::Accepted;
}

QString PrinterProblem(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (file.isEmpty())
            return Text(kTextNoPrinter, "No printer and no PDF file are chosen in the printer setup.");
        // Opened to append, so that the probe never empties a file the
        // printer then fails to replace.
        QFile out(file);
        // Opening this way creates the file when it does not exist yet.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
            return Text(kTextFileUnwritable, "Cannot write the file %1: %2").arg(file, out.errorString());
        return QString();
    }
    if (!printer.isValid() || printer.printerName().isEmpty())
        return Text(kTextPrinterGone, "The printer %1 is not available.").arg(printer.printerName());
    return QString();
}

PrintJob::PrintJob(const QString& title, const QString& caption, JobStart start)
    : outer_(currentJob()), title_(title)
{
    if (outer_) {
        joinOuter(caption);
    } else {
        printer_ = &PrintTarget();
        if (start == JobStart::Now)
            open(caption);
        else
            deferred_ = true;
    }
    currentJob() = this;
}

// A part of the job that runs: on the job's next page, the painter's state
// given back when the part ends.
void PrintJob::joinOuter(const QString& caption)
{
    // A part may itself be opened inside another part, so the walk goes up to the job that owns
    // the painter.
    PrintJob* root = outer_;
    while (root->outer_)
        root = root->outer_;
    printer_ = root->printer_;
    // Cleared before open, so that a failed start is not tried, or reported, again by the next
    // part.
    if (root->deferred_) {
        root->deferred_ = false;
        root->open(caption);
    }
    if (!root->started())
        return;
    // The first part finds pageUsed_ false and takes the page the printer opened with; the second
    // and later ones ask for a new page.
    if (root->pageUsed_)
        printer_->newPage();
    root->pageUsed_ = true;
    painter_ = root->painter_;
    painter_->save();
}

void PrintJob::open(const QString& caption)
{
    kept_ = printer_->pageLayout().orientation();
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setDocName(title_);
    // The destructor gives the orientation back only for a job that began, so a failed start has
    // to do it here.
    if (!begin(caption))
        printer_->setPageOrientation(kept_);
}

bool PrintJob::begin(const QString& caption)
{
    QString problem = PrinterProblem(*printer_);
    if (problem.isEmpty()) {
        own_ = std::make_unique<QPainter>();
        heldWarnings().clear();
        // The handler is global to the process, so it is swapped for the begin call alone and put
        // back before anything else can report. Clearing the list first keeps warnings of an
        // earlier job out of this message.
        const QtMessageHandler previous = qInstallMessageHandler(holdWarning);
        const bool begun = own_->begin(printer_);
        qInstallMessageHandler(previous);
        if (begun) {
            painter_ = own_.get();
            return true;
        }
        // Without own_ the destructor treats the job as never begun: it ends nothing and sends no
        // notice.
        own_.reset();
        problem = heldWarnings().join(QLatin1Char('\n'));
        if (problem.isEmpty())
            problem = Text(kTextPrinterRefused, "The printer refused the job.");
    }
    showMessage(Text(kTextPrintFailed, "Printing failed") + QLatin1Char('\n') + problem, caption,
                MessageStyle::Ok | MessageStyle::IconError);
    return false;
}

namespace {
std::function<void(const QString&, int)>& printedToFileNotice()
{
    static std::function<void(const QString&, int)> notice;
    return notice;
}

// The pages of a PDF file the printer wrote: its page objects.
int PdfPages(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return 0;
    // The lookahead keeps the page tree out of the count: "/Type /Page" matches, "/Type /Pages"
    // does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf.readAll()).count(page));
}
} // namespace

void SetPrintedToFileNotice(std::function<void(const QString& file, int pages)> notice)
{
    printedToFileNotice() = std::move(notice);
}

PrintJob::~PrintJob()
{
    currentJob() = outer_;
    if (outer_) {
        // Matches the save in joinOuter; a part that could not start has no painter and nothing to
        // restore.
        if (painter_)
            painter_->restore();
        return;
    }
    if (own_) {
        // Ending the painter finishes the file, so this must come before PdfPages reads it.
        own_->end();
        printer_->setPageOrientation(kept_);
        const QString file = printer_->outputFileName();
        if (!file.isEmpty() && printedToFileNotice())
            printedToFileNotice()(file, PdfPages(file));
    }
}
