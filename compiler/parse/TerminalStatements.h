#pragma once
// The operator terminal's statements: clearing the screen, the cursor,
// boxes, lines and pixels, the font, the keyboard LEDs, the backlight, the
// beeper and buzzer, and the key repeat timing. Each is one call of a runtime
// user function whose first argument is the byte of channel 1 (the device
// the terminal statements act on), followed by the arguments in the order
// written.
#include "compiler/parse/ParseStage.h"

struct TCompileState;

// cls = CLS [ bit or byte constant | B... | W... ], the letter form on the
// graphic terminal, the constant on the text terminals
void CompileCls(TCompileState& s);
// terminal statement = LOCATE byte "," byte
//   | CURSOR "=" bit constant | BUZZER "=" bit constant
//   | BOX "(" byte "," byte "," byte "," byte "," bit "," byte ")"
//   | FONT "=" byte | KEYDELAY "=" byte | KEYREPEAT "=" byte
//   | ( HLINE | VLINE ) "(" byte "," byte "," byte "," bit ")"
//   | LED "(" byte ")" "=" byte | PIXEL "(" byte "," byte "," bit ")"
//   | BACKLIGHT "=" integer | BEEP
void CompileTerminalStatement(TCompileState& s);
