# The compiler's stages: an include that points up fails to build. Each probe
# is one source built against one stage's library (outside the normal build);
# its test builds it and looks for the stage check's message. The driver probe
# includes every stage below it and must build.
set(layers ${CMAKE_CURRENT_LIST_DIR}/layers)
set(probes
  "base:includes_driver:FAIL" "front:includes_driver:FAIL" "gen:includes_driver:FAIL"
  "gen:includes_front:FAIL" "gen:includes_parse:FAIL" "front:includes_parse:FAIL"
  "parse:includes_driver:FAIL" "driver:includes_below:PASS")
foreach(probe IN LISTS probes)
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 stage)
  list(GET parts 1 source)
  list(GET parts 2 expect)
  set(target layer-probe-${stage}-${source})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${layers}/${source}.cpp)
  target_link_libraries(${target} PRIVATE quilder-compiler-${stage})
  set(name compiler-layers.${stage}_${source})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
  set_tests_properties(${name} PROPERTIES LABELS compiler RESOURCE_LOCK build-tree)
  if(expect STREQUAL "FAIL")
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "is included from a stage below it")
  endif()
endforeach()
