#pragma once
// The instruction line codec: a line such as ` X = Edit(1,2,3,0,0,0) ' note`
// is split into its leading blanks (Prefix), the text before the first "("
// (Cmd), the parameters between that "(" and the last ")" of the line, and
// what follows (Postfix), and rebuilt from those parts. The EDIT and FORMAT$
// dialogs and the screen designers share it.
//
// The split knows nothing of quotes or nested parentheses: every "," between
// the first "(" and the last ")" separates two parameters, each kept with its
// blanks. At most kMaxParams parameters are taken: a longer list is refused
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

// Splits Line into Prefix, Cmd, parameters and Postfix. False (with parts
// left as they were given, the table emptied) when the list holds more than
// kMaxParams parameters. A line without "(" before its last ")" is all Cmd;
// Postfix is then left as it was.
bool StrToCmd(QString& prefix, const QString& line, QString& cmd, TParamTab& paramTab, QString& postfix);
bool StrToCmd(const QString& line, TCmdLine& parts);

// Prefix + Cmd, then "(" + the parameters joined by "," + ")" when there are
// any, then Postfix; at most 255 characters, like every line of a task.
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
