# The controller's message records: lengths of every message, byte images
# written by hand from the record layouts, round trips of every code.
quilder_tests(model-protocol
  protocol/MessagesTest.cpp
  protocol/StatusTest.cpp
  LABEL model)
