#pragma once
// The watch list: up to 40 values the poll thread fetches for the terminal.
// The entries live in the host context's watch request table (TvkData's
// Request), the poll thread's answers in its Answer table, entry n answering
// request n; the list box shows one item per entry, "name<tab>value".
//
// Guarantees:
// - The tables are read and written only under the mailbox's lock, so the
//   poll thread never sends a table half changed.
// - At most 40 entries: an add beyond them is refused with a beep, and a
//   project file that lists more loads the first 40 that still match.
// - Loading walks the entries the file holds, never the numbers its count
//   names: a damaged count can neither hang it nor lose the entries.
// - A delete moves the answers with their entries, so no entry ever shows
//   the value of another.
// - Every add and delete saves the whole list to the project file's
//   [Terminal] and [Request<n>] sections. Of [Terminal] only the list's own
//   keys (Number, Request<n>) change: the window's place and any other key
//   stay byte for byte.
// - An entry is made only for a value of a type the list can show (bit,
//   byte, 16-bit, 32-bit, real) at an address the project knows: a name
//   that does not resolve to one (a global the last compile did not place, a
//   string) gives no entry when picked, and is dropped when loaded, as an
//   entry that no longer matches the project is.
#include "model/protocol/Status.h"
#include "terminal/TermContext.h"
#include "terminal/TermReferences.h"
#include <QString>
#include <optional>

class QListWidget;

// The format (a type code) in which a card status value is shown, by the
// card's model and the status item; nothing for items that have none.
std::optional<int> CardStatusFormat(uint8_t model, uint8_t cardInfoType);

class TTermWatchList {
public:
    TTermWatchList(const TTermContext& context, QListWidget* box);

    int Count() const;
    bool Full() const { return Count() >= kDataNumbers; }
    // Appends an entry (the picked text and request) and saves the list;
    // refused with a beep when the list is full, another user request runs,
    // or the pick names nothing the controller can be polled for (a string
    // local: no watch request).
    bool Add(const QString& pickText, const TDataRequest& request);
    // Removes the selected entry and saves the list; nothing without a
    // selection, a beep while another user request runs.
    bool DeleteSelected();
    bool Delete(int item);

    void SaveWatchList();
    void LoadWatchList();
    // Shows the answers; an item is rewritten only when its text changes.
    void ShowWatchValues();

    // The text of an entry's value as the list shows it.
    QString ValueText(const TDataRequest& request, const tTypeBase& answer) const;

private:
    // Adds a loaded entry (false once the table is full).
    bool Append(const QString& name, const TDataRequest& request);
    void LoadEntry(const QString& name, int dataType, const QString& section, class IniFile& ini);

    const TTermContext& context_;
    TTermReferences refs_;
    QListWidget* box_;
};
