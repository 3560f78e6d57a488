#pragma once
// The statements that shape the flow of a task: IF, WHILE, REPEAT, FOR, GOTO,
// JUMP, CALL, ICALL, CASE, EXIT SUB and WAIT.
//
// A target not yet defined is jumped to or called with a displacement that is
// corrected when it is defined (the pending label and SUB references). Every
// loop gives the processor to the next task once per pass, GOTO and CALL do so
// before they jump, JUMP and ICALL never do. A compound statement compiles its
// statement lists through the dispatcher, checks after every statement that
// the evaluation stack is as it found it, and emits the line marker after its
// closing line.
#include "compiler/parse/ParseStage.h"

struct TCompileState;

// if = IF bit expression THEN end of line, statements, [ELSE statements] END IF end of line
//    | IF bit expression THEN statement [ELSE statement] end of line
void CompileIf(TCompileState& s);
// while = WHILE bit expression DO statements END WHILE end of line
void CompileWhile(TCompileState& s);
// repeat = REPEAT statements UNTIL bit expression end of line
void CompileRepeat(TCompileState& s);
// for = FOR local variable "=" start TO limit [STEP step] statements NEXT local variable end of line
void CompileFor(TCompileState& s);
// goto = GOTO label name
void CompileGoto(TCompileState& s);
// jump = JUMP label name
void CompileJump(TCompileState& s);
// call = CALL ( sub name | system menu name )
void CompileCall(TCompileState& s);
// icall = ICALL sub name
void CompileICall(TCompileState& s);
// case = CASE integer expression ( GOTO label name { "," label name } | CALL sub name { "," sub name } )
void CompileCase(TCompileState& s);
// exit = EXIT SUB end of line
void CompileExit(TCompileState& s);
// wait = WAIT ( EVENT event name | STATE bit expression | KEY | bit expression )
void CompileWait(TCompileState& s);

// statements = { statement }, up to a token that starts none
// The statement list of a compound statement: the dispatcher over and over
// until it meets a token that starts no statement, each statement checked to
// leave the evaluation stack as it found it. The caller then requires its
// own closing word.
void CompileStatementList(TCompileState& s);

