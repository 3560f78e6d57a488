# The compile driver, the task blocks, the output writers, and the compiler's
# entry with its window.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(driver BELOW base front gen parse SOURCES
  ${dir}/TaskBlocks.cpp
  ${dir}/Outputs.cpp
  ${dir}/OutputSet.cpp
  ${dir}/TaskImage.cpp
  ${dir}/FlashPlacement.cpp
  ${dir}/ProjectImage.cpp
  ${dir}/ProjectMap.cpp
  ${dir}/SyntaxicAnalyzer.cpp
  ${dir}/CompilerEntry.cpp
  ${dir}/CompileDialog.h
  ${dir}/CompileDialog.cpp
)
