#pragma once
// The task editor library's table: one editor window per task of the
// project, by the task's index in the host's task list (0 to 31, the most a
// project holds); an index beyond is ignored by every entry point. The
// library's entry points (Exports.cpp) are this class's functions.
//
// Guarantees:
// - SetText never replaces an existing window or its text (nor its change
//   mark); it gives the window the name it is handed as caption, so that a
//   task renamed while its window is open is named by its new name.
// - A window closed by the user tells the host at once (notification 4 with
//   its index) and is freed by DeleteText, which the host calls while it is
//   told; the window is freed once its close handler has returned
//   (deleteLater), never inside it. A window the host does not free (it
//   refused the text) stays open as it was.
// - A changed text the host could not store (longer than a task text holds,
//   or with a character Windows-1252 has no code for) is never handed back:
//   GetText refuses it and a close is refused, each time with a box that
//   says why; the text and its modified mark stay in the window.
// - While one window's close is being answered, closing any other is refused
//   with a beep.
// - Each window's place is kept in the project file under [Task<i>] (keys
//   EditorLeft, EditorTop, EditorWidth, EditorHeight beside the task's own),
//   read when the window is created (and put wholly on the nearest screen)
//   and written when it is freed after it was shown, if the user moved or
//   sized it; a project file that is not there is never made.
#include "model/host/Libraries.h"
#include "model/services/ScreenPlace.h"
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

class TTaskFormMain;

class TEditorTable {
public:
    static constexpr int kEntries = 32;

    TEditorTable() = default;
    // The windows still held, and those freed whose deferred deletion has not
    // come yet (the program closing inside an event), are freed with the
    // library: their code goes with it.
    ~TEditorTable();

    void Open(THostRef mainForm, TCardList** cardList, TConstList** constList, TVarList** varList,
              TTaskList** taskList, THighLight* highLight);
    void SetText(int task, const QString& name, const QByteArray* text);
    bool GetText(int task, QByteArray* dest);
    int32_t GetTextLen(int task) const;
    void DeleteText(int task);
    void Show(int task, int32_t line);
    void ShowError(int task, int32_t position, const QString& message);
    void Print(int task);
    void Hide(int task);
    void Normal(int task);
    void Manual(int task);
    void Refresh(int task);

    // The window of a task, or null.
    TTaskFormMain* Form(int task) const;

    // What the windows read of the host, through the addresses Open kept.
    THostContext* Host() const { return host_ ? *host_ : nullptr; }
    TTaskList* TaskList() const { return taskList_ ? *taskList_ : nullptr; }
    TCardList* CardList() const { return cardList_ ? *cardList_ : nullptr; }
    TConstList* ConstList() const { return constList_ ? *constList_ : nullptr; }
    TVarList* VarList() const { return varList_ ? *varList_ : nullptr; }
    THighLight HighLight() const { return highLight_ ? *highLight_ : THighLight{}; }

    // The window's close handler: false (with a beep) while another close is
    // being answered, false (with a box) for a changed text the host could
    // not store; otherwise the host is told and answers before this returns,
    // and the result says whether it freed the window.
    bool WindowClosing(TTaskFormMain& form);
    bool EditorClosing = false;

private:
    // Runs the window's action when the task has a window.
    void WithForm(int task, void (TTaskFormMain::*action)());
    void RestorePlacement(TTaskFormMain& form, int task);
    void SavePlacement(const TTaskFormMain& form, int task) const;

    THostRef host_ = nullptr;
    TCardList** cardList_ = nullptr;
    TConstList** constList_ = nullptr;
    TVarList** varList_ = nullptr;
    TTaskList** taskList_ = nullptr;
    THighLight* highLight_ = nullptr;
    std::array<QPointer<TTaskFormMain>, kEntries> forms_{};
    std::array<TKeptPlace, kEntries> places_{};   // each window's place in the project file
    std::vector<QPointer<TTaskFormMain>> leaving_;   // freed, their deletion still to come
};

// The library's one table.
TEditorTable& EditorTable();
