# KRDCOP, the compiler library with its one export Open, and the test tool
# qcompile that loads a project and calls Open the way the main window does.
quilder_library(KRDCOP ${CMAKE_CURRENT_LIST_DIR}/Export.cpp)
target_link_libraries(KRDCOP PRIVATE quilder-compiler)

quilder_tool(qcompile ${CMAKE_CURRENT_LIST_DIR}/qcompile.cpp)
target_link_libraries(qcompile PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(qcompile KRDCOP)
