# Programs in the task language with their expected values beside them,
# compiled whole, loaded from the controller image and page files and run in
# the emulator; the refused ones through qcompile.
quilder_tests(compiler-programs
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/programs_test.cpp
  LABEL compiler LIBS quilder-compiler quilder-runtime-test unicorn)
