#pragma once
// The program's one printer and the one way to print on it. The printer
// set-up (RunPrinterSetup) chooses the printer among the system's printers
// and a PDF file, with its paper and orientation; the choice is kept for the
// rest of the session and every printout of the program and its libraries
// prints on it. When QUILDER_PRINT_PDF names a file, every printout goes to
// that PDF file instead (tests, and printing without a printer).
//
// A printout opens a PrintJob: the job starts the printer in portrait and
// gives the orientation back when it ends. A job that cannot start shows one
// message with the reason (no printer and no file chosen, a printer that is
// gone, a file that cannot be written) and draws nothing; Qt writes nothing
// to the terminal. A job opened while another one runs (the project printout
// gathering the lists, the card set-ups and the task texts) goes on in that
// job on a new page, so the whole project is one job; a gathering job starts
// the printer with its first part, so a job without parts prints nothing, and
// one that cannot start says so once.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// The environment variable that sends every printout to a PDF file.
inline constexpr char kPrintPdfVariable[] = "QUILDER_PRINT_PDF";

// The printer chosen in the printer set-up (at first the system's default
// printer, or none).
QPrinter& ProgramPrinter();

// Where the next printout goes: the PDF file the environment names, else the
// program's printer.
QPrinter& PrintTarget();

// The printer set-up over the program's printer: the system's printers and a
// PDF file, paper and orientation. True when the user accepted it.
bool RunPrinterSetup(QWidget* parent);

// Why a job on this printer cannot start; empty when it can be tried.
QString PrinterProblem(const QPrinter& printer);

// Told of every job that printed to a file, with the file and its pages once
// the file is whole: the main window names them in its status bar, so that a
// printout to a file is never silent (and the next one, which replaces the
// file, no surprise).
void SetPrintedToFileNotice(std::function<void(const QString& file, int pages)> notice);

// When a job starts the printer: at once, or with its first part.
enum class JobStart { Now, AtFirstPart };

class PrintJob {
public:
    // Starts a job titled title on PrintTarget() (or goes on in the job that
    // runs); caption is the caption of the message shown when it cannot start.
    PrintJob(const QString& title, const QString& caption, JobStart start = JobStart::Now);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool started() const { return painter_ != nullptr; }
    QPrinter& printer() const { return *printer_; }
    QPainter& painter() const { return *painter_; }

private:
    void open(const QString& caption);
    bool begin(const QString& caption);
    void joinOuter(const QString& caption);

    PrintJob* outer_;
    QPrinter* printer_ = nullptr;
    QString title_;
    bool deferred_ = false;   // a gathering job waiting for its first part
    QPainter* painter_ = nullptr;
    std::unique_ptr<QPainter> own_;
    QPageLayout::Orientation kept_ = QPageLayout::Portrait;
    bool pageUsed_ = false;   // a part of the job has drawn on the current page
};
