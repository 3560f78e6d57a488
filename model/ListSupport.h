#pragma once
// Small pieces shared by the task, variable and constant lists and their
// dialogs: list-box rows, name comparison, whole numbers as typed, the
// assistant's box and the signals to the main window.
#include "model/LinkList.h"
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QListWidget;

// The text of a row up to its first tab: the name of the item it shows.
QString RowName(const QListWidget* box, int row);
int RowCount(const QListWidget* box);   // 0 without a box

// Deletes a row and selects the row that now has its index, or the last row.
void DeleteRowKeepSelection(QListWidget* box, int row);

// Replaces the text of a row (adding it when the row is one past the end).
void SetRowText(QListWidget* box, int row, const QString& text);

// Names compared without regard to the case of the letters a to z (and only
// those: other letters must match exactly).
bool SameNameIgnoringCase(const QString& a, const QString& b);
QString NameKey(const QString& name);   // a to z in capitals: equal keys, same name

// Every item of a list, in list order.
template <class T>
QList<T*> AllItems(TTypedLinkList<T>& list)
{
    QList<T*> all;
    if (list.IsEmpty())
        return all;
    list.First();
    do
        all << list.Read();
    while (list.Next());
    return all;
}

// The items of a variable or constant list in the order of the rows that show
// them (list order without a box): each row takes the first item of its name,
// a to z in any case, not taken by an earlier row. Items without a row are left
// out.
template <class T>
QList<T*> InRowOrder(TTypedLinkList<T>& list, const QListWidget* box)
{
    QList<T*> all = AllItems(list);
    if (!box)
        return all;
    QHash<QString, QList<T*>> byName;
    for (T* item : all)
        byName[NameKey(item->Name)] << item;
    QList<T*> ordered;
    for (int row = 0; row < RowCount(box); ++row) {
        auto it = byName.find(NameKey(RowName(box, row)));
        if (it != byName.end() && !it->isEmpty())
            ordered << it->takeFirst();
    }
    return ordered;
}

// A whole number as the user types it: optional leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$" or "0x"; empty
// when the text is no such number or lies outside the signed 32-bit range.
std::optional<int32_t> ParseWholeNumber(const QString& text);

// The assistant's information box after a successful add, change or delete.
void ShowAssistantBox();

// The project changed since its last good compile.
void SetMustCompile();

// Asks the main window to close through its ordinary path (with its questions),
// once the current work is done.
void RequestMainWindowClose();

// The system's own detail added to a message: the file and what went wrong.
QString WithDetail(const QString& text, const QString& path, const QString& detail);
