quilder_tests(compiler-gen
  ${CMAKE_CURRENT_LIST_DIR}/gen_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gen_objectfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gen_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gen_codegen.cpp
  LABEL compiler LIBS quilder-compiler quilder-runtime-test)
