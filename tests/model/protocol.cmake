# The controller's message records: lengths of every message, byte images
# written by hand from the record layouts, round trips of every code, and the
# records against Free Pascal through oracle/messages.pas, compiled when the
# tests run (skipped without fpc).
quilder_tests(model-protocol
  protocol/MessagesTest.cpp
  protocol/StatusTest.cpp
  protocol/OracleTest.cpp
  protocol/FrameTest.cpp
  LABEL model)
