quilder_tests(compiler-gen
  ${CMAKE_CURRENT_LIST_DIR}/gen_encoder.cpp
  LABEL compiler LIBS quilder-compiler quilder-runtime-test)
