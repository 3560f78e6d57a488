# A project saved by a child process that is killed at random moments: the
# helper model-save-loop saves version after version until it is killed.
add_executable(model-save-loop killed/SaveLoop.cpp killed/SaveVersions.cpp)
target_link_libraries(model-save-loop PRIVATE quilder-core)

quilder_tests(model-killed-save
  killed/KilledSaveTest.cpp
  killed/SaveVersions.cpp
  LABEL model)
target_compile_definitions(test-model-killed-save PRIVATE
  QUILDER_SAVE_LOOP="$<TARGET_FILE:model-save-loop>")
add_dependencies(test-model-killed-save model-save-loop)
