#pragma once
// The string functions of expressions: building strings from characters and
// numbers, cutting, trimming and case conversion, reals to text and back,
// date and time texts, searching and measuring, and the binary packing of
// integers and longs into strings and back. A string result lies in a
// 256-byte temporary reserved before the arguments are read and kept until
// the statement ends; the runtime functions that write it receive its
// capacity, 255 characters. Lengths, counts and positions are the runtime's
// to check: the compiler passes them as written.
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"

struct TCompileState;

// fill = CHR$ "(" byte ")" | SPACE$ "(" byte ")" | STRING$ "(" byte "," string ")"
TValueType CompileFillString(TCompileState& s, TValueType parser);
// cut = ( LEFT$ | RIGHT$ ) "(" string "," byte ")" | MID$ "(" string "," byte "," byte ")"
TValueType CompileCutString(TCompileState& s, TValueType parser);
// transform = ( LTRIM$ | RTRIM$ | UCASE$ | LCASE$ ) "(" string ")"
TValueType CompileTransformString(TCompileState& s, TValueType parser);
// str = STR$ "(" real ")"
TValueType CompileStr(TCompileState& s, TValueType parser);
// format = FORMAT$ "(" real "," byte "," byte "," string "," bit "," bit ")"
TValueType CompileFormat(TCompileState& s, TValueType parser);
// clock text = DATE$ | TIME$
TValueType CompileClockText(TCompileState& s, TValueType parser);
// pack = ( MKI$ | MKIR$ ) "(" integer ")" | ( MKL$ | MKLR$ ) "(" long ")"
TValueType CompilePack(TCompileState& s, TValueType parser);
// val = VAL "(" string ")"
TValueType CompileVal(TCompileState& s, TValueType parser);
// instr = INSTR "(" string "," string ")"
TValueType CompileInstr(TCompileState& s, TValueType parser);
// len = LEN "(" string ")"
TValueType CompileLen(TCompileState& s, TValueType parser);
// asc = ASC "(" string [ "," byte ] ")"
TValueType CompileAsc(TCompileState& s, TValueType parser);
// crc = CRC "(" string ")"
TValueType CompileCrc(TCompileState& s, TValueType parser);
// unpack = ( CVI | CVIR ) "(" string ")" | ( CVL | CVLR ) "(" string ")"
TValueType CompileUnpack(TCompileState& s, TValueType parser);
