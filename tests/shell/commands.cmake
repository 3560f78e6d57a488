# The shell's commands over the open project: compile and send, the
# communication menu, debug mode, search, printing, information and
# accessories; against the real compiler and communication libraries and the
# controller simulator on a pseudo-terminal. Every printout of the program
# (with the real card, editor, scope and data libraries) to PDF.
if(TARGET KRDCOM AND TARGET quilder-simcore)
  quilder_tests(shell-commands
    ShellTestSupport.cpp
    ProjectTestSupport.cpp
    CommandsTestSupport.cpp
    CompileCommandsTest.cpp
    ProjectSettingsTest.cpp
    SearchWindowTest.cpp
    AccessoriesTest.cpp
    DebugModeTest.cpp
    InfoWindowTest.cpp
    PrintingTest.cpp
    PrintoutsTest.cpp
    CommCommandsTest.cpp
    ProjectWindowsTest.cpp
    WindowPlaceTest.cpp
    TerminalStopTest.cpp
    ProjectReplaceTest.cpp
    LIBS quilder-shell krdcom-link quilder-simcore Qt6::Test)
  target_compile_definitions(test-shell-commands PRIVATE SHELL_FIXTURES="${fixtures}" QUILDER_TOOLS="${QUILDER_TOOLS}")
  add_dependencies(test-shell-commands Quilder quilder-assets KRDCOM shell-fixture-compiler)
  foreach(library KRDCFG KRDDAT KRDTAS KRDLAD KRDTER KRDSCO KRDCOP KRDDIA qcompile)
    if(TARGET ${library})
      add_dependencies(test-shell-commands ${library})
    endif()
  endforeach()
endif()
