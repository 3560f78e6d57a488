# The lexical analyser, the keyword table and the project symbols.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(front BELOW base SOURCES
  ${dir}/Token.cpp
  ${dir}/WordCache.cpp
  ${dir}/ProjectSymbols.cpp
  ${dir}/Lexer.cpp
)
