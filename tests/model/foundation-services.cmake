# Language texts, common services, the wait window, the program's printer and
# the help window. The language module is
# built like one of the program's libraries to check that each deliverable
# keeps its own language file.
add_library(test-language-module MODULE services/LanguageModule.cpp)
set_target_properties(test-language-module PROPERTIES
  PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(test-language-module PRIVATE quilder-core)

find_package(Qt6 REQUIRED COMPONENTS Test)
quilder_tests(model-foundation
  services/LanguageTest.cpp
  services/CommonServicesTest.cpp
  services/WaitFormTest.cpp
  services/PrintingTest.cpp
  services/HelpTest.cpp
  services/BlockedCloseTest.cpp
  services/ModalComeBackTest.cpp
  services/RangeSpinBoxTest.cpp
  LABEL model LIBS Qt6::Test)
target_compile_definitions(test-model-foundation PRIVATE
  QUILDER_LANGUAGE_MODULE="$<TARGET_FILE:test-language-module>")
add_dependencies(test-model-foundation test-language-module)

# Draws the help window into a picture (run under xvfb-run by hand):
# help-screenshot PROGRAM_FOLDER OUTPUT.png CONTEXT...
add_executable(help-screenshot EXCLUDE_FROM_ALL services/HelpScreenShot.cpp)
target_link_libraries(help-screenshot PRIVATE quilder-core)
target_include_directories(help-screenshot PRIVATE ${CMAKE_SOURCE_DIR})
