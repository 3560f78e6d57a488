#pragma once
// The channels and the serial ports: OPEN binds one of the four channels to
// a device (a serial port, whose line it configures, the file device or the
// screen) by storing the device's code into the channel's byte; PRINT, INPUT,
// SEEK, CLEARIN, CLEAROUT, TX485 and TEST name the channel by number and pass
// its byte to the runtime. CLOSE generates nothing.
//
// Channel bytes lie at FF00h minus the channel number, just above the local
// variables. Only channels 1 to 4 have one: any other digit is refused, so no
// statement reads or writes the variables below them.
#include "compiler/parse/ParseStage.h"
#include <cstdint>

struct TCompileState;

constexpr uint8_t kFirstChannel = 1, kLastChannel = 4;
// The data-segment address of a channel's byte.
constexpr uint16_t ChannelByteAddress(uint8_t channel) { return uint16_t(0xFF00 - channel); }
// Pushes a channel's byte, zero-extended to a word.
void PushChannelByte(TCompileState& s, uint8_t channel);
// The channel the current token names: a "#" number of 1 to 4, else EFind
// for another token or ESyntaxic "Channel number 1 to 4 expected". Reads no
// token.
uint8_t ChannelNumber(TCompileState& s);

// open = OPEN string constant AS channel
void CompileOpen(TCompileState& s);
// close = CLOSE channel
void CompileClose(TCompileState& s);
// print = PRINT [ channel "," ] string expression { ( "," | ";" ) [ string expression ] }
void CompilePrint(TCompileState& s);
// input = INPUT [ channel "," ] local variable ( "," | ";" ) { local variable ( "," | ";" ) }
void CompileInput(TCompileState& s);
// clear = ( CLEARIN | CLEAROUT ) channel
void CompileClearChannel(TCompileState& s);
// seek = SEEK channel "," long expression
void CompileSeek(TCompileState& s);
// tx485 = TX485 "(" channel ")" "=" integer expression
void CompileTx485(TCompileState& s);
// test = TEST "(" channel ")"
void CompileTest(TCompileState& s);
