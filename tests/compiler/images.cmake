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

# Kills the program it is loaded into at its Nth rename.
add_library(kill-at-rename SHARED ${CMAKE_CURRENT_LIST_DIR}/kill_at_rename.c)
target_link_libraries(kill-at-rename PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test-compiler-images kill-at-rename)
target_compile_definitions(test-compiler-images PRIVATE KILL_AT_RENAME_LIBRARY="$<TARGET_FILE:kill-at-rename>")
