# The compile state, the variable access code, the typed expression parsers
# with their operator chains, and the statement dispatcher.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(parse BELOW base front gen SOURCES
  ${dir}/CompileState.cpp
  ${dir}/Expect.cpp
  ${dir}/VariableAccess.cpp
  ${dir}/Expressions.cpp
  ${dir}/OperatorChains.cpp
  ${dir}/Functions.cpp
  ${dir}/Dispatcher.cpp
  ${dir}/ControlStatements.cpp
  ${dir}/FunctionFrame.cpp
  ${dir}/ExpressionFunctions.cpp
  ${dir}/StringFunctions.cpp
  ${dir}/TerminalStatements.cpp
  ${dir}/ChannelStatements.cpp
  ${dir}/TaskStatements.cpp
  ${dir}/SystemStatements.cpp
  ${dir}/CardFunctions.cpp
  # The card statements: PLC, CANopen, axis parameters, cam boxes.
  ${dir}/PlcStatements.cpp
  ${dir}/CanStatements.cpp
  ${dir}/AxisParameters.cpp
  ${dir}/CamBoxStatements.cpp
)
