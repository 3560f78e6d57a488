# Whole tasks compiled through the driver, the blocks and the generator: their
# exact object bytes, and each run in the emulator.
quilder_tests(compiler-tasks
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks_test.cpp
  LABEL compiler LIBS quilder-compiler quilder-runtime-test unicorn)
