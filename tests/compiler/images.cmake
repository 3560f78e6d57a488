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
