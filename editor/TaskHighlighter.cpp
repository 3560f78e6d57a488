#include "editor/TaskHighlighter.h"

namespace {

constexpr int kInComment = 1;

bool IsIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == '_' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsTypeMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == '$' || u == '%' || u == '#' || u == '&' || u == '!';
}

void Paint(QList<TTaskHighlighter::Kind>& kinds, int from, int to, TTaskHighlighter::Kind kind)
{
    for (int i = std::max(from, 0); i < to && i < kinds.size(); ++i)
        kinds[i] = kind;
}

// Rule 1: whole identifiers (with a type mark when the marked word is a
// keyword) that are keywords.
void PaintKeywords(const QString& line, const QSet<QString>& keywords, QList<TTaskHighlighter::Kind>& kinds)
{
    int i = 0;
    while (i < line.size()) {
        if (!IsIdentifierChar(line[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < line.size() && IsIdentifierChar(line[end]))
            ++end;
        const QString word = line.mid(i, end - i).toUpper();
        if (end < line.size() && IsTypeMark(line[end]) && keywords.contains(word + line[end]))
            Paint(kinds, i, end + 1, TTaskHighlighter::Keyword);
        else if (keywords.contains(word))
            Paint(kinds, i, end, TTaskHighlighter::Keyword);
        i = end;
    }
}

// Rules 2 to 4, read from left to right as the compiler reads the line:
// whichever of a string ("), a line comment (') or a block comment ({{)
// opens first runs to its own end, and nothing inside it opens another. A
// string ends at the next double quote (an unclosed one at the line's end),
// a line comment at the line's end, a block comment after "}}", on this line
// or a later one. Returns whether the line ends inside a block comment.
bool PaintStringsAndComments(const QString& line, bool inComment, QList<TTaskHighlighter::Kind>& kinds)
{
    static const QString close = QStringLiteral("}}");
    const int size = int(line.size());
    int i = 0;
    auto blockComment = [&](int from, int searchAt) {
        const int to = int(line.indexOf(close, searchAt));
        Paint(kinds, from, to < 0 ? size : to + 2, TTaskHighlighter::Comment);
        i = to < 0 ? size : to + 2;
        return to < 0;
    };
    if (inComment && blockComment(0, 0))
        return true;
    while (i < size) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            const int to = int(line.indexOf(QLatin1Char('"'), i + 1));
            Paint(kinds, i, to < 0 ? size : to + 1, TTaskHighlighter::String);
            i = to < 0 ? size : to + 1;
        } else if (c == QLatin1Char('\'')) {
            Paint(kinds, i, size, TTaskHighlighter::Comment);
            return false;
        } else if (c == QLatin1Char('{') && i + 1 < size && line[i + 1] == QLatin1Char('{')) {
            if (blockComment(i, i + 2))
                return true;
        } else {
            ++i;
        }
    }
    return false;
}

} // namespace

QColor AspectColor(uint32_t value) { return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF)); }

TTaskHighlighter::TTaskHighlighter(const QStringList& keywords, const THighLight& aspects, QObject* parent)
    : QSyntaxHighlighter(parent)
{
    for (const QString& word : keywords)
        keywords_.insert(word.toUpper());
    setAspects(aspects);
}

TTaskHighlighter* TTaskHighlighter::ForHints(const QStringList& keywords, QObject* parent)
{
    THighLight hint;
    hint.KeyWordAspect.ForeGroundColor = 0xFF0000;   // blue
    hint.KeyWordAspect.BackGroundColor = 0x80FFFF;   // pale yellow
    hint.NormalAspect.ForeGroundColor = 0x000000;
    hint.NormalAspect.BackGroundColor = 0x80FFFF;
    auto* highlighter = new TTaskHighlighter(keywords, hint, parent);
    highlighter->keywordsOnly_ = true;
    return highlighter;
}

void TTaskHighlighter::setAspects(const THighLight& aspects)
{
    const TAspect* byKind[4] = {&aspects.NormalAspect, &aspects.KeyWordAspect, &aspects.StringAspect,
                                &aspects.CommentAspect};
    for (int k = 0; k < 4; ++k) {
        formats_[k] = QTextCharFormat();
        formats_[k].setForeground(AspectColor(byKind[k]->ForeGroundColor));
        formats_[k].setBackground(AspectColor(byKind[k]->BackGroundColor));
    }
    rehighlight();
}

QList<TTaskHighlighter::Kind> TTaskHighlighter::Classify(const QString& line, bool inComment,
                                                          const QSet<QString>& keywords, bool* endsInComment,
                                                          bool keywordsOnly)
{
    QList<Kind> kinds(line.size(), Normal);
    PaintKeywords(line, keywords, kinds);
    bool ends = false;
    if (!keywordsOnly)
        ends = PaintStringsAndComments(line, inComment, kinds);
    if (endsInComment)
        *endsInComment = ends;
    return kinds;
}

void TTaskHighlighter::highlightBlock(const QString& text)
{
    bool ends = false;
    const QList<Kind> kinds = Classify(text, previousBlockState() == kInComment, keywords_, &ends, keywordsOnly_);
    setCurrentBlockState(ends ? kInComment : 0);
    int run = 0;
    for (int i = 1; i <= kinds.size(); ++i) {
        if (i == kinds.size() || kinds[i] != kinds[run]) {
            setFormat(run, i - run, formats_[kinds[run]]);
            run = i;
        }
    }
}
