target_sources(quilder-compiler PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ObjectFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RuntimeFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodeGenFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodeGenOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodeGenValues.cpp
)
