#pragma once
// What every parsing routine shares: the check that the current token is the
// one expected, the line marker of the trace and debug code options, and the
// names of the compiler's own labels.
#include "compiler/parse/ParseStage.h"
#include "compiler/front/Token.h"
#include <QString>
#include <cstdint>

struct TCompileState;

// Returns when the current token's kind is in kinds and, for a keyword, its
// text equals text; else EFind "Find <kind> <text>: <expected kinds> <text>
// expected". Reads no token.
void ExpectToken(TCompileState& s, const TKindSet& kinds, const QString& text);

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
    TTraceScope(TCompileState& s, const QString& entry, const QString& exit);
    // The same with the labels as Latin-1 literals, built only with the listing on.
    TTraceScope(TCompileState& s, const char* entry, const char* exit);
    // Entry "<what>:", exit "End of <what>".
    TTraceScope(TCompileState& s, const char* what);
    ~TTraceScope();
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

private:
    TCompileState& s_;
    bool on_;
    QString exit_;
    QString prefix_;
    int exceptions_ = 0;
};
