#pragma once
// The data library's state behind its seven entry points: the addresses Open
// keeps, the table of ten editor windows keyed by variable index, and the one
// cam graph window.
//
// Guarantees:
// - At most ten windows; SetData for an index that has one keeps that window
//   with its edits (Show then brings it forward) and returns false, as it
//   does when all ten are used.
// - A window closed by the user tells the host (notification 3 with its
//   index); DeleteData, which the host calls while it is told, frees it once
//   its close handler has returned (deleteLater), never inside it.
// - Freeing an editor closes its cam graph first; one graph exists at a time,
//   and a second editor's graph button meanwhile only beeps.
#include "model/host/Libraries.h"

#include <QPointer>
#include <array>

class TGraphicDialog;
class TVarFormMain;
struct TCamScales;
class TStringGrid;

class TDataTable {
public:
    static constexpr int kSlots = 10;

    TDataTable() = default;
    ~TDataTable();

    void Open(THostRef mainForm, TCardList** cardList);
    bool SetData(int32_t id, const TVar* v);
    // The window's values into v; false, with the refused cell shown and a
    // box, when one is invalid.
    bool GetData(int32_t id, TVar* v) const;
    // The element count; -1 when a cell is invalid (GetData says which).
    int32_t GetDataLen(int32_t id) const;
    void DeleteData(int32_t id);
    void Show(int32_t id);
    void Hide(int32_t id);

    // The window of an index, or null.
    TVarFormMain* Form(int32_t id) const;
    THostContext* Host() const { return host_ ? *host_ : nullptr; }
    TCardList* CardList() const { return cardList_ ? *cardList_ : nullptr; }

    // The cam graph: opened for one editor, refreshed, its cursor moved, freed.
    void OpenGraph(TVarFormMain& editor, const TCamScales& scales, double masterSpeed);
    void RefreshGraph(const TCamScales& scales, double masterSpeed);
    void SetGraphCursor(double master);
    void FreeGraph();
    TGraphicDialog* GraphicDialog() const;

    // The window's close: tells the host, which answers before this returns.
    void WindowClosed(const TVarFormMain& form);

private:
    int FindDataWindow(int32_t id) const;   // 1 to 10, 0 when none
    int FindFreeSlot() const;
    void FreeSlot(int slot);

    struct TDataWindowSlot {
        QPointer<TVarFormMain> Form;
        bool Used = false;
    };
    THostRef host_ = nullptr;
    TCardList** cardList_ = nullptr;
    std::array<TDataWindowSlot, kSlots> DataWindows{};
    QPointer<TGraphicDialog> graph_;
};

// The library's one table.
TDataTable& DataTable();
