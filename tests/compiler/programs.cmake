# Programs in the task language with their expected values beside them,
# compiled whole, loaded from the controller image and page files and run in
# the emulator; the refused ones through qcompile.
quilder_tests(compiler-programs
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/programs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/programs_keywords_test.cpp
  LABEL compiler LIBS quilder-compiler quilder-runtime-test unicorn)
# The test cases are the program folders: a folder added or changed builds the
# test again, so that its cases are listed anew.
file(GLOB_RECURSE program_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/programs/*)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/programs_test.cpp APPEND PROPERTY OBJECT_DEPENDS ${program_files})
