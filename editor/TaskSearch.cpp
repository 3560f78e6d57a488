/*
 * Walks the document's blocks from the starting place and returns the first match, so a hit never
 * spans two blocks.
 */
#include "editor/TaskSearch.h"
#include <QTextBlock>
#include <QTextDocument>

std::optional<TSearchHit> FindFrom(const QTextDocument& text, TTextPlace from, const QString& what, bool matchCase)
{
    if (what.isEmpty())
        return std::nullopt;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int column = from.column;
    for (QTextBlock block = text.findBlockByNumber(from.line); block.isValid(); block = block.next()) {
        const QString line = block.text();
        // A column past the line's end skips that line; the search goes on at the start of the
        // next.
        const int at = column <= line.size() ? int(line.indexOf(what, column, cs)) : -1;
        if (at >= 0)
            return TSearchHit{block.blockNumber(), at, int(what.size())};
        column = 0;
    }
    return std::nullopt;
}
