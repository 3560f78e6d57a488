#pragma once
// The instruction line codec: a line such as ` X = Edit(1,2,3,0,0,0) ' note`
// is split into its leading blanks (Prefix), the text before the
// instruction's "(" (Cmd), the parameters of that call, and everything after
// the call's own ")" (Postfix), and rebuilt from those parts. The EDIT and
// FORMAT$ dialogs share it.
//
// The split reads the line as the compiler does: a string runs from a double
// quote to the next, a "'" or a "{{" outside a string starts a comment that
// ends the code, and parentheses nest. The parameters are the texts between
// the commas that stand outside strings and nested parentheses, each kept
// with its blanks; what follows the call is kept as it stands, whatever it
// holds, and no line is ever cut, so a split and a rebuild give the line
// back. At most kMaxParams parameters are taken: a longer list is refused
// and nothing is split, so no caller ever works on a line cut short.
#include <QString>
#include <QStringList>

struct TParamTab {
    static constexpr int kMaxParams = 100;
    QStringList Tab;   // the parameters in order; Number() of them
    int Number() const { return int(Tab.size()); }
};

struct TCmdLine {
    QString Prefix;
    QString Cmd;
    TParamTab ParamTab;
    QString Postfix;
};

// Splits Line into Prefix, Cmd, parameters and Postfix. The call is the
// first "(" outside strings and before any comment; with words, the first
// that follows one of them standing as a whole word (so that another call in
// front of the instruction is left in Cmd). A list not closed before the
// comment or the line's end runs to there. A line without such a call is
// all Cmd, but for the blanks and comment at its end, which are Postfix.
// False (the table emptied, the other parts as they were given) when the
// list holds more than kMaxParams parameters.
bool StrToCmd(const QString& line, TCmdLine& parts, const QStringList& words = {});
bool StrToCmd(QString& prefix, const QString& line, QString& cmd, TParamTab& paramTab, QString& postfix);

// Prefix + Cmd, then "(" + the parameters joined by "," + ")" when there are
// any, then Postfix, whatever its length.
QString CmdToStr(const QString& prefix, const QString& cmd, const TParamTab& paramTab, const QString& postfix);
QString CmdToStr(const TCmdLine& parts);

// S without its leading (LTrim) or trailing (RTrim) blanks; tabs stay.
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// The text between the double quotes of a string literal the dialogs and
// designers write. The task language has no way to write a double quote
// inside a string (a string ends at the next one), so a text holding one
// does not fit; Quoted drops them, so that the line written stays valid.
bool FitsInLiteral(QStringView text);
QString Quoted(QString text);

// Upper case outside double quotes: a string literal stays as written.
QString UpperOutsideQuotes(const QString& s);

// When Cmd ends in one of the words (compared in upper case) standing as a
// whole word (not the end of a longer name such as CREDIT), the text before
// that word; else a null string. Words are tried in the order given.
QString TextBeforeWord(const QString& cmd, const QStringList& words);

// The decimal value of a parameter as the dialogs read it: leading digits
// only (blanks first skipped, an optional sign), 0 when there are none,
// then taken modulo 256.
int ByteValue(const QString& text);
