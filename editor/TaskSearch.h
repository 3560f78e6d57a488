#pragma once
// Search in a task's text, line by line as the editor's find and replace
// dialogs do: from a place to the end of the text, the rest of the first line
// after the place, then whole lines; never across a line break. Without match
// case the comparison ignores case.
#include <QString>
#include <optional>

class QTextDocument;

struct TTextPlace {
    int line = 0;     // 0-based
    int column = 0;   // 0-based
};

struct TSearchHit {
    int line = 0;
    int column = 0;
    int length = 0;
};

// The first hit at or after from; none when the text holds no more (or the
// searched text is empty).
std::optional<TSearchHit> FindFrom(const QTextDocument& text, TTextPlace from, const QString& what, bool matchCase);
