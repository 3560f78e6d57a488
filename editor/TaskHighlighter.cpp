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

// Rule 2: strings between double quotes.
void PaintStrings(const QString& line, QList<TTaskHighlighter::Kind>& kinds)
{
    int from = line.indexOf(QLatin1Char('"'));
    while (from >= 0) {
        const int to = line.indexOf(QLatin1Char('"'), from + 1);
        Paint(kinds, from, to < 0 ? line.size() : to + 1, TTaskHighlighter::String);
        if (to < 0)
            break;
        from = line.indexOf(QLatin1Char('"'), to + 1);
    }
}

// Rule 4: block comments; returns whether the line ends inside one.
bool PaintBlockComments(const QString& line, bool inComment, QList<TTaskHighlighter::Kind>& kinds)
{
    static const QString open = QStringLiteral("{{"), close = QStringLiteral("}}");
    int from = inComment ? 0 : line.indexOf(open);
    int searchAt = inComment ? 0 : from + 2;
    while (from >= 0) {
        const int to = line.indexOf(close, searchAt);
        if (to < 0) {
            Paint(kinds, from, line.size(), TTaskHighlighter::Comment);
            return true;
        }
        Paint(kinds, from, to + 2, TTaskHighlighter::Comment);
        from = line.indexOf(open, to + 2);
        searchAt = from + 2;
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
    if (!keywordsOnly) {
        PaintStrings(line, kinds);
        const int quote = line.indexOf(QLatin1Char('\''));
        if (quote >= 0)
            Paint(kinds, quote, line.size(), Comment);
        ends = PaintBlockComments(line, inComment, kinds);
    }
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
