/*
 * Finds the word at a position in a line, looks up its hint and loads the keyword list. A word
 * from GetWord can go to GetSyntax, whose result HintLines splits into lines. No state is kept
 * here between calls.
 */
#include "editor/EditorWords.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include <QFile>

namespace {

constexpr int kShortString = 255;

bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == '$' || u == '_' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

QString ProgramFile(const QString& relative) { return resolvePath(programFolder() + QLatin1Char('/') + relative); }

} // namespace

QString GetWord(const QString& line, int position)
{
    // The cut comes before the range check, so a position past 255 gives no word.
    const QString text = line.left(kShortString);
    const int at = position - 1;
    if (at < 0 || at >= text.size() || !IsWordChar(text[at]))
        return {};
    // For "A1 PRINT$(" and position 5, at is 4 and the run grows to 3..8, giving "PRINT$".
    int first = at, last = at;
    while (first > 0 && IsWordChar(text[first - 1]))
        --first;
    while (last + 1 < text.size() && IsWordChar(text[last + 1]))
        ++last;
    return text.mid(first, last - first + 1);
}

QString GetSyntax(const QString& word)
{
    if (word.isEmpty())
        return {};
    const IniFile syntax(ProgramFile(QStringLiteral("Str/SYNTAX.STR")));
    return LanguageText(syntax.readString(QString::number(ReadLanguage()), word.toUpper())).left(kShortString);
}

QStringList HintLines(const QString& hint) { return hint.split(QLatin1Char('/')); }

QStringList ReadKeywords()
{
    QFile file(ProgramFile(QStringLiteral("Str/KEYWORD.STR")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        // Splitting at LF leaves the CR of a CR LF ending, which would become part of the keyword.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            words << decode1252(line).left(kShortString);
    }
    return words;
}
