#pragma once
// The colouring of a task's text. Keywords are painted first; strings and
// comments then over them, read from left to right as the compiler reads the
// line, each with the foreground and background of its aspect in the colour
// scheme:
//   - keywords (any case, whole words: a keyword inside an identifier is left),
//   - strings from a double quote to the next one on the line (an unclosed
//     one to the line's end),
//   - line comments from "'" to the line's end,
//   - block comments from "{{" to "}}", both delimiters included, running on
//     over the following lines until "}}" comes (a lone "{" starts nothing).
// Whichever of a string or a comment opens first runs to its own end and
// nothing inside it opens another: an apostrophe inside a string is text, a
// double quote inside a comment is comment. Characters no rule takes keep
// the normal aspect.
#include "model/host/HostContext.h"
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// A TAspect colour (red in the low byte) as a Qt colour.
QColor AspectColor(uint32_t value);

class TTaskHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum Kind { Normal, Keyword, String, Comment };

    // keywords: matched without regard to case; the aspects give the colours.
    TTaskHighlighter(const QStringList& keywords, const THighLight& aspects, QObject* parent = nullptr);
    // The hint strip's single rule: keywords in blue on pale yellow.
    static TTaskHighlighter* ForHints(const QStringList& keywords, QObject* parent);

    void setAspects(const THighLight& aspects);
    const QTextCharFormat& format(Kind kind) const { return formats_[kind]; }

    // What each character of a line is, with the state the line leaves (true:
    // inside a block comment) from the state the line before left.
    static QList<Kind> Classify(const QString& line, bool inComment, const QSet<QString>& keywords,
                                bool* endsInComment, bool keywordsOnly = false);

protected:
    void highlightBlock(const QString& text) override;

private:
    QSet<QString> keywords_;   // upper case
    QTextCharFormat formats_[4];
    bool keywordsOnly_ = false;
};
