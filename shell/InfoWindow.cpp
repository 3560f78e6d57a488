/*
 * Shows a project's identity, memory use and flash size, and the versions of the installed program
 * and its libraries, in a four-page dialog. Each show runs FormShow, which reads the image header
 * and the map files again and fills the first three pages; the versions page is filled when it is
 * selected. The memory figures come from one offset that moves downwards, so the project's map has
 * to be read before those of the tasks. Labels and pies are found by object name, which ties the
 * page builders to FormShow.
 */
#include "shell/InfoWindow.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include "model/project/ImageHeader.h"
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <elf.h>

namespace {

// Language texts of the window.
enum : uint16_t {
    kTextProject = 377,
    kTextVariables = 378,
    kTextTasks = 379,
    kTextName = 380,
    kTextDate = 381,
    kTextTime = 382,
    kTextVersion = 383,
    kTextNotSaved = 384,
    kTextSaved = 385,
    kTextTemporaries = 386,
    kTextLocals = 387,
    kTextTaskCount = 388,
    kTextFlash = 389,
    kTextBytes = 390,
    kTextInformation = 391,
    kTextTotal = 401,
};

QString Colon(uint16_t text) { return ReadString(text) + QStringLiteral(" : "); }

// Reads the map's lines, decoded.
QStringList MapLines(const QString& mapFile)
{
    // A map that cannot be opened gives no lines, which the callers below treat like a map without
    // the heading they look for.
    QFile file(resolvePath(mapFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = decode1252(file.readAll()).split(QStringLiteral("\n"));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the end of the last line is not one more line
    return lines;
}

// A file that cannot be opened counts as 0 bytes, so the flash total can add up pages that do not
// exist.
qint64 FileSize(const QString& path)
{
    QFile file(resolvePath(path));
    return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}

// The deliverables whose versions page 3 lists, after the program itself.
constexpr const char* kLibraryFiles[] = {"KRDCFG", "KRDCOM", "KRDCOP", "KRDDAT", "KRDDIA",
                                         "KRDLAD", "KRDSCO", "KRDTAS", "KRDTER"};

// The version note: owner "Quilder", type 1, four 32-bit numbers.
constexpr char kNoteOwner[] = "Quilder";
constexpr uint32_t kNoteType = 1;

// Copies with memcpy because a file offset need not be aligned for T. When the value would run
// past the end, the result is false and the target keeps what it had.
template <typename T>
bool ReadAt(const QByteArray& bytes, qint64 at, T& value)
{
    if (at < 0 || at + qint64(sizeof(T)) > bytes.size())
        return false;
    std::memcpy(&value, bytes.constData() + at, sizeof(T));
    return true;
}

// Walks the notes of one section. Each is a 12-byte header, then the name and the descriptor, both
// padded to 4 bytes; the version note takes 12 + 8 + 16 = 36 bytes.
std::optional<std::array<uint32_t, 4>> VersionInNotes(const QByteArray& bytes, qint64 at, qint64 size)
{
    const qint64 end = at + size;
    while (at + 12 <= end) {
        Elf64_Nhdr header;
        if (!ReadAt(bytes, at, header))
            return std::nullopt;
        const qint64 name = at + 12;
        // Rounds up to a multiple of 4: a name of 5 bytes takes 8, one of 8 stays 8. The sizes in
        // the header leave this padding out.
        const qint64 desc = name + ((header.n_namesz + 3) & ~3u);
        const qint64 next = desc + ((header.n_descsz + 3) & ~3u);
        // A note that claims to reach past its section ends the search, since no later note can be
        // located from it.
        if (next > end)
            return std::nullopt;
        // sizeof counts the closing zero of the owner's name, so the note must give a name size of
        // 8, and the comparison covers that zero too.
        if (header.n_type == kNoteType && header.n_namesz == sizeof(kNoteOwner) && header.n_descsz == 16 &&
            std::memcmp(bytes.constData() + name, kNoteOwner, sizeof(kNoteOwner)) == 0) {
            std::array<uint32_t, 4> version{};
            std::memcpy(version.data(), bytes.constData() + desc, 16);
            return version;
        }
        at = next;
    }
    return std::nullopt;
}

}   // namespace

// Starts from the project's file name and question marks, then replaces what the image header can
// supply. Without a readable image the starting values are the result.
TImageIdentity ReadImageIdentity(const QString& projectFile, bool upToDate)
{
    TImageIdentity id{QFileInfo(projectFile).fileName(), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    if (const auto header = ReadImageHeader(projectFile)) {
        id.Name = header->Name;
        // The name is kept even from an outdated image, but its date, time and version would
        // describe an older compile, so they stay unknown.
        if (!upToDate)
            return id;
        // A field the header does not hold stays unknown, as for a project
        // never compiled.
        if (!header->Date.isEmpty())
            id.Date = header->Date;
        if (const QString time = header->ShownTime(); !time.isEmpty())
            id.Time = time;
        id.Version = header->Version.value_or(id.Version);
    }
    return id;
}

// Reads the four hexadecimal digits after the first colon: ":FF9C" gives 65436. A missing or other
// character counts as 0 in its place, so ":12" gives 1200h, 4608. Callers check for the colon
// first; without one, the line's first four characters would be read.
int MapLineOffset(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    int offset = 0;
    for (int i = 1; i <= 4; ++i) {
        const QChar c = colon + i < line.size() ? line[colon + i] : QChar();
        const int digit = c.isDigit() && c.unicode() < 128                  ? c.unicode() - '0'
            : QStringLiteral("ABCDEF").contains(c.toUpper()) && !c.isNull() ? c.toUpper().unicode() - 'A' + 10
                                                                            : 0;
        offset = offset * 16 + digit;
    }
    return offset;
}

// Only the last line of the block under the heading is used, so the map must list its lowest
// variable last. The caller's value can only go down; it stays as it is when the file, the heading
// or the block is missing.
void ReadMapVariables(const QString& mapFile, int& lowest)
{
    const QStringList lines = MapLines(mapFile);
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QLatin1String("Variable Mapping")))
        ++i;
    i += 2;   // the heading and the line after it
    QString last;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i)
        last = lines[i];
    if (last.contains(QLatin1Char(':')) && MapLineOffset(last) < lowest)
        lowest = MapLineOffset(last);
}

// The result is 0 when the map or its heading is missing, or when the heap end is not below the
// limit the caller passes.
int ReadHeapEnd(const QString& mapFile, int limit)
{
    const QStringList lines = MapLines(mapFile);
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QLatin1String("Heap end")))
        ++i;
    i += 2;   // the heading and the line after it
    if (i >= lines.size() || !lines[i].contains(QLatin1Char(':')))
        return 0;
    const int offset = MapLineOffset(lines[i]);
    return offset < limit ? offset : 0;
}

// The remainder is padded to three digits, or the thousands would read wrongly: 65536 gives "65
// 536" and 2005 gives "2 005".
QString FlashSizeText(qint64 bytes)
{
    if (bytes > 1000)
        return QStringLiteral("%1 %2").arg(bytes / 1000).arg(bytes % 1000, 3, 10, QLatin1Char('0'));
    return QString::number(bytes);
}

TInfoFigures ComputeInfoFigures(const QString& projectFile, TVarList& vars, TTaskList& tasks)
{
    TInfoFigures f;
    f.Tasks = tasks.Count();
    const QString name = ProjectName(projectFile);
    // Variables are counted downwards from the top of the data segment. If the project's map
    // brings g to 300 below the top, the globals take 300 bytes.
    int g = kDataSegmentTop;
    ReadMapVariables(ProjectFolderFile(projectFile, name, QStringLiteral(".MAP")), g);
    f.Globals = kDataSegmentTop - g;
    // Each task has a fixed number of bytes set aside below the globals; the locals are counted
    // from under that reserve, so it is not taken for variables.
    const int l0 = g - kBytesPerTask * f.Tasks;
    int l = l0;
    if (f.Tasks > 0) {
        // The same l goes through every task's map and ends at the lowest offset found in any of
        // them. The heap end is read after the loop because it is measured against that final
        // value.
        for (int i = 0; i < f.Tasks; ++i)
            ReadMapVariables(ProjectFolderFile(projectFile, tasks.At(i)->Name, QStringLiteral(".MAP")), l);
        f.Locals = l0 - l;
        f.Temporaries =
            ReadHeapEnd(ProjectFolderFile(projectFile, tasks.At(f.Tasks - 1)->Name, QStringLiteral(".MAP")), l);
    }
    // The tasks' reserve is left out of the capacity as it is left out of the used bytes, so the
    // two can be compared.
    f.Capacity = kDataSegmentTop - kBytesPerTask * f.Tasks;
    f.Used = f.Globals + f.Locals + f.Temporaries;
    for (const TVar* v : AllItems(vars))
        if (v->Saved)
            f.Saved += v->Count();
    // The flash contents lie in up to eight files, .B00 to .B07.
    for (int page = 0; page <= 7; ++page)
        f.Flash += FileSize(ProjectFolderFile(projectFile, name, QStringLiteral(".B0") + QString::number(page)));
    return f;
}

// Accepts only 64-bit ELF files, and returns the version from the first note section that holds
// one.
std::optional<std::array<uint32_t, 4>> ReadFileVersion(const QString& path)
{
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    Elf64_Ehdr header;
    // The section headers are copied as Elf64_Shdr below, so a table with entries of another size
    // is turned down.
    if (!ReadAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!ReadAt(bytes, qint64(header.e_shoff) + qint64(i) * header.e_shentsize, section))
            return std::nullopt;
        if (section.sh_type != SHT_NOTE)
            continue;
        if (auto version = VersionInNotes(bytes, qint64(section.sh_offset), qint64(section.sh_size)))
            return version;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- the pie

TSimplePie::TSimplePie(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    setFixedSize(60, 60);
}

void TSimplePie::SetPercent(int percent)
{
    // A percentage outside 0 to 100 would draw a wrong slice, as more than a full turn or
    // backwards.
    percent_ = std::clamp(percent, 0, 100);
    update();
}

void TSimplePie::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    painter.setBrush(QColor(255, 0, 255));
    painter.drawEllipse(area);
    painter.setBrush(QColor(0, 0, 255));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The slice
    // starts at twelve o'clock and the minus sign turns it clockwise: 25 percent gives -1440, a
    // quarter turn.
    painter.drawPie(area, 90 * 16, -percent_ * 360 * 16 / 100);
}

// ---------------------------------------------------------------- the window

TInfoForm::TInfoForm(const QString& projectFile, TVarList& vars, TTaskList& tasks, QWidget* parent, bool upToDate)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), projectFile_(projectFile), upToDate_(upToDate),
      vars_(vars), tasks_(tasks)
{
    setObjectName(QStringLiteral("InfoForm"));
    setTag(this, kTextInformation);
    setWindowTitle(QStringLiteral("Information"));
    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("InfoNotebook"));
    // The order of these calls sets the page numbers that the panel's buttons, ShowPage and
    // InfoNotebookPageChanged rely on. The notebook takes ownership of each page.
    notebook_->addWidget(BuildProjectPage());
    notebook_->addWidget(BuildVariablesPage());
    notebook_->addWidget(BuildTasksPage());
    notebook_->addWidget(BuildVersionsPage());
    connect(notebook_, &QStackedWidget::currentChanged, this, &TInfoForm::InfoNotebookPageChanged);
    BuildPanel();
}

QLabel* TInfoForm::NewLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

void TInfoForm::BuildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("InfoPanel"));
    auto* column = new QVBoxLayout(panel);
    // The rows follow the notebook's page order. A tag of 0 means the label has no language text
    // and keeps its fixed caption.
    const struct {
        const char* button;
        const char* label;
        int tag;
        const char* caption;
    } items[] = {{"InfoSpeedButtonProjet", "InfoLabelProjet", kTextProject, ""},
                 {"InfoSpeedButtonVariables", "InfoLabelVariables", kTextVariables, ""},
                 {"InfoSpeedButtonTaches", "InfoLabelTaches", kTextTasks, ""},
                 {"InfoSpeedButtonQuilder", "Label1", 0, "KRD"}};
    for (int page = 0; page < 4; ++page) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(items[page].button));
        button->setAutoRaise(true);
        button->setFixedSize(40, 40);
        connect(button, &QToolButton::clicked, this, [this, page] { ShowPage(page); });
        QLabel* label = NewLabel(items[page].label, panel);
        label->setText(QLatin1String(items[page].caption));
        if (items[page].tag)
            setTag(label, items[page].tag);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("InfoBitBtnOk"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* grid = new QGridLayout(this);
    grid->addWidget(panel, 0, 0, 2, 1);
    grid->addWidget(notebook_, 0, 1);
    grid->addWidget(ok, 1, 1, Qt::AlignRight);
}

QWidget* TInfoForm::BuildProjectPage()
{
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("InfoGroupBoxProjet"));
    setTag(box, kTextProject);
    auto* column = new QVBoxLayout(box);
    for (const char* name : {"InfoLabelName", "InfoLabelDate", "InfoLabelVersion"})
        column->addWidget(NewLabel(name, box));
    column->addStretch();
    return box;
}

QWidget* TInfoForm::BuildVariablesPage()
{
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("InfoGroupBoxVariables"));
    setTag(box, kTextVariables);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const char* name :
         {"InfoLabelSauve", "InfoLabelNonSauve", "InfoLabelLocales", "InfoLabelTempo", "InfoLabelTotal"})
        grid->addWidget(NewLabel(name, box), row++, 0, 1, 2);
    // After the five labels row is 5: the pies stand in row 5 and their percentages in row 6.
    grid->addWidget(new TSimplePie("InfoSimplePieVariablesSauve", box), row, 0);
    grid->addWidget(new TSimplePie("InfoSimplePieVariablesNonSauve", box), row, 1);
    grid->addWidget(NewLabel("InfoLabelSauvePourcent", box), row + 1, 0);
    grid->addWidget(NewLabel("InfoLabelNonSauvePourcent", box), row + 1, 1);
    return box;
}

QWidget* TInfoForm::BuildTasksPage()
{
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("InfoGroupBoxTaches"));
    setTag(box, kTextTasks);
    auto* column = new QVBoxLayout(box);
    column->addWidget(NewLabel("InfoLabelNombre", box));
    column->addWidget(NewLabel("InfoLabelTaille", box));
    column->addWidget(new TSimplePie("InfoSimplePieTaille", box));
    column->addWidget(NewLabel("InfoLabelTaillePourcent", box));
    column->addStretch();
    return box;
}

QWidget* TInfoForm::BuildVersionsPage()
{
    versions_ = new QListWidget;
    versions_->setObjectName(QStringLiteral("InfoTabListBox"));
    return versions_;
}

// The notebook sends no signal when the page asked for is already current, so the handler is
// called directly. A click on the versions button thus reads the files again even when that page
// is shown.
void TInfoForm::ShowPage(int page)
{
    if (notebook_->currentIndex() == page)
        InfoNotebookPageChanged(page);
    else
        notebook_->setCurrentIndex(page);
}

void TInfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TInfoForm::FormShow()
{
    ShowPage(0);
    const TImageIdentity id = ReadImageIdentity(projectFile_, upToDate_);
    SetLanguage(this);
    for (const char* name : {"InfoLabelProjet", "InfoLabelVariables", "InfoLabelTaches", "InfoGroupBoxProjet",
                             "InfoGroupBoxVariables", "InfoGroupBoxTaches"})
        SetLanguage(findChild<QWidget*>(QLatin1String(name)));
    // The found widget is used without a test for null, so a name passed here must match one given
    // in the page builders.
    const auto set = [this](const char* name, const QString& text) {
        findChild<QLabel*>(QLatin1String(name))->setText(text);
    };
    // The label shows the percentage as computed, while the pie limits it to 100.
    const auto pie = [this](const char* name, const char* label, int percent) {
        findChild<TSimplePie*>(QLatin1String(name))->SetPercent(percent);
        findChild<QLabel*>(QLatin1String(label))->setText(QStringLiteral("%1 %").arg(percent));
    };
    const QString bytes = QLatin1Char(' ') + ReadString(kTextBytes);
    set("InfoLabelName", Colon(kTextName) + id.Name);
    set("InfoLabelDate",
        ReadString(kTextDate) + QLatin1Char(' ') + id.Date + QLatin1Char(' ') + ReadString(kTextTime) +
            QLatin1Char(' ') + id.Time);
    set("InfoLabelVersion", Colon(kTextVersion) + id.Version);

    const TInfoFigures f = ComputeInfoFigures(projectFile_, vars_, tasks_);
    set("InfoLabelNombre", Colon(kTextTaskCount) + QString::number(f.Tasks));
    set("InfoLabelNonSauve", Colon(kTextNotSaved) + QString::number(f.Globals) + bytes);
    if (f.Tasks > 0)
        set("InfoLabelLocales", Colon(kTextLocals) + QString::number(f.Locals) + bytes);
    set("InfoLabelTempo", Colon(kTextTemporaries) + QString::number(f.Temporaries) + bytes);
    set("InfoLabelTotal", Colon(kTextTotal) + QStringLiteral("%1 / %2").arg(f.Used).arg(f.Capacity) + bytes);
    // This pie shows globals, locals and temporaries together. Enough tasks could use up the whole
    // segment, hence the test before the division.
    pie("InfoSimplePieVariablesNonSauve", "InfoLabelNonSauvePourcent", f.Capacity > 0 ? f.Used * 100 / f.Capacity : 0);
    set("InfoLabelSauve", Colon(kTextSaved) + QStringLiteral("%1 / %2").arg(f.Saved).arg(kSavedCapacity));
    // The count in the label above may exceed the capacity; the percentage stops at 100.
    pie("InfoSimplePieVariablesSauve", "InfoLabelSauvePourcent",
        std::min(f.Saved, kSavedCapacity) * 100 / kSavedCapacity);
    set("InfoLabelTaille", Colon(kTextFlash) + FlashSizeText(f.Flash) + QStringLiteral(" / 524 288") + bytes);
    pie("InfoSimplePieTaille", "InfoLabelTaillePourcent", int(f.Flash * 100 / kFlashCapacity));
}

void TInfoForm::InfoNotebookPageChanged(int page)
{
    // Each version needs a whole file read, so this work waits until the page is selected.
    if (page == 3)
        FillVersions();
}

void TInfoForm::FillVersions()
{
    // The page can be filled many times, and without this the entries would be listed twice.
    versions_->clear();
    QStringList files{programFolder() + QStringLiteral("/Quilder")};
    for (const char* library : kLibraryFiles)
        files << programFolder() + QStringLiteral("/LIB/") + QLatin1String(library) + QStringLiteral(".so");
    for (const QString& file : files) {
        const auto version = ReadFileVersion(file);
        // A file that is missing or carries no version note gets no line in the list.
        if (!version)
            continue;
        const auto& v = *version;
        versions_->addItem(QFileInfo(file).fileName().toUpper() + QLatin1Char('\t') +
                           QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
    }
}
