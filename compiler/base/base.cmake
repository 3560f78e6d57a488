# What every stage shares: the exceptions, the symbol lists, the byte stack,
# the local heap, the compile window's interface, the DEBUG.INI switches and
# the set of output files that a compile replaces all together.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(base SOURCES
  ${dir}/CompileErrors.h
  ${dir}/CompileMonitor.h
  ${dir}/WordList.cpp
  ${dir}/Heap.cpp
  ${dir}/Pile.h
  ${dir}/DebugIni.cpp
  ${dir}/OutputSet.cpp
)
