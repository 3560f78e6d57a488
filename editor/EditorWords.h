#pragma once
// The words the task editor knows: the keywords it colours (Str/KEYWORD.STR,
// one a line) and the syntax hints it shows under the text (Str/SYNTAX.STR,
// INI text: section = language index, key = the word in upper case, value =
// the hint's lines separated by "/"). Both files lie beside the program; a
// missing file gives no keywords or no hints, and nothing is reported.
#include <QString>
#include <QStringList>

// The word of line that holds the 1-based position: the longest run of "$",
// letters and "_" around it (digits are not word characters). Empty when the
// position is outside the line or its character is not a word character.
QString GetWord(const QString& line, int position);

// The hint of a word from Str/SYNTAX.STR in the user's language; empty for an
// empty word or a word without a hint.
QString GetSyntax(const QString& word);

// The lines of a hint: its pieces between "/".
QStringList HintLines(const QString& hint);

// The keywords of Str/KEYWORD.STR, each line as it stands (at most 255
// characters), blank lines left out.
QStringList ReadKeywords();
