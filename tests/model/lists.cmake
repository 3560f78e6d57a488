# The task, variable and constant lists, their files and dialogs. The record
# layouts are checked against Free Pascal through oracle/records.pas, compiled
# when the tests run (skipped without fpc).
quilder_tests(model-lists
  ListFixtures.cpp
  ListRecordsTest.cpp
  TaskListTest.cpp
  VarListTest.cpp
  ConstListTest.cpp
  ListDialogsTest.cpp
  LABEL model)
