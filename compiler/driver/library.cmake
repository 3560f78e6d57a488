# KRDCOP, the compiler library with its one export Open and the compile
# window. The window's stage is linked whole: nothing calls into it by name,
# it offers itself to the compiler's entry when the library is loaded.
quilder_library(KRDCOP ${CMAKE_CURRENT_LIST_DIR}/Export.cpp)
target_link_libraries(KRDCOP PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quilder-compiler-window>")

# The same compile without the window: libquilder-compiler.so beside the core
# library, linking Qt Core only and exporting the same Open, so that a
# program without windows loads no Qt Widgets or Gui.
add_library(quilder-compiler-logic SHARED ${CMAKE_CURRENT_LIST_DIR}/Export.cpp)
set_target_properties(quilder-compiler-logic PROPERTIES
  OUTPUT_NAME quilder-compiler
  LIBRARY_OUTPUT_DIRECTORY ${QUILDER_BIN}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  BUILD_RPATH "\$ORIGIN")
target_link_libraries(quilder-compiler-logic PRIVATE quilder-compiler-driver)
target_link_options(quilder-compiler-logic PRIVATE LINKER:--no-undefined)

# The test tool qcompile: loads a project and calls Open the way the main
# window does, from libquilder-compiler.so.
add_executable(qcompile ${CMAKE_CURRENT_LIST_DIR}/qcompile.cpp)
set_target_properties(qcompile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILDER_TOOLS})
target_link_libraries(qcompile PRIVATE quilder-base ${CMAKE_DL_LIBS})
add_dependencies(qcompile quilder-compiler-logic KRDCOP)
