#pragma once
// The project information window: what the last compilation of the open
// project produced (the program's name, date, time and required system
// version from its image, the memory its variables take from the compiler's
// map files, the number of tasks and the size of the flash pages) and, on
// its last page, the version of each of the program's own files. It only
// reads files and lists; it changes nothing.
#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QStackedWidget;
class TTaskList;
class TVarList;

// Data segment top, bytes per task, saved-table and flash capacities.
inline constexpr int kDataSegmentTop = 65277;
inline constexpr int kBytesPerTask = 11;
inline constexpr int kSavedCapacity = 20000;
inline constexpr int kFlashCapacity = 524288;

// The program identity held in the image's header ("?" where unknown). An
// image that is not the project's program (upToDate false: the project
// changed since, or it was built from changes not saved) has no date, time
// or version of the project's program to show.
struct TImageIdentity {
    QString Name, Date, Time, Version;
};
TImageIdentity ReadImageIdentity(const QString& projectFile, bool upToDate = true);

// The offset of a map line: the four hexadecimal digits after its first
// colon (any other character counts as 0).
int MapLineOffset(const QString& line);
// Lowers lowest to the last variable of the map's "Variable Mapping" block.
void ReadMapVariables(const QString& mapFile, int& lowest);
// The heap end of a task's map, when it lies below limit; else 0.
int ReadHeapEnd(const QString& mapFile, int limit);
// "1 005" for 1005 bytes, "999" for 999.
QString FlashSizeText(qint64 bytes);

// The figures of the window's memory and task pages.
struct TInfoFigures {
    int Tasks = 0;
    int Globals = 0;   // 65277 - G
    int Locals = 0;   // L0 - L
    int Temporaries = 0;   // T
    int Used = 0;   // U
    int Capacity = 0;   // C
    int Saved = 0;   // S, at most 20000 for the pie
    qint64 Flash = 0;   // F
};
TInfoFigures ComputeInfoFigures(const QString& projectFile, TVarList& vars, TTaskList& tasks);

// The version a deliverable carries in its version note (major, minor,
// release, build); none for a file without one.
std::optional<std::array<uint32_t, 4>> ReadFileVersion(const QString& path);

// A pie of a percentage, blue on fuchsia.
class TSimplePie : public QWidget {
    Q_OBJECT
public:
    TSimplePie(const char* name, QWidget* parent);
    void SetPercent(int percent);
    int Percent() const { return percent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    // upToDate: the image is the project's program (ProgramUpToDate).
    TInfoForm(const QString& projectFile, TVarList& vars, TTaskList& tasks, QWidget* parent = nullptr,
              bool upToDate = true);

    QStackedWidget* Notebook() const { return notebook_; }
    void ShowPage(int page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPanel();
    QWidget* BuildProjectPage();
    QWidget* BuildVariablesPage();
    QWidget* BuildTasksPage();
    QWidget* BuildVersionsPage();
    QLabel* NewLabel(const char* name, QWidget* parent);
    void FormShow();
    void InfoNotebookPageChanged(int page);
    void FillVersions();

    QString projectFile_;
    bool upToDate_ = true;
    TVarList& vars_;
    TTaskList& tasks_;
    QStackedWidget* notebook_ = nullptr;
    QListWidget* versions_ = nullptr;
};
