# The compile driver, the task blocks, the output writers, and the compiler's
# entry; its window in a stage of its own above, as it needs Qt Widgets.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(driver BELOW base front gen parse SOURCES
  ${dir}/TaskBlocks.cpp
  ${dir}/Outputs.cpp
  ${dir}/TaskImage.cpp
  ${dir}/FlashPlacement.cpp
  ${dir}/ProjectImage.cpp
  ${dir}/ProjectMap.cpp
  ${dir}/SyntaxicAnalyzer.cpp
  ${dir}/CompilerEntry.cpp
  ${dir}/TaskTextCheck.cpp
)
quilder_compiler_stage(window BELOW base front gen parse driver SOURCES
  ${dir}/CompileDialog.h
  ${dir}/CompileDialog.cpp
)
target_link_libraries(quilder-compiler-window PUBLIC Qt6::Widgets)
