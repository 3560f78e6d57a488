# The version every deliverable carries (cmake/VersionNote.cpp): major, minor,
# release, build.
set(QUILDER_VERSION 2 1 1 0)

# quilder_version_note(TARGET): writes the version into the target's file.
function(quilder_version_note target)
  list(GET QUILDER_VERSION 0 major)
  list(GET QUILDER_VERSION 1 minor)
  list(GET QUILDER_VERSION 2 release)
  list(GET QUILDER_VERSION 3 build)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/VersionNote.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/VersionNote.cpp TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_DEFINITIONS "QUILDER_VERSION_MAJOR=${major};QUILDER_VERSION_MINOR=${minor};QUILDER_VERSION_RELEASE=${release};QUILDER_VERSION_BUILD=${build}")
endfunction()

# quilder_library(NAME src...): one of the program's libraries, LIB/NAME.so,
# exporting only its extern "C" entry points.
function(quilder_library name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${QUILDER_LIB}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "\$ORIGIN/..")
  target_link_libraries(${name} PRIVATE quilder-core)
  quilder_version_note(${name})
endfunction()

# quilder_tool(NAME src...): a test tool in tools/.
function(quilder_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILDER_TOOLS})
  target_link_libraries(${name} PRIVATE quilder-core)
endfunction()

# quilder_tests(NAME src... [LABEL label] [LIBS lib...]): one GoogleTest program,
# test-NAME, every test registered in CTest with the label (default NAME), offscreen.
function(quilder_tests name)
  cmake_parse_arguments(Q "" "LABEL" "LIBS" ${ARGN})
  if(NOT Q_LABEL)
    set(Q_LABEL ${name})
  endif()
  set(target test-${name})
  add_executable(${target} ${Q_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE quilder-core quilder-testsupport GTest::gtest ${Q_LIBS})
  target_compile_definitions(${target} PRIVATE
    QUILDER_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUILDER_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${Q_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
