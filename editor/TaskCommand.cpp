#include "editor/TaskCommand.h"

namespace {
constexpr int kLineCapacity = 255;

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

bool StrToCmd(QString& prefix, const QString& line, QString& cmd, TParamTab& paramTab, QString& postfix)
{
    paramTab.Tab.clear();
    int blanks = 0;
    while (blanks < line.size() && line[blanks] == QLatin1Char(' '))
        ++blanks;
    const QString rest = line.mid(blanks);
    const int open = rest.indexOf(QLatin1Char('('));
    int close = rest.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        close = rest.size();
    if (open < 0 || open >= close) {
        prefix = line.left(blanks);
        cmd = rest;
        return true;
    }
    // Parameters: each "," ends one; the text after the last "," is one more
    // when it is not empty.
    const QString list = rest.mid(open + 1, close - open - 1);
    QStringList params = list.split(QLatin1Char(','));
    if (params.last().isEmpty())
        params.removeLast();
    if (params.size() > TParamTab::kMaxParams)
        return false;
    prefix = line.left(blanks);
    cmd = rest.left(open);
    postfix = rest.mid(close + 1);
    paramTab.Tab = params;
    return true;
}

bool StrToCmd(const QString& line, TCmdLine& parts)
{
    return StrToCmd(parts.Prefix, line, parts.Cmd, parts.ParamTab, parts.Postfix);
}

QString CmdToStr(const QString& prefix, const QString& cmd, const TParamTab& paramTab, const QString& postfix)
{
    QString s = (prefix + cmd).left(kLineCapacity);
    if (paramTab.Number() > 0)
        s = (s + QLatin1Char('(') + paramTab.Tab.join(QLatin1Char(',')) + QLatin1Char(')')).left(kLineCapacity);
    return (s + postfix).left(kLineCapacity);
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
