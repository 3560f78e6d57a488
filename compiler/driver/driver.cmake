# The compile driver, its containers and switches.
target_sources(quilder-compiler PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WordList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugIni.cpp
)
