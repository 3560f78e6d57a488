# The compiler's outputs: task images and maps, flash placement, controller
# image, page files, and the output set that replaces them together.
quilder_tests(compiler-images
  ${CMAKE_CURRENT_LIST_DIR}/front_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_placement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_golden_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_outputs_test.cpp
  LABEL compiler LIBS quilder-compiler)
target_sources(test-compiler-images PRIVATE ${CMAKE_CURRENT_LIST_DIR}/images_killed_test.cpp)
add_dependencies(test-compiler-images qcompile)

# Loaded into qcompile: kills it at its Nth rename, or fails its file locks.
add_library(file-faults SHARED ${CMAKE_CURRENT_LIST_DIR}/file_faults.c)
target_link_libraries(file-faults PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test-compiler-images file-faults)
target_compile_definitions(test-compiler-images PRIVATE FILE_FAULTS_LIBRARY="$<TARGET_FILE:file-faults>")
