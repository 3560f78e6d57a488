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
