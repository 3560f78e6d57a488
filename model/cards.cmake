target_sources(quilder-core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardList.cpp
)
