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
