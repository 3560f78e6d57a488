/*
 * Ties variable indexes to at most ten editor windows and keeps the one cam graph that belongs to
 * an editor. A search turns an index into a slot, slots counting from 1 so that 0 can mean none.
 * Windows and graph are held through QPointer, so one that Qt has deleted reads as null. Letting a
 * window go empties its slot first, then hides it and leaves the deletion to the event loop.
 */
#include "data/DataTable.h"
#include "data/GraphicDialog.h"
#include "data/VarFormMain.h"
#include "model/project/VarList.h"

TDataTable& DataTable()
{
    static TDataTable table;
    return table;
}

TDataTable::~TDataTable()
{
    // The graph goes before the editors because it refers to one of them. Plain delete is used, as
    // deleteLater would need an event loop that still runs.
    delete graph_.data();
    for (TDataWindowSlot& s : DataWindows)
        delete s.Form.data();
}

void TDataTable::Open(THostRef mainForm, TCardList** cardList)
{
    host_ = mainForm;
    cardList_ = cardList;
    // Every slot is free afterwards; a window still held goes, so none is lost.
    for (int slot = 1; slot <= kSlots; ++slot)
        if (DataWindows[size_t(slot - 1)].Used)
            FreeSlot(slot);
}

int TDataTable::FindDataWindow(int32_t id) const
{
    // A used slot whose window Qt has already deleted matches no index. SetData refuses an index
    // that is found, so there is no second match to choose from.
    int found = 0;
    for (int i = 1; i <= kSlots; ++i) {
        const TDataWindowSlot& s = DataWindows[size_t(i - 1)];
        if (s.Used && s.Form && s.Form->Id == id)
            found = i;
    }
    return found;
}

int TDataTable::FindFreeSlot() const
{
    for (int i = 1; i <= kSlots; ++i)
        if (!DataWindows[size_t(i - 1)].Used)
            return i;
    return 0;
}

TVarFormMain* TDataTable::Form(int32_t id) const
{
    const int slot = FindDataWindow(id);
    return slot ? DataWindows[size_t(slot - 1)].Form.data() : nullptr;
}

void TDataTable::FreeSlot(int slot)
{
    TDataWindowSlot& s = DataWindows[size_t(slot - 1)];
    TVarFormMain* form = s.Form.data();
    // Emptied before the hide handlers run: whatever they call back, a lookup of this index
    // already finds nothing.
    s.Form = nullptr;
    s.Used = false;
    if (!form)
        return;
    if (graph_ && graph_->EditorForm() == form) {
        // The graph goes first: it gives the editor its place back and must
        // never outlive it.
        graph_->hide();
        FreeGraph();
        // The graph's hidden signal is queued and has not reached the editor yet, so its flag is
        // cleared here.
        form->GraphShown = false;
    }
    form->hide();   // its hide handler writes the cam options
    form->deleteLater();
}

bool TDataTable::SetData(int32_t id, const TVar* v)
{
    if (!v)
        return false;
    // An open window keeps its edits: Show brings it forward.
    if (FindDataWindow(id) != 0)
        return false;
    const int slot = FindFreeSlot();
    if (slot == 0)
        return false;
    auto* form = new TVarFormMain(*this);
    form->Initialise(id, *v, CardList());
    DataWindows[size_t(slot - 1)] = {form, true};
    return true;
}

// A window with a cell the close test refuses hands nothing back: the cell
// is shown and the user told, so that no other value is saved for it.
bool TDataTable::GetData(int32_t id, TVar* v) const
{
    TVarFormMain* form = Form(id);
    if (!form || !v)
        return false;
    form->Grid()->CommitEdit();
    int column = 0, row = 0;
    if (form->FirstInvalidCell(column, row)) {
        form->RefuseTakeBack(column, row);
        return false;
    }
    return form->ReadGrid(*v);
}

int32_t TDataTable::GetDataLen(int32_t id) const
{
    const TVarFormMain* form = Form(id);
    if (!form)
        return 0;
    // Committed first, or a text still being typed would escape the test. The -1 below keeps a
    // refused cell apart from 0, no window.
    form->Grid()->CommitEdit();
    int column = 0, row = 0;
    return form->FirstInvalidCell(column, row) ? -1 : form->Count;
}

void TDataTable::DeleteData(int32_t id)
{
    if (const int slot = FindDataWindow(id))
        FreeSlot(slot);
}

void TDataTable::Show(int32_t id)
{
    if (TVarFormMain* form = Form(id)) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void TDataTable::Hide(int32_t id)
{
    if (TVarFormMain* form = Form(id))
        form->hide();
}

void TDataTable::WindowClosed(const TVarFormMain& form)
{
    if (THostContext* host = Host())
        host->notify(kNotifyDataClosed, form.Id);
}

// ---------------------------------------------------------------- the graph

void TDataTable::OpenGraph(TVarFormMain& editor, const TCamScales& scales, double masterSpeed)
{
    auto* graph = new TGraphicDialog(editor);
    graph_ = graph;
    graph->SetTable(scales, masterSpeed);
    // Queued, so GraphClosed runs after the graph's hide handler has returned; with the editor as
    // context, the connection ends when the editor is destroyed.
    QObject::connect(graph, &TGraphicDialog::hidden, &editor, [form = &editor] { form->GraphClosed(); },
                     Qt::QueuedConnection);
    graph->show();
}

void TDataTable::RefreshGraph(const TCamScales& scales, double masterSpeed)
{
    if (graph_)
        graph_->SetTable(scales, masterSpeed);
}

void TDataTable::SetGraphCursor(double master)
{
    if (graph_)
        graph_->SetCursor(master);
}

TGraphicDialog* TDataTable::GraphicDialog() const { return graph_.data(); }

void TDataTable::FreeGraph()
{
    if (TGraphicDialog* graph = graph_.data()) {
        // Cleared at once, so that refresh and cursor calls stop here while the window waits for
        // its deletion.
        graph_ = nullptr;
        graph->disconnect();
        graph->deleteLater();
    }
}
