#include "editor/EditorTable.h"
#include "editor/TaskFormMain.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/TaskList.h"
#include "model/services/ScreenPlace.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include <memory>

namespace {

QString Section(int task) { return QStringLiteral("Task%1").arg(task); }

struct TPlacementKey {
    const char* key;
    int (QRect::*get)() const;
};
constexpr TPlacementKey kPlacementKeys[] = {
    {"EditorLeft", &QRect::x},
    {"EditorTop", &QRect::y},
    {"EditorWidth", &QRect::width},
    {"EditorHeight", &QRect::height},
};

// The project file when it exists; empty otherwise (nothing is read or made).
QString ExistingProjectFile(const THostContext* host)
{
    if (!host || host->ProjectFile.isEmpty())
        return {};
    const QString path = resolvePath(host->ProjectFile);
    return fileExists(path) ? path : QString();
}

} // namespace

TEditorTable& EditorTable()
{
    static TEditorTable table;
    return table;
}

TEditorTable::~TEditorTable()
{
    for (QPointer<TTaskFormMain>& form : forms_)
        delete form.data();
    for (QPointer<TTaskFormMain>& form : leaving_)
        delete form.data();   // its pending deletion goes with it
}

void TEditorTable::Open(THostRef mainForm, TCardList** cardList, TConstList** constList, TVarList** varList,
                        TTaskList** taskList, THighLight* highLight)
{
    host_ = mainForm;
    cardList_ = cardList;
    constList_ = constList;
    varList_ = varList;
    taskList_ = taskList;
    highLight_ = highLight;
    EditorClosing = false;
}

TTaskFormMain* TEditorTable::Form(int task) const
{
    return task >= 0 && task < kEntries ? forms_[size_t(task)].data() : nullptr;
}

void TEditorTable::SetText(int task, const QString& name, const QByteArray* text)
{
    if (task < 0 || task >= kEntries)
        return;
    // An open window keeps its text and its change mark; it takes the name
    // the host now gives the task (a task renamed while it is open).
    if (TTaskFormMain* open = forms_[size_t(task)]) {
        if (open->windowTitle() != name)
            open->setWindowTitle(name);
        return;
    }
    auto* form = new TTaskFormMain(*this, task);
    RestorePlacement(*form, task);
    form->setWindowTitle(name);
    form->SetTaskText(text ? *text : QByteArray());
    forms_[size_t(task)] = form;
}

bool TEditorTable::GetText(int task, QByteArray* dest)
{
    TTaskFormMain* form = Form(task);
    if (!form || !dest)
        return false;
    dest->clear();
    if (!form->Modified())
        return false;
    // The mark is cleared only with the very bytes that were checked.
    TTaskFormMain::THandBack back = form->HandBack();
    if (back.bytes.isEmpty() || !form->TellHandBackProblem(back))
        return false;   // the user is told; the text and its mark stay in the window
    form->TakenBack(back.bytes);
    *dest = std::move(back.bytes);
    return true;
}

// A changed text that cannot be handed back (characters a task file cannot
// hold, or more bytes than a task text holds) has no length to take: -1, so
// that the caller keeps the window rather than freeing it, and asks GetText,
// whose box says why as the status bar does. An unchanged text hands nothing
// back: its length is that of the text the host holds, which the window
// closes on, even when its lines ended by a line feed alone would make it
// longer than a task text holds once ended by CR LF.
int32_t TEditorTable::GetTextLen(int task) const
{
    const TTaskFormMain* form = Form(task);
    if (!form)
        return 0;
    if (!form->Modified())
        return form->HeldLength();
    if (!form->HandBackProblem().isEmpty())
        return -1;
    return form->TaskTextLength();
}

void TEditorTable::DeleteText(int task)
{
    TTaskFormMain* form = Form(task);
    if (!form)
        return;
    if (form->EverShown())
        SavePlacement(*form, task);
    forms_[size_t(task)] = nullptr;
    form->hide();
    form->deleteLater();
    std::erase_if(leaving_, [](const QPointer<TTaskFormMain>& f) { return f.isNull(); });
    leaving_.emplace_back(form);
    EditorClosing = false;
}

void TEditorTable::Show(int task, int32_t line)
{
    TTaskFormMain* form = Form(task);
    if (!form)
        return;
    form->LineNumber = line;
    form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    form->show();
    form->raise();
    form->activateWindow();
}

void TEditorTable::ShowError(int task, int32_t position, const QString& message)
{
    if (TTaskFormMain* form = Form(task)) {
        form->ErrorText = message;
        form->ErrorPosition = position;
        form->show();
    }
}

void TEditorTable::WithForm(int task, void (TTaskFormMain::*action)())
{
    if (TTaskFormMain* form = Form(task))
        (form->*action)();
}

void TEditorTable::Print(int task) { WithForm(task, &TTaskFormMain::Print); }

void TEditorTable::Hide(int task) { WithForm(task, &TTaskFormMain::hide); }

void TEditorTable::Normal(int task) { WithForm(task, &TTaskFormMain::Normal); }

void TEditorTable::Manual(int task) { WithForm(task, &TTaskFormMain::Manual); }

void TEditorTable::Refresh(int task) { WithForm(task, &TTaskFormMain::Refresh); }

bool TEditorTable::WindowClosing(TTaskFormMain& form)
{
    if (EditorClosing) {
        beep();
        return false;
    }
    // A changed text the host could not store keeps its window open, so that
    // the user can shorten or correct it (or copy it out).
    if (form.Modified() && !form.CheckHandBack())
        return false;
    THostContext* host = Host();
    const bool lowered = host && host->TaskOpened > 0;
    if (lowered)
        --host->TaskOpened;
    EditorClosing = true;
    if (host)
        host->notify(kNotifyTaskClosed, form.TaskNumber);
    if (Form(form.TaskNumber) != &form)
        return true;
    // The host kept the window (it refused the text): it stays open as it was.
    EditorClosing = false;
    if (lowered)
        ++host->TaskOpened;
    return false;
}

void TEditorTable::RestorePlacement(TTaskFormMain& form, int task)
{
    TKeptPlace& place = places_[size_t(task)];
    place = TKeptPlace();
    const QString file = ExistingProjectFile(Host());
    if (!file.isEmpty()) {
        const IniFile ini(file);
        int values[4];
        bool stored = true;
        for (int i = 0; i < 4; ++i) {
            values[i] = ini.readInteger(Section(task), QLatin1String(kPlacementKeys[i].key), -1);
            if (values[i] < 0 && i >= 2)
                stored = false;   // no width or height: the window keeps its first place
        }
        if (stored)
            place.RestoreGeometry(form, QRect(values[0], values[1], values[2], values[3]));
    }
    // Where the window opens: the place it is written from at the close
    // only when the user moved or sized it since.
    place.Shown(form);
}

void TEditorTable::SavePlacement(const TTaskFormMain& form, int task) const
{
    const QString file = ExistingProjectFile(Host());
    const std::optional<QRect> place = places_[size_t(task)].GeometryToKeep(form);
    if (file.isEmpty() || !place)
        return;
    // The keys that changed, in one replacement of the project file, as its
    // keys are saved: a failure is told.
    TProjectFileEdit edit(file);
    for (const TPlacementKey& k : kPlacementKeys)
        edit.change(Section(task), QLatin1String(k.key), QString::number(((*place).*k.get)()));
    edit.commitOrTell();
}
