# Language texts, common services, the wait window and the program's printer. The language module is
# built like one of the program's libraries to check that each deliverable
# keeps its own language file.
add_library(test-language-module MODULE services/LanguageModule.cpp)
set_target_properties(test-language-module PROPERTIES
  PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(test-language-module PRIVATE quilder-core)

quilder_tests(model-foundation
  services/LanguageTest.cpp
  services/CommonServicesTest.cpp
  services/WaitFormTest.cpp
  services/PrintingTest.cpp
  LABEL model)
target_compile_definitions(test-model-foundation PRIVATE
  QUILDER_LANGUAGE_MODULE="$<TARGET_FILE:test-language-module>")
add_dependencies(test-model-foundation test-language-module)
