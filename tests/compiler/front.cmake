# The compiler's front: containers, keyword table, lexer, project symbols,
# compile driver and the compiler entry.
quilder_tests(compiler-front
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_containers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_keywords_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_lexer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_driver_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_symbols_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/front_qcompile_test.cpp
  LABEL compiler LIBS quilder-compiler ${CMAKE_DL_LIBS})
add_dependencies(test-compiler-front KRDCOP qcompile)

# The lexer and driver fuzz target, built with clang by its script and run
# for 30 seconds (tests/fuzz/run-fuzz.sh SECONDS runs it for longer by hand).
find_program(QUILDER_CLANGXX clang++)
if(QUILDER_CLANGXX)
  add_test(NAME fuzz-lexer COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzz.sh 30 ${CMAKE_BINARY_DIR})
  set_tests_properties(fuzz-lexer PROPERTIES LABELS compiler TIMEOUT 900)
  # The file readers' targets (variables and constants, cards, task data) in
  # turn, 9 seconds each.
  add_test(NAME fuzz-readers COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzz.sh 9 ${CMAKE_BINARY_DIR}
           entries cards data)
  set_tests_properties(fuzz-readers PROPERTIES LABELS compiler TIMEOUT 900)
endif()
