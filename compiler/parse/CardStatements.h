#pragma once
// The statements and functions that drive the cards of the rack through the
// controller's runtime: the PLC cycle (input and output images), the CANopen
// card, the minimum position parameter of a servo axis and the cam boxes.
// Every argument that names a card is a card symbol of the models the
// statement serves; another symbol is refused where it stands by the token
// expectation, with its "Find ... expected" text. The statement compilers are
// entered with the keyword as the current token and leave the token after
// their last argument; they leave the evaluation stack as they found it (the
// runtime removes what they push). The function compilers leave their value
// and return its type.
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"

struct TCompileState;

// PLC statements and functions (PlcStatements.cpp).
void CompilePlcInit(TCompileState& s);
void CompilePlcReadInputs(TCompileState& s);
void CompilePlcWriteOutputs(TCompileState& s);
void CompilePlcOut(TCompileState& s);
void CompilePlcOutb(TCompileState& s);
void CompilePlcOutw(TCompileState& s);
TValueType CompilePlcInpFunction(TCompileState& s, TValueType parser);
TValueType CompilePlcOutFunction(TCompileState& s, TValueType parser);

// CANopen statements and functions (CanStatements.cpp).
void CompileCanStatement(TCompileState& s);
TValueType CompileCanFunction(TCompileState& s, TValueType parser);

// The minimum position parameter of a servo axis (AxisParameters.cpp).
void CompilePosminP(TCompileState& s);
TValueType CompilePosminPFunction(TCompileState& s, TValueType parser);

// Cam box statements (CamBoxStatements.cpp).
void CompileCambox(TCompileState& s);
void CompileCamboxSeg(TCompileState& s);
void CompileCamboxDelay(TCompileState& s);
void CompileCamboxVarStatement(TCompileState& s);
void CompileStartCambox(TCompileState& s);
