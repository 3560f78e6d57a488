// libFuzzer target: arbitrary task texts through the lexical analyser and
// through the compile of a task's blocks: the statement dispatcher, the
// variable access, the expression parsers and operator chains, and the code
// generator behind them. Any crash, sanitizer report, broken token invariant
// or unbalanced evaluation stack (a fault of the compiler, never of the text)
// is a finding.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/TaskBlocks.h"
#include "compiler/front/Lexer.h"
#include "model/project/TaskList.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

// Every token starts inside the text, keeps its text within 255 characters
// and is of a kind the lexer produces; every call consumes at least one byte.
void scanAll(const QByteArray& text) {
    TLexicalAnalyzer lex(text);
    lex.CardSymbols.Add("MOTOR", tkKXB, 1, 0, 3, 0);
    lex.ConstSymbols.Add("SPEED", tkGlobalIntegerConstant, 0, 1, 2, 0);
    lex.GlobalSymbols.Add("COUNT", tkGlobalLongVariable, 0xFEF8, 1, 4, 0);
    TToken token;
    qsizetype calls = 0;
    try {
        for (;;) {
            check(++calls <= text.size() + 1, "a token consumed no byte");
            lex.NextToken(token);
            check(token.Position < text.size(), "position outside the text");
            check(token.Text.size() <= 255, "text longer than 255 characters");
            check(token.Kind < kTokenKindCount, "kind out of range");
            check(!(token.Kind >= 47 && token.Kind <= 50) && !(token.Kind >= 52 && token.Kind <= 55),
                  "a kind the lexer never yields");
            check(token.Kind != tkEndOfLine || token.Text.isEmpty(), "a line end with a text");
        }
    } catch (const ECompilerError&) {
    }
}

// The driver's top-level walk of one task's text, its code kept in memory.
void compileText(const QByteArray& text) {
    static TCompileMonitor silent;
    TTaskList tasks;
    TCompileState s(&silent);
    s.TaskList = &tasks;
    s.LowestGlobal = 0xFEFC;
    s.VariableLimit = 0xFEFC - 11;
    s.Lexer = std::make_unique<TLexicalAnalyzer>(text);
    try {
        CompileTaskText(s, QStringLiteral("FUZZ"), TActivation::Automatic);
    } catch (const EStack& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        check(false, "the evaluation stack count");
    } catch (const ECompilerError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65535) return 0;   // a task text is at most 65535 bytes
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    scanAll(text);
    compileText(text);
    return 0;
}
