# The lexical analyser, the keyword table and the project symbols.
target_sources(quilder-compiler PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Keywords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSymbols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lexer.cpp
)
