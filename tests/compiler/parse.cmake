# The expression parsers and operator chains: the order of the operations;
# the control statements: the shape of their labels, jumps and markers.
quilder_tests(compiler-parse
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_functions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_control_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_cards_test.cpp
  LABEL compiler LIBS quilder-compiler)
