# The instruction encoder, the object file, the listings and the code generator.
set(dir ${CMAKE_CURRENT_LIST_DIR})
quilder_compiler_stage(gen BELOW base SOURCES
  ${dir}/ObjectFile.cpp
  ${dir}/Encoder.cpp
  ${dir}/Listing.cpp
  ${dir}/RuntimeFunctions.cpp
  ${dir}/CodeGenFrame.cpp
  ${dir}/CodeGenOps.cpp
  ${dir}/CodeGenValues.cpp
)
