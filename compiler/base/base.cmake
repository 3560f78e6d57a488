# What every stage shares: the exceptions, the symbol lists, the byte stack,
# the local heap, the compile window's interface and the DEBUG.INI switches.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(base SOURCES
  ${dir}/CompileErrors.h
  ${dir}/CompileMonitor.h
  ${dir}/NameHash.h
  ${dir}/WordList.cpp
  ${dir}/Heap.cpp
  ${dir}/Pile.h
  ${dir}/DebugIni.cpp
)
