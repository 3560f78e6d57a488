#pragma once
// The compiler's map files as the terminal reads them: the project map
// (<folder>/<project>.MAP, one line per global variable of the data segment)
// and the task maps (<folder>/<task>.MAP: the task's current-line word
// "Trace" and one line per local variable). A symbol line is the name, a tab
// and the address SSSS:OOOO; a line without ":" carries no symbol. Only these
// facts are relied on, so headings and the other sections pass unread.
//
// A map that is missing or cannot be read gives no symbols; nothing is
// reported, the reference is then simply no map reference.
#include <QList>
#include <QString>
#include <optional>

// <folder>/<project>.MAP, found whatever its case.
QString ProjectMapFile(const QString& projectFile);
// <folder>/<task>.MAP, found whatever its case.
QString TaskMapFile(const QString& projectFile, const QString& taskName);

// The address text (the 9 characters from 4 before the line's first ":") of
// the first line that holds a ":", begins with the name (compared in upper
// case) and has a tab right after it.
std::optional<QString> FindMapAddress(const QString& mapFile, const QString& name);

// One symbol line of a task map: the name (the characters before the tab that
// stands 5 before the first ":") and its address text.
struct TMapSymbol {
    QString Name;
    QString Address;
};
// Every line of the map that holds a ":", in file order.
QList<TMapSymbol> ReadMapSymbols(const QString& mapFile);
