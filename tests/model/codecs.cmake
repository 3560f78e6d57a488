# The shared codecs (6-byte real, length-prefixed text, byte records) and the
# linked list. The real codec is checked against Free Pascal through
# oracle/real48.pas, compiled when the tests run (skipped without fpc).
quilder_tests(model-codecs
  codec/Real48Test.cpp
  codec/PStringTest.cpp
  codec/ByteIOTest.cpp
  codec/LinkListTest.cpp
  LABEL model)
