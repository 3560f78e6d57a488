#include "editor/TaskCommand.h"

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
} // namespace

QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

namespace {

// Where the code of a line ends: at its first comment (a "'" or a "{{"
// outside a string), else at its end.
int CodeEnd(QStringView text)
{
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\'')
                             || (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{'))))
            return i;
    }
    return int(text.size());
}

// The "(" that opens the instruction's parameter list, outside strings and
// before end: the first one, or with words the first that follows one of
// them standing as a whole word; -1 when there is none.
int CallOpening(const QString& text, int end, const QStringList& words)
{
    bool quoted = false;
    for (int i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('(') && (words.isEmpty() || !TextBeforeWord(text.left(i), words).isNull()))
            return i;
    }
    return -1;
}

// The parameters of the list opened at open: split at each "," that stands
// outside strings and nested parentheses, up to the matching ")" (or to end
// when the list is not closed before it). Returns where the list ends: the
// ")" or end.
int SplitParameters(const QString& text, int open, int end, QStringList& params)
{
    bool quoted = false;
    int depth = 0;
    int from = open + 1;
    int i = from;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth-- == 0)
            break;
        else if (c == QLatin1Char(',') && depth == 0) {
            params << text.mid(from, i - from);
            from = i + 1;
        }
    }
    // A list that runs to the code's end leaves its trailing blanks to what
    // follows; the text after the last "," is a parameter when not empty.
    const QString last = i < end ? text.mid(from, i - from) : RTrim(text.mid(from, i - from));
    if (!last.isEmpty())
        params << last;
    return i < end ? i : from + int(last.size());
}

} // namespace

bool StrToCmd(const QString& line, TCmdLine& parts, const QStringList& words)
{
    int blanks = 0;
    while (blanks < line.size() && line[blanks] == QLatin1Char(' '))
        ++blanks;
    const QString rest = line.mid(blanks);
    const int end = CodeEnd(rest);
    const int open = CallOpening(rest, end, words);
    if (open < 0) {
        // No parameter list: the code is Cmd, the blanks and comment after it
        // are Postfix.
        parts.Prefix = line.left(blanks);
        parts.Cmd = RTrim(rest.left(end));
        parts.ParamTab.Tab.clear();
        parts.Postfix = rest.mid(parts.Cmd.size());
        return true;
    }
    QStringList params;
    const int close = SplitParameters(rest, open, end, params);
    if (params.size() > TParamTab::kMaxParams) {
        parts.ParamTab.Tab.clear();
        return false;
    }
    parts.Prefix = line.left(blanks);
    parts.Cmd = rest.left(open);
    parts.ParamTab.Tab = params;
    parts.Postfix = rest.mid(close < end && rest[close] == QLatin1Char(')') ? close + 1 : close);
    return true;
}

bool StrToCmd(QString& prefix, const QString& line, QString& cmd, TParamTab& paramTab, QString& postfix)
{
    TCmdLine parts{prefix, cmd, {}, postfix};
    const bool ok = StrToCmd(line, parts);
    prefix = parts.Prefix;
    cmd = parts.Cmd;
    paramTab = parts.ParamTab;
    postfix = parts.Postfix;
    return ok;
}

QString CmdToStr(const QString& prefix, const QString& cmd, const TParamTab& paramTab, const QString& postfix)
{
    QString s = prefix + cmd;
    if (paramTab.Number() > 0)
        s += QLatin1Char('(') + paramTab.Tab.join(QLatin1Char(',')) + QLatin1Char(')');
    return s + postfix;
}

QString CmdToStr(const TCmdLine& parts) { return CmdToStr(parts.Prefix, parts.Cmd, parts.ParamTab, parts.Postfix); }

bool FitsInLiteral(QStringView text) { return !text.contains(QLatin1Char('"')); }

QString Quoted(QString text)
{
    text.remove(QLatin1Char('"'));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString UpperOutsideQuotes(const QString& s)
{
    QString out = s;
    bool quoted = false;
    for (QChar& c : out) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted)
            c = c.toUpper();
    }
    return out;
}

QString TextBeforeWord(const QString& cmd, const QStringList& words)
{
    const QString upper = cmd.toUpper();
    for (const QString& word : words) {
        if (!upper.endsWith(word))
            continue;
        const int at = cmd.size() - word.size();
        if (at > 0 && isNameChar(cmd[at - 1]))
            continue;
        return cmd.left(at);
    }
    return QString();
}

int ByteValue(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    unsigned value = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        value = (value * 10 + unsigned(text[i++].unicode() - '0')) & 0xFFFFu;
    if (negative)
        value = 0x10000u - value;
    return int(value % 256u);
}
