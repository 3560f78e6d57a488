# The compile driver, its containers and switches, the task blocks, and the
# compiler's entry with its window.
target_sources(quilder-compiler PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WordList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompileState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Outputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlashPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SyntaxicAnalyzer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompilerEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompileDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/CompileDialog.cpp
)
