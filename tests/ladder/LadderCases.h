#pragma once
// The diagrams whose network 1 the generator tests check line by line, kept in
// one place so that the compile test compiles the very same texts.
#include "tests/ladder/LadderTestSupport.h"

#include <functional>
#include <vector>

struct LadderCase {
    const char* name;
    std::function<void(Diagram&)> draw;   // on a diagram of 2 networks
    QStringList expected;                  // network 1's statements
};

std::vector<LadderCase> equationCases();
std::vector<LadderCase> coilCases();
std::vector<LadderCase> operandCases();
std::vector<LadderCase> timerCases();
std::vector<LadderCase> counterCases();

// The skeleton's own diagrams: both clocks (2 networks); the one-second
// clock with the start bit (1); network k an input Ik feeding an output Qk
// (any number); timers, counters and edges of every source together (3).
void drawBothClocks(Diagram& d);
void drawOneClockAndStartBit(Diagram& d);
void drawInputsToOutputs(Diagram& d, int networks);
void drawSections(Diagram& d);

// The names the cases use, for a rack and a variable file that hold them:
// inputs, outputs, global bits, global integers, global reals.
QStringList caseInputs();
QStringList caseOutputs();
QStringList caseGlobalBits();
QStringList caseGlobalIntegers();
QStringList caseGlobalReals();

// The case's diagram: drawn, and network 2 given its own coil when the case
// leaves it empty.
void drawCase(const LadderCase& c, Diagram& d);
