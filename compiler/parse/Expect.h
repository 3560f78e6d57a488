#pragma once
// What every parsing routine shares: the check that the current token is the
// one expected, the line marker of the trace and debug code options, and the
// names of the compiler's own labels.
#include "compiler/parse/ParseStage.h"
#include "compiler/front/Token.h"
#include "compiler/parse/CompileState.h"
#include <QString>
#include <cstdint>

// Returns when the current token's kind is in kinds and, for a keyword, its
// text equals text; else EFind "Find <kind> <text>: <expected kinds> <text>
// expected", unless the token is a name or value right after a value's name
// where an argument or the line ends (V W): that is ESyntaxic, in one
// sentence that says what follows what and what to do. Reads no token.
void ExpectToken(TCompileState& s, const TKindSet& kinds, const QString& text);

// Reads the keyword after a block's END: returns when it is keyword, the
// block's own. Another word is refused with EFind in one sentence: a block
// open around this one that it ends too early, a block that is not open
// at all ("END IF: no IF is open here to end; ..."), or a word that begins
// no block END ends (a loop ending in UNTIL or NEXT, or no block at all:
// "END SELECT: SELECT begins no block of the language, ..."). Any other token is
// refused as ExpectToken refuses it. Reads no token.
void ExpectBlockEnd(TCompileState& s, const QString& keyword);

// A name given to a SUB or a label, or named by a jump or a call, must be a
// word of its own: one the project (a card or channel of the rack, a global
// constant or variable) or the language (a keyword, a truth word) already
// gives a meaning is refused with ESyntaxic, in one sentence that says what
// the word is and what the statement needs: "<statement> <word>: <word> is
// <what>; <need>." Reads no token; returns for any other token.
void RefuseNameTaken(TCompileState& s, const TToken& t, const QString& statement, const QString& need);

// A token as a refusal names it: a word, name or number as the text writes
// it, a text in its quotes, a sign in single quotes, a keyword as it is.
QString WrittenToken(const TCompileState& s, const TToken& t);

// What a name of the rack is, as a refusal says it, with its card named as
// the project writes it: "a channel of card In" for an input, output or
// analogue channel, "the name of card In" for the card itself, "a block of
// channels of card In" for a block; "a name of a card of the rack" for a
// time base.
QString RackNameWhat(const TCompileState& s, const TToken& t);

// A label and a SUB of one task share the listings' one name space: a name
// that `others` (the task's names of the other kind, with the line of each)
// already holds is refused with ESyntaxic at the second of the two, naming
// both: "<statement> <name>: <name> is already the name of a <other> on line
// <n>; a label and a SUB of one task cannot share a name, so rename one."
void RefuseLabelAndSubOfOneName(const QString& statement, const QString& name, const QHash<QString, uint16_t>& others,
                                const char* other);

// The marker at the start of a non-empty line, by the code option: the trace
// word receives the line number (trace code), the runtime's debug call is made
// with it (debug code), or nothing.
void GeneLineMarker(TCompileState& s);

// A new label of the compiler's own: "_LAB" and the next number of the label
// counter as four upper-case hexadecimal digits.
QString NewLabelName(TCompileState& s);

// Writes the entry line of a parsing routine (prefix, label, the current
// token's text) and indents the trace; the destructor outdents and writes the
// exit line, unless an exception is leaving the routine (a routine that ends
// by an exception writes no end line and leaves the prefix as it was).
// Without the listing it does nothing: no one reads the trace prefix then.
class TTraceScope {
public:
    // Every parsing routine opens one, so the test of the listing switch is
    // made in line and the rest is out of line.
    TTraceScope(TCompileState& s, const QString& entry, const QString& exit) : s_(s), on_(s.Lst)
    {
        if (on_)
            enter(entry, exit);
    }
    // The same with the labels as Latin-1 literals, built only with the listing on.
    TTraceScope(TCompileState& s, const char* entry, const char* exit) : s_(s), on_(s.Lst)
    {
        if (on_)
            enter(QLatin1String(entry), QString::fromLatin1(exit));
    }
    // Entry "<what>:", exit "End of <what>".
    TTraceScope(TCompileState& s, const char* what) : s_(s), on_(s.Lst)
    {
        if (on_)
            enter(QLatin1String(what) + QLatin1Char(':'), QStringLiteral("End of ") + QLatin1String(what));
    }
    ~TTraceScope()
    {
        if (on_)
            leave();
    }
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

private:
    void enter(const QString& entry, const QString& exit);
    void leave();

    TCompileState& s_;
    bool on_;
    QString exit_;
    QString prefix_;
    int exceptions_ = 0;
};
