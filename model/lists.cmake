# The project's task, variable and constant lists, their files and dialogs.
target_sources(quilder-core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModalDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VarList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VarDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstDialog.cpp
)
