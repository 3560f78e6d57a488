# The task, variable and constant lists, their files and dialogs. The record
# layouts are checked against Free Pascal through oracle/records.pas, compiled
# when the tests run (skipped without fpc).
find_package(Qt6 REQUIRED COMPONENTS Test)
quilder_tests(model-lists
  project/ListFixtures.cpp
  project/ListRecordsTest.cpp
  project/TaskListTest.cpp
  project/VarListTest.cpp
  project/ConstListTest.cpp
  dialogs/ListDialogsTest.cpp
  project/WriteFailureTest.cpp
  project/ReadFailureTest.cpp
  LIBS Qt6::Test
  LABEL model)
