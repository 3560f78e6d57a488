#include "shell/ProjectCommands.h"
#include "shell/CompileCommands.h"
#include "model/project/CardList.h"
#include "model/project/CompileOptionKeys.h"
#include "model/project/CompiledState.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectChecks.h"
#include "model/project/ProjectNames.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/ProjectFiles.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ProjectSettings.h"
#include "model/project/TakeBack.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/CommitRecord.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "shell/ColourWindow.h"
#include "shell/MainForm.h"
#include "shell/MultitaskDialog.h"
#include "shell/ProjectDialogs.h"
#include "shell/ProjectForm.h"
#include "shell/RecentFiles.h"
#include "shell/ShellNames.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTextNormalMode = 340;
constexpr int kTextNameTooLong = 268;
constexpr int kTextSaveAsCaption = 269;
constexpr int kTextSameName = 363;
constexpr int kTextSaveFirst = 270;
constexpr int kTextSaveFirstCaption = 271;
constexpr int kTextFileMissing = 440;
constexpr int kTextFolderNotProject = 4323;   // followed by a line with the folder
constexpr int kTextCannotWrite = 441;
constexpr int kTextWriteError = 375;       // the caption of a failed write
constexpr int kTextCopyCaption = 298;
constexpr int kTextReplaceProject = 3401;   // %1: the project file
constexpr int kTextCopyStopped = 3402;
constexpr int kTextNotReplaced = 3823;   // %1: the project file
constexpr int kTextSourceBelow = 3824;   // %1: the project saved, %2: the folder that holds it
constexpr int kTextReplaceForeign = 3827;   // %1: the folder, %2: the files a copy would write over
constexpr int kTextAndMore = 4205;         // %1: how many more names
constexpr int kTextIntoFolder = 4206;      // %1: a project folder without its project file
constexpr int kTextNotWritten = 4207;      // %1: the project file, where nothing was
constexpr int kMaxNameLength = 12;   // "NAMEXXXX.PRJ"

// The project file is there to be opened; otherwise one box says what is in
// its place: nothing, or a folder, which is no project file.
bool ProjectFileThere(const QString& path)
{
    if (fileExists(path))
        return true;
    const bool folder = QFileInfo(path).isDir();
    ShowMessageBox(ReadString(folder ? kTextFolderNotProject : kTextFileMissing) + QLatin1Char('\n') + path,
                   QLatin1String(kProgramTitle), MessageStyle::IconInformation);
    return false;
}

// The keys of the project file this program reads and writes.
struct TKey {
    const char* section;
    const char* key;
};
constexpr TKey kModele{"Vesk", "Modele"};
constexpr TKey kPort{"PC", "Port"};
constexpr TKey kDebug{"Compile", "Debug"};
constexpr TKey kParenthese{"Compile", "Parenthese"};
constexpr TKey kMustCompile{"Compile", "MustCompile"};
constexpr TKey kMaxTime{"Multitasking", "MaxTime"};
constexpr TKey kNormalPriority{"Multitasking", "NormalPriority"};

// The cards a new project starts with.
const struct { int slot; TModel model; const char* name; } kPresetCards[] = {
    {0, TModel::KXDCard, "Inputs"}, {1, TModel::KXFCard, "Outputs"}, {2, TModel::KXNCard, "Serial3"}};

QString DefaultDialog(QWidget* parent, bool save)
{
    const QString filter = QStringLiteral("Fichiers projets (*.prj *.PRJ)");
    const QString start = QDir::current().absoluteFilePath(QStringLiteral("Project"));
    QFileDialog dialog(parent, QString(), start, filter);
    if (!save) {
        // The name is taken as typed: the program finds the file whatever
        // its letters, and says so when there is none.
        dialog.setFileMode(QFileDialog::AnyFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("prj"));
    // A project that is there is asked about by Save As itself, as Copy asks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The names of the open project's tasks, in its order.
QStringList TaskNames(TTaskList& tasks)
{
    QStringList names;
    for (const TTask* task : AllItems(tasks))
        names << task->Name;
    return names;
}

// The hourglass while a project loads, restored however the load ends.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString stem = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return stem + extension;
}

// The first few names of a list, then how many more: a box that names
// hundreds of files would not fit on the screen.
QString FirstFew(const QStringList& names)
{
    constexpr int kShown = 5;
    if (names.size() <= kShown + 1)
        return names.join(QStringLiteral(", "));
    return names.mid(0, kShown).join(QStringLiteral(", ")) + QLatin1Char(' ') +
           ProgramText(kTextAndMore, "and %1 more").arg(names.size() - kShown);
}

// Copies one file, with its date, as a whole or not at all (the destination
// is replaced only once every byte is written). 0, or the error number of the
// failure, and in `failed` the file it concerns.
int CopyWhole(const QString& source, const QString& destination, QString& failed)
{
    failed = source;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    struct stat st;
    if (::fstat(in, &st) != 0)
        return errno;
    AtomicWriter out;
    const auto outError = [&out, &failed, &destination] {
        failed = destination;
        return out.errorNumber() ? out.errorNumber() : EIO;
    };
    if (!out.open(destination))
        return outError();
    out.setModificationTime(QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                           st.st_mtim.tv_nsec / 1000000));
    std::vector<char> block(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (!out.write(block.data(), n))
            return outError();
    }
    return out.commit() ? 0 : outError();
}

// A name beside `path` that nothing has: `path`.~<process>, then a number.
QString FreeNameBeside(const QString& path)
{
    const QString stem = path + QStringLiteral(".~%1").arg(::getpid());
    QString name = stem;
    struct stat st;
    for (int n = 1; ::lstat(QFile::encodeName(name).constData(), &st) == 0; ++n)
        name = stem + QLatin1Char('.') + QString::number(n);
    return name;
}

// Makes the folder, one already there too: 0, or the system's error number,
// taken at once (a text read for the box after a failure may change errno).
int MakeFolder(const QString& folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

// True when the path lies below the folder (both as the system finds them,
// links followed): a file there goes when the folder's project is replaced.
bool LiesBelow(const QString& path, const QString& folder)
{
    const QString below = QFileInfo(resolvePath(folder)).canonicalFilePath();
    const QString file = QFileInfo(resolvePath(path)).canonicalFilePath();
    return !below.isEmpty() && !file.isEmpty() && file.startsWith(below + QLatin1Char('/'));
}

// Files moved aside by a rename beside themselves (a rename that fails
// changes nothing), then put back or removed.
class TAside {
public:
    // 0, or the error number of the first file that could not be moved (those
    // moved before are put back).
    int Move(const QStringList& files, QString& failed)
    {
        for (const QString& file : files) {
            const QString aside = FreeNameBeside(file);
            if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
                const int error = errno;
                failed = file;
                PutBack();
                return error;
            }
            moved_ << qMakePair(file, aside);
        }
        return 0;
    }
    void PutBack()
    {
        for (auto it = moved_.crbegin(); it != moved_.crend(); ++it)
            ::rename(QFile::encodeName(it->second).constData(), QFile::encodeName(it->first).constData());
        moved_.clear();
    }
    void Remove()
    {
        for (const auto& [file, aside] : std::as_const(moved_))
            QFile::remove(aside);
        moved_.clear();
    }

private:
    QList<QPair<QString, QString>> moved_;   // file -> its name aside
};

// Save As and Copy write a whole project, and what they leave at its place is
// that project, or, when anything fails, what was there as it was. The
// replaced project's files (TProjectFiles: those its project file names) and
// every file a copy writes over are first moved aside; nothing else of the
// folder is touched (a user's own files and subfolders, another project kept
// below). Then the new files are copied, one by one, the project file last
// through the atomic writer: it replaces the former one, which is never
// removed first. Only then are the files aside removed. A failure removes what
// was copied and puts the files aside back. A file that is one of the
// sources (a folder reached through a link) is never moved. One box under the
// command's own caption names the project, the file and the system's reason,
// and says the place was left as it was.
bool CopyProjectFiles(const QString& projectFile, const QList<QPair<QString, QString>>& files, int caption)
{
    const QString target = resolvePath(projectFile);
    const QString folder = resolvePath(ProjectFolder(projectFile));
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QSet<QString> sources;
    bool sourceFolder = false;
    for (const auto& file : files) {
        const QFileInfo source(resolvePath(file.first));
        if (!source.canonicalFilePath().isEmpty())
            sources.insert(source.canonicalFilePath());
        sourceFolder = sourceFolder || (!canonical.isEmpty() && source.canonicalPath() == canonical);
    }
    // Where nothing was, no box speaks of what was in its place.
    const bool somethingThere = entryKind(target) != EntryKind::None || entryKind(folder) != EntryKind::None;
    const auto stop = [&](const QString& where, int error) {
        const QString text = sourceFolder     ? ReadString(kTextCopyStopped)
                             : somethingThere ? ReadString(kTextNotReplaced).arg(projectFile)
                                              : ProgramText(kTextNotWritten, "The project %1 was not written: nothing "
                                                                             "was made in its place.")
                                                    .arg(projectFile);
        ShowMessageBox(WithDetail(text, where, SystemReason(error)), ReadString(uint16_t(caption)),
                       MessageStyle::IconError);
        return false;
    };
    // What leaves its place: the replaced project's files but its project
    // file (replaced last) and its lock (this command's own now), and every
    // file a copy writes over.
    const QString lockFile = TProjectLock::LockFile(target);
    QStringList leaving;
    const auto leaves = [&](const QString& file) {
        if (entryKind(file) != EntryKind::File || SameProjectFile(file, target) || SameProjectFile(file, lockFile) ||
            sources.contains(QFileInfo(file).canonicalFilePath()) || leaving.contains(file))
            return;
        leaving << file;
    };
    const QStringList owned = TProjectFiles(target).Existing();
    // A file a copy would write over that the replaced project does not own
    // (a user's own file under a name the copy carries) is replaced only when
    // the user says so, by its name.
    QStringList foreign;
    for (const auto& file : files) {
        const QString to = resolvePath(file.second);
        if (entryKind(to) == EntryKind::File && !SameProjectFile(to, target) && !owned.contains(to) &&
            !sources.contains(QFileInfo(to).canonicalFilePath()) && !foreign.contains(QFileInfo(to).fileName()))
            foreign << QFileInfo(to).fileName();
    }
    if (!foreign.isEmpty() &&
        ShowMessageBox(ReadString(kTextReplaceForeign).arg(folder, FirstFew(foreign)),
                       ReadString(uint16_t(caption)),
                       MessageStyle::YesNo | MessageStyle::IconQuestion | MessageStyle::DefaultSecond) !=
            MessageResult::Yes)
        return false;
    for (const QString& file : owned)
        leaves(file);
    for (const auto& file : files)
        leaves(resolvePath(file.second));
    const bool hadFolder = entryKind(folder) == EntryKind::Folder;
    TAside aside;
    QString failed;
    if (const int error = aside.Move(leaving, failed))
        return stop(failed, error);
    // What was copied goes, and the files aside come back.
    QStringList written;
    const auto undo = [&](const QString& where, int error) {
        for (const QString& file : std::as_const(written))
            QFile::remove(file);
        aside.PutBack();
        if (!hadFolder)
            ::rmdir(QFile::encodeName(folder).constData());
        return stop(where, error);
    };
    if (const int error = MakeFolder(folder))
        return undo(folder, error);
    bool projectWritten = false;
    for (const auto& [source, destination] : files) {
        if (SameProjectFile(source, destination) || !fileExists(source))
            continue;
        const QString to = resolvePath(destination);
        if (const int error = CopyWhole(resolvePath(source), to, failed))
            return undo(failed, error);
        if (to == target)
            projectWritten = true;
        else
            written << to;
    }
    // A new project has no file to copy: the former project file is replaced
    // by an empty one, which the save then fills.
    if (!projectWritten && QFileInfo(target).isFile()) {
        AtomicWriter empty;
        if (!empty.open(target) || !empty.commit())
            return undo(target, empty.errorNumber() ? empty.errorNumber() : EIO);
    }
    aside.Remove();
    return true;
}

} // namespace

TProjectFileDialogs& ProjectFileDialogs()
{
    static TProjectFileDialogs dialogs{[](QWidget* parent) { return DefaultDialog(parent, false); },
                                       [](QWidget* parent) { return DefaultDialog(parent, true); }};
    return dialogs;
}

bool SameProjectFile(const QString& a, const QString& b)
{
    const QString first = resolvePath(a);
    const QString second = resolvePath(b);
    const QFileInfo one(first), two(second);
    if (one.exists() && two.exists())
        return one.canonicalFilePath() == two.canonicalFilePath();
    return QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(two.absoluteFilePath());
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------- wiring

TProjectCommands::TProjectCommands(TMainForm& main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("ProjectCommands"));
    Wire(Names::MainMenuItemNew, &TProjectCommands::New);
    Wire(Names::MainMenuItemOpen, &TProjectCommands::Open);
    connect(main_.Command(QLatin1String(Names::MainMenuItemSave)), &QAction::triggered, this, [this] { Save(); });
    connect(main_.Command(QLatin1String(Names::MainMenuItemSaveAs)), &QAction::triggered, this, [this] { SaveAs(); });
    Wire(Names::MainMenuItemCopy, &TProjectCommands::Copy);
    Wire(Names::MainMenuItemClose, &TProjectCommands::Close);
    Wire(Names::MainMenuItemMultitache, &TProjectCommands::Multitache);
    Wire(Names::MainMenuItemHighlight, &TProjectCommands::Highlight);
    WireToolButtons();
    WireProjectWindowItems();
    lock_ = std::make_unique<TProjectLock>();
    connect(&main_, &TMainForm::projectWindowChanged, this, [this](QWidget* window) {
        if (window)
            return;
        // Its closing ended debug mode: the item shows the mode.
        const THostContext& host = main_.HostContext();
        main_.Command(QLatin1String(Names::MainMenuItemModeDebug))->setChecked(host.DebugMode);
        // A project closed without saving leaves no file of a task it discarded.
        if (host.TaskList && !host.ProjectFile.isEmpty())
            host.TaskList->RemoveUnsavedTextFiles(host.ProjectFile);
        lock_->Release();
    });
    recent_ = new TRecentFiles(main_.Menu(QLatin1String(Names::MainMenuItemFichier)), this);
    connect(recent_, &TRecentFiles::clicked, this, &TProjectCommands::OpenRecent);
    recent_->Load();
}

TProjectCommands::~TProjectCommands() = default;

void TProjectCommands::Wire(const char* item, void (TProjectCommands::*handler)())
{
    QAction* action = main_.Command(QLatin1String(item));
    connect(action, &QAction::triggered, this, handler);
}

// Each tool button runs its item and follows the item's enabled state; each
// menu button follows its menu.
void TProjectCommands::WireToolButtons()
{
    const auto follow = [this](QAction* button, QAction* item) {
        button->setEnabled(item->isEnabled());
        connect(item, &QAction::changed, button, [button, item] { button->setEnabled(item->isEnabled()); });
    };
    for (const auto& pair : Names::kToolButtonItems) {
        QAction* button = main_.Command(QLatin1String(pair.button));
        QAction* item = main_.Command(QLatin1String(pair.item));
        follow(button, item);
        connect(button, &QAction::triggered, item, [item] { item->trigger(); });
    }
    for (const auto& pair : Names::kMenuButtonMenus)
        follow(main_.Command(QLatin1String(pair.button)), main_.Command(QLatin1String(pair.item)));
}

// The Edition items, the accessories item, the Debug > Tasks items and the
// model items act on the project window while one is open.
void TProjectCommands::WireProjectWindowItems()
{
    const struct { const char* item; void (TProjectForm::*handler)(); } items[] = {
        {Names::MainMenuItemAdd, &TProjectForm::ProjectMenuItemAddClick},
        {Names::MainMenuItemModify, &TProjectForm::ProjectMenuItemModifyClick},
        {Names::MainMenuItemDelete, &TProjectForm::ProjectMenuItemDeleteClick},
        {Names::MainMenuItemView, &TProjectForm::ProjectMenuItemViewClick},
        {Names::MainMenuItemAccessoires, &TProjectForm::ProjectantLabelOptionClick}};
    for (const auto& i : items) {
        const auto handler = i.handler;
        connect(main_.Command(QLatin1String(i.item)), &QAction::triggered, this, [this, handler] {
            if (TProjectForm* form = Form())
                (form->*handler)();
        });
    }
    connect(main_.Menu(QLatin1String(Names::MainMenuItemDebugTask)), &QMenu::triggered, this, [this](QAction* item) {
        if (TProjectForm* form = Form())
            form->ProjectViewDebugClick(tagOf(item));
    });
    for (const char* model : {Names::MainMenuItemVesk80, Names::MainMenuItemVesk640})
        connect(main_.Command(QLatin1String(model)), &QAction::triggered, this, [this] {
            if (TProjectForm* form = Form())
                form->LoadPicture(int(main_.HostContext().CompilerOptions.Vesk));
        });
}

TProjectForm* TProjectCommands::Form() const { return qobject_cast<TProjectForm*>(main_.ProjectWindow()); }

// ---------------------------------------------------------------- new, open, close

// With a project open the command only closes it (the user chooses the
// command again for the next project); true when one was open.
bool TProjectCommands::CloseIfOpen()
{
    if (!Form())
        return false;
    Close();
    return true;
}

void TProjectCommands::Close()
{
    if (TProjectForm* form = Form())
        form->close();
}

TProjectForm* TProjectCommands::CreateForm()
{
    THostContext& host = main_.HostContext();
    auto* form = new TProjectForm(main_);
    form->CardList = &host.CardList;
    form->ConstList = &host.ConstList;
    form->VarList = &host.VarList;
    form->TaskList = &host.TaskList;
    form->Save = [this] { return Save(); };
    main_.SetProjectWindow(form);
    return form;
}

void TProjectCommands::New()
{
    if (CloseIfOpen())
        return;
    TTvkSelectForm select(&main_);
    if (runModalDialog(select) != QDialog::Accepted)
        return;
    THostContext& host = main_.HostContext();
    host.CompilerOptions.Vesk = select.Vesk;
    CheckModel();
    host.CompilerOptions.Debug = TDebug::CodeDeDebug;
    main_.ShowCompilerOptions();
    main_.StatusPanel(0)->setText(ReadString(kTextNormalMode));
    TProjectForm* form = CreateForm();
    form->LoadPicture(int(host.CompilerOptions.Vesk));
    host.ProjectFile.clear();
    host.CommPC = 1;
    main_.setWindowTitle(QLatin1String(kProgramTitle));
    PresetCards();
    EmptyLists();
    form->ProjectFormKeyPress(QLatin1Char('A'));
    form->show();
    host.ProjectOpened = true;
    ++host.ProjectSession;
    ProjectReady();
}

// A new project starts from an empty rack with the serial ports at their
// defaults (nothing of the project closed before), then the three built-in
// cards.
void TProjectCommands::PresetCards()
{
    TCardList& cards = *main_.HostContext().CardList;
    cards.Clear();
    QMenu* menu = main_.Menu(QLatin1String(Names::MainMenuItemDebugConfiguration));
    for (const auto& preset : kPresetCards) {
        TCard& card = cards.List[preset.slot];
        changeModel(card, preset.model);
        card.Name = QLatin1String(preset.name);
        cards.UpdateCardName(uint8_t(preset.slot), menu);
        cards.InitCard(preset.slot);
    }
}

void TProjectCommands::EmptyLists()
{
    THostContext& host = main_.HostContext();
    const auto empty = [](auto& list) {
        while (!list.IsEmpty()) {
            list.First();
            list.Remove();
        }
    };
    empty(*host.ConstList);
    empty(*host.VarList);
    empty(*host.TaskList);
    host.ConstList->Modified = host.ConstList->LoadRefused = false;
    host.VarList->Modified = host.VarList->LoadRefused = false;
    host.TaskList->Modify = host.TaskList->LoadRefused = false;
    main_.Menu(QLatin1String(Names::MainMenuItemDebugTask))->clear();
}

void TProjectCommands::Open()
{
    // The project as it is on disk, whatever letters the dialog gave: the
    // lock, the title and the recent projects name that one file.
    const QString path = ResolveProjectFile(ProjectFileDialogs().Open(&main_));
    if (path.isEmpty())
        return;
    if (!ProjectFileThere(path))
        return;
    if (CloseIfOpen())
        return;
    Hourglass hourglass;
    if (!MayOpen(path))
        return;
    main_.StatusPanel(0)->setText(ReadString(kTextNormalMode));
    main_.HostContext().ProjectFile = path;
    // Only a project that opened joins the recent projects: a refused one
    // leaves nothing written anywhere.
    if (LoadProject())
        recent_->Add(path);
}

// A recent project whose file is gone is not opened: it would open empty and
// leave a new project folder beside the missing file.
void TProjectCommands::OpenRecent(const QString& stored)
{
    if (CloseIfOpen())
        return;
    if (!CheckStoredProjectPath(stored))
        return;
    const QString path = ResolveProjectFile(stored);
    if (!ProjectFileThere(path))
        return;
    Hourglass hourglass;
    if (!MayOpen(path))
        return;
    main_.StatusPanel(0)->setText(ReadString(kTextNormalMode));
    main_.HostContext().ProjectFile = path;
    LoadProject();
}

// A file is opened as a project only when it is one with a path and folder a
// project may have (ProjectChecks.h; any other file is left untouched, and
// nothing is made beside it) and no other running program has it open (its
// lock is taken).
bool TProjectCommands::MayOpen(const QString& path)
{
    if (!CheckProjectToOpen(path))
        return false;
    if (!lock_->Take(path))
        return false;
    // A compile cut short between two renames of its outputs (the program
    // killed, the machine stopped) is finished before they are shown.
    FinishCommit(ProjectCommitRecord(resolvePath(path)));
    return true;
}

bool TProjectCommands::LoadProject()
{
    THostContext& host = main_.HostContext();
    const QString name = QFileInfo(host.ProjectFile).fileName();
    const QString title = main_.windowTitle();
    main_.setWindowTitle(QLatin1String(kProgramTitle) + QStringLiteral(" - ") + name);
    TProjectForm* form = CreateForm();
    form->setWindowTitle(name);
    // The compile options, then the lists: a value out of range refuses the
    // project as a damaged list does (its box has said which), before any
    // list has said what it did without.
    if (!ReadCompilerOptions(host.ProjectFile, host.CompilerOptions) || !ReadLists(*form)) {
        AbandonLoad(*form);
        main_.setWindowTitle(title);
        return false;
    }
    ReadKeys();
    QDir().mkdir(ProjectFolder(host.ProjectFile));
    QMenu* menu = main_.Menu(QLatin1String(Names::MainMenuItemDebugConfiguration));
    for (uint8_t slot = 0; slot < 3; ++slot) {
        host.CardList->UpdateCardName(slot, menu);
        QCoreApplication::processEvents();
    }
    form->show();
    host.ProjectOpened = true;
    ++host.ProjectSession;
    form->ProjectFormKeyPress(QLatin1Char('A'));
    ProjectReady();
    // Opened from a place that cannot be written: said now, not at the save.
    CheckProjectWritable(host.ProjectFile);
    return true;
}

// The four lists in order; the first that refuses its file (its box has said
// why) stops the load, and so do names the tasks could not all use.
bool TProjectCommands::ReadLists(TProjectForm& form)
{
    THostContext& host = main_.HostContext();
    // The lists start as a new project's, unchanged: what a project closed
    // without saving had changed ends with it, and a list's read leaves its
    // change flag alone.
    EmptyLists();
    host.CardList->ReadFromFile(host.ProjectFile);
    if (host.CardList->LoadRefused)
        return false;
    return host.ConstList->ReadFromFile(host.ProjectFile, form.ListBoxConst()) &&
           host.VarList->ReadFromFile(host.ProjectFile, form.ListBoxVar()) &&
           host.TaskList->ReadFromFile(host.ProjectFile, form.ListBoxTask(),
                                       main_.Menu(QLatin1String(Names::MainMenuItemDebugTask))) &&
           CheckProjectNames(host.ProjectFile, host.CardList, host.ConstList, host.VarList, host.TaskList);
}

// A project refused while loading is not opened: its window goes without a
// question, the lists are emptied, its lock is released and the main window
// is back in its state without a project.
void TProjectCommands::AbandonLoad(TProjectForm& form)
{
    form.Discard();
    EmptyLists();
    main_.HostContext().CardList->Clear();
    main_.HostContext().ProjectFile.clear();
    lock_->Release();
}

void TProjectCommands::ReadKeys()
{
    THostContext& host = main_.HostContext();
    const TCompilerOptions& options = host.CompilerOptions;
    const IniFile ini(resolvePath(host.ProjectFile));
    // The compile options are read and checked with the lists
    // (ReadCompilerOptions); their menu items and picture follow them here.
    CheckModel();
    Form()->LoadPicture(int(options.Vesk));
    host.CommPC = uint8_t(ini.readInteger(QLatin1String(kPort.section), QLatin1String(kPort.key), 1));
    CheckPort();
    main_.ShowCompilerOptions();
    main_.Command(QLatin1String(Names::MainMenuItemParenthese))->setChecked(options.Parenthese);
    host.MustCompile = ReadMustCompile(host.ProjectFile);
}

void TProjectCommands::CheckModel()
{
    const TVesk vesk = main_.HostContext().CompilerOptions.Vesk;
    main_.Command(QLatin1String(Names::MainMenuItemVesk80))->setChecked(vesk == TVesk::Vesk80);
    main_.Command(QLatin1String(Names::MainMenuItemVesk640))->setChecked(vesk == TVesk::Vesk640);
}

void TProjectCommands::CheckPort()
{
    const int port = main_.HostContext().CommPC;
    for (int i = 1; i <= 4; ++i)
        main_.Command(QLatin1String(Names::MainMenuItemCOM) + QString::number(i))->setChecked(i == port);
}

void TProjectCommands::ProjectReady()
{
    SettingsSaved(main_.HostContext());   // as made or as read from its file
    main_.ShowSaveButton();
    main_.ShowPrintButton();
    main_.ShowLinkButton();
    main_.ShowCompileButton();
    main_.SetProjectOptionsEnabled(true);
    main_.SetNormalButtons();
}

// ---------------------------------------------------------------- save, save as, copy

// The keys are written together, in one replacement of the project file: a
// failure leaves it as it was and names the system's reason.
bool TProjectCommands::WriteKeys(bool withMustCompile)
{
    THostContext& host = main_.HostContext();
    const TCompilerOptions& options = host.CompilerOptions;
    TProjectFileEdit edit(host.ProjectFile);
    const auto put = [&edit](const TKey& k, int value) {
        edit.write(QLatin1String(k.section), QLatin1String(k.key), QString::number(value));
    };
    put(kModele, int(options.Vesk));
    put(kPort, host.CommPC);
    put(kDebug, int(options.Debug));
    put(kParenthese, options.Parenthese ? 1 : 0);
    if (withMustCompile)
        put(kMustCompile, host.MustCompile ? 1 : 0);
    put(kMaxTime, options.TempsMaxTache);
    put(kNormalPriority, options.TempsMaxModeNormal);
    // What the open card dialogs keep in the project file goes with the rest.
    const QStringList dialogKeys = OpenWindowsProjectKeys();
    for (qsizetype i = 0; i + 2 < dialogKeys.size(); i += 3)
        edit.write(dialogKeys[i], dialogKeys[i + 1], dialogKeys[i + 2]);
    if (!edit.commitOrTell())
        return false;
    SettingsSaved(host);   // the file holds the settings now
    return true;
}

// The lists, each written when modified (or all of them), in order; what the
// open windows show has been taken back by the save (TakeBack).
bool TProjectCommands::WriteLists(bool all)
{
    THostContext& host = main_.HostContext();
    TProjectForm* form = Form();
    QListWidget* consts = form ? form->ListBoxConst() : nullptr;
    QListWidget* vars = form ? form->ListBoxVar() : nullptr;
    QListWidget* tasks = form ? form->ListBoxTask() : nullptr;
    // The first list that cannot be written (its box has said which file and
    // why) stops the save: the others stay marked changed.
    return (!(all || host.CardList->Modified) || host.CardList->WriteToFile(host.ProjectFile)) &&
           (!(all || host.ConstList->Modified) || host.ConstList->WriteToFile(host.ProjectFile, consts)) &&
           (!(all || host.VarList->Modified) || host.VarList->WriteToFile(host.ProjectFile, vars)) &&
           (!(all || host.TaskList->Modify) || host.TaskList->WriteToFile(host.ProjectFile, tasks));
}

// What the open windows show, taken back before anything is written: a
// window that refuses (and says why) keeps it, and nothing is saved.
bool TProjectCommands::TakeBack() { return main_.TakeBackOpenWindows(); }

bool TProjectCommands::Save()
{
    if (!TakeBack())
        return false;
    if (main_.HostContext().ProjectFile.isEmpty())
        return SaveAs();
    // A save stops at the first file it cannot write, with one box.
    return WriteKeys(true) && WriteLists(false) && main_.StoreOpenWindows();
}

bool TProjectCommands::SaveAs()
{
    if (!TakeBack())
        return false;
    QString chosen = ProjectFileDialogs().Save(&main_);
    if (chosen.isEmpty())
        return false;
    chosen = normalizeSeparators(chosen);
    THostContext& host = main_.HostContext();
    if (QFileInfo(chosen).fileName().size() > kMaxNameLength) {
        ShowMessageBox(ReadString(kTextNameTooLong), ReadString(kTextSaveAsCaption), MessageStyle::Ok);
        return false;
    }
    // The same project in other letters is the same file: copying the folder
    // onto itself must not happen.
    const QString oldFile = host.ProjectFile;
    if (!oldFile.isEmpty() && (chosen == oldFile || SameProjectFile(chosen, oldFile) ||
                               SameProjectFile(WithExtension(chosen, QStringLiteral(".PRJ")), oldFile))) {
        ShowMessageBox(ReadString(kTextSameName), ReadString(kTextSaveAsCaption), MessageStyle::Ok);
        return false;
    }
    // The project that is there, in the letters it has on disk: its lock, the
    // question, the lists written and the title all name that one file.
    const QString newFile = ResolveProjectFile(WithExtension(chosen, QStringLiteral(".PRJ")));
    if (RefusedAsTaskName(newFile, TaskNames(*host.TaskList), kTextSaveAsCaption))
        return false;
    if (!oldFile.isEmpty() && RefusedAsBelowTarget(oldFile, newFile, kTextSaveAsCaption))
        return false;
    auto lock = std::make_unique<TProjectLock>();
    if (!MayWriteProjectAt(newFile, *lock, kTextSaveAsCaption))
        return false;
    QList<QPair<QString, QString>> files;
    if (!oldFile.isEmpty())
        files = FolderFilesToCarry(oldFile, newFile) << qMakePair(oldFile, newFile);
    if (!CopyProjectFiles(newFile, files, kTextSaveAsCaption))
        return false;
    lock_ = std::move(lock);   // the project's lock is the new name's now
    SetProjectFile(newFile);
    // A project changed since its last compile must not reopen as compiled. A
    // new project has no program image at all: its file gets no MustCompile
    // key (which reads as set), and it is compiled before it is sent.
    const bool newProject = oldFile.isEmpty();
    if (newProject)
        host.MustCompile = true;
    return WriteKeys(!newProject && host.MustCompile) && WriteLists(true) && main_.StoreOpenWindows();
}

// Save As and Copy write a whole project at `file`: its path and folder must
// serve (ProjectChecks.h), no other program may have it open (its lock is
// taken into `lock`, so that none opens it while it is written), and a project
// that is there is replaced only when the user says so.
bool TProjectCommands::MayWriteProjectAt(const QString& file, TProjectLock& lock, int caption)
{
    if (!CheckProjectTarget(file, ReadString(uint16_t(caption))) || !lock.Take(file, TProjectLock::Purpose::Replace))
        return false;
    // A project folder without its project file that holds anything is
    // asked about: files a copy writes over may be there.
    if (!fileExists(file)) {
        const QString folder = resolvePath(ProjectFolder(file));
        if (entryKind(folder) != EntryKind::Folder ||
            QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return true;
        // A folder whose own files stay: the question says so.
        return ShowMessageBox(ProgramText(kTextIntoFolder, "The folder %1 is there without its project file. Write the "
                                                           "project into it? Its files stay, but those under the "
                                                           "names the project writes.")
                                  .arg(folder),
                              ReadString(uint16_t(caption)),
                              MessageStyle::YesNo | MessageStyle::IconQuestion | MessageStyle::DefaultSecond) ==
               MessageResult::Yes;
    }
    return ShowMessageBox(ReadString(kTextReplaceProject).arg(file), ReadString(uint16_t(caption)),
                          MessageStyle::YesNo | MessageStyle::IconQuestion | MessageStyle::DefaultSecond) ==
           MessageResult::Yes;
}

// A project named like one of its tasks is refused where its name is typed,
// in the words of the compile that would stop at it, before anything is
// written.
bool TProjectCommands::RefusedAsTaskName(const QString& projectFile, const QStringList& tasks, int caption)
{
    const QString fault = ProjectNameFault(projectFile, tasks);
    if (fault.isEmpty())
        return false;
    ShowMessageBox(fault, ReadString(uint16_t(caption)), MessageStyle::IconError);
    return true;
}

// A project that lies in the folder of the one it would replace would be
// removed with it before it is copied: refused before anything is written,
// with a box that says why.
bool TProjectCommands::RefusedAsBelowTarget(const QString& source, const QString& target, int caption)
{
    const QString folder = ProjectFolder(target);
    if (!LiesBelow(source, folder) && !LiesBelow(ProjectFolder(source), folder))
        return false;
    ShowMessageBox(ProgramText(kTextSourceBelow, "The project %1 lies inside the folder %2 of the project it would "
                                                 "replace: nothing was written. Choose another place.")
                       .arg(source, resolvePath(folder)),
                   ReadString(uint16_t(caption)), MessageStyle::IconError);
    return true;
}

void TProjectCommands::SetProjectFile(const QString& file)
{
    main_.HostContext().ProjectFile = file;
    const QString name = QFileInfo(file).fileName();
    main_.setWindowTitle(QLatin1String(kProgramTitle) + QStringLiteral(" - ") + name);
    if (TProjectForm* form = Form())
        form->setWindowTitle(name);
}

// The files of the old folder carried over, pattern by pattern: each with the
// name it gets in the new folder. Files named after the project take the new
// name; a backup of a task keeps its own.
QList<QPair<QString, QString>> TProjectCommands::FolderFilesToCarry(const QString& oldFile, const QString& newFile)
{
    QList<QPair<QString, QString>> carried;
    const QString oldFolder = resolvePath(ProjectFolder(oldFile));
    const QString newFolder = resolvePath(ProjectFolder(newFile));
    const QString oldName = ProjectName(oldFile);
    const QString newName = ProjectName(newFile);
    const QFileInfoList files =
        QDir(oldFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    enum class Target { SameName, NewName, NewNameWhenOld };
    const struct { const char* pattern; Target target; } table[] = {
        {"*.tsk", Target::SameName}, {"*.la?", Target::SameName}, {"*.map", Target::SameName},
        {"*.B0?", Target::NewName},  {"*.WSH", Target::NewName},  {"*.~??", Target::NewNameWhenOld}};
    for (const auto& row : table) {
        for (const QFileInfo& file : files) {
            const QString name = file.fileName();
            if (!MatchesPattern(name, QLatin1String(row.pattern)))
                continue;
            if (row.target == Target::SameName && MatchesPattern(name, oldName + QStringLiteral(".MAP")))
                continue;
            const bool rename = row.target == Target::NewName ||
                                (row.target == Target::NewNameWhenOld &&
                                 file.completeBaseName().compare(oldName, Qt::CaseInsensitive) == 0);
            const QString target = rename ? newName + QLatin1Char('.') + file.suffix() : name;
            carried << qMakePair(file.filePath(), newFolder + QLatin1Char('/') + target);
        }
    }
    // The image, the project's map, the readable entry table of the compile
    // and the dialer's transcript, which the project owns as its lists: a
    // call's lines go on in the one transcript.
    for (const char* extension : {".BIN", ".MAP", ".UTI", ".LOG"}) {
        const QString source = resolvePath(oldFolder + QLatin1Char('/') + oldName + QLatin1String(extension));
        if (fileExists(source))
            carried << qMakePair(source, newFolder + QLatin1Char('/') + newName + QLatin1String(extension));
    }
    return carried;
}

void TProjectCommands::Copy()
{
    const QString projectFile = main_.HostContext().ProjectFile;
    if (projectFile.isEmpty() || !fileExists(projectFile)) {
        ShowMessageBox(ReadString(kTextSaveFirst), ReadString(kTextSaveFirstCaption), MessageStyle::IconInformation);
        return;
    }
    // The copy is of the saved project: changes the open windows or the
    // lists hold are saved first when the user says so (No copies the saved
    // project and leaves them as they are).
    if (auto* compile = main_.findChild<TCompileCommands*>(); compile && !compile->TakeBackAndAskToSave())
        return;
    const QString folder = GetCopyPath(&main_);
    if (folder.isEmpty())
        return;
    const QString destination = ResolveProjectFile(folder + QLatin1Char('/') + QFileInfo(projectFile).fileName());
    if (destination == projectFile || SameProjectFile(destination, projectFile))
        return;
    if (RefusedAsTaskName(destination, TProjectFiles(projectFile).Tasks(), kTextCopyCaption))
        return;
    if (RefusedAsBelowTarget(projectFile, destination, kTextCopyCaption))
        return;
    // The folder is made once the destination passes its checks (the lock
    // file is made in it); held while the copy writes, its lock keeps any
    // program from opening the project half made.
    if (!CheckProjectTarget(destination, ReadString(kTextCopyCaption)))
        return;
    if (const int error = MakeFolder(folder)) {
        ShowMessageBox(WithDetail(ReadString(kTextCopyStopped), folder, SystemReason(error)),
                       ReadString(kTextCopyCaption), MessageStyle::IconError);
        return;
    }
    TProjectLock lock;
    if (!MayWriteProjectAt(destination, lock, kTextCopyCaption))
        return;
    const QString from = resolvePath(ProjectFolder(projectFile));
    const QString to = ProjectFolder(destination);
    // The text of a task added since the last save is no file of the saved
    // project.
    const QStringList unsaved = main_.HostContext().TaskList->UnsavedTextFiles(projectFile) +
                                main_.HostContext().TaskList->FilesAside();
    // The files named after the project take the letters of the project
    // they replace (when it has other letters), so that its folder has one
    // set of them; otherwise every file keeps its name.
    const QString fromName = ProjectName(projectFile);
    const QString toName = ProjectName(destination);
    QList<QPair<QString, QString>> files;
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (unsaved.contains(file.filePath()))
            continue;
        const bool named = fromName != toName && !file.suffix().isEmpty() &&
                           file.completeBaseName().compare(fromName, Qt::CaseInsensitive) == 0;
        files << qMakePair(file.filePath(),
                           to + QLatin1Char('/') + (named ? toName + QLatin1Char('.') + file.suffix() : file.fileName()));
    }
    files << qMakePair(projectFile, destination);
    CopyProjectFiles(destination, files, kTextCopyCaption);
}

// ---------------------------------------------------------------- options

void TProjectCommands::Multitache()
{
    THostContext& host = main_.HostContext();
    TTvkMultiForm dialog(&main_);
    dialog.SetTimes(host.CompilerOptions.TempsMaxTache, host.CompilerOptions.TempsMaxModeNormal);
    // The dialog shows whole microseconds: a stored time with a finer value
    // (written by hand) that it shows rounded and the user leaves as shown is
    // kept as it stands; one it had to bring into its range is stored as
    // shown, as is every time the user sets.
    int32_t shownAgeing = 0, shownNormal = 0;
    dialog.GetTimes(shownAgeing, shownNormal);
    runModalDialog(dialog);
    int32_t ageing = 0, normal = 0;
    dialog.GetTimes(ageing, normal);
    const auto keptAsStored = [](int32_t stored, int32_t shown, int32_t now) {
        constexpr int32_t unit = TTvkMultiForm::kUnitsPerMicrosecond;
        return now == shown && stored / unit * unit == shown;
    };
    if (!keptAsStored(host.CompilerOptions.TempsMaxTache, shownAgeing, ageing))
        ChangeProjectSetting(host, TProjectSetting::MaxTime, ageing);
    if (!keptAsStored(host.CompilerOptions.TempsMaxModeNormal, shownNormal, normal))
        ChangeProjectSetting(host, TProjectSetting::NormalPriority, normal);
}

void TProjectCommands::Highlight()
{
    THostContext& host = main_.HostContext();
    if (host.ColorOpened)
        return;
    colour_ = new TColorForm(main_);
    colour_->show();
    host.ColorOpened = true;
}
