# One precompiled header for every library above core: Qt's headers are
# compiled once (CI may have two cores), so every library links the same Qt
# modules and shares kelba_pch's compile flags.
set(KELBA_QT_MODULES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
set(KELBA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(kelba_pch_target)
  file(WRITE ${CMAKE_BINARY_DIR}/kelba_pch.cpp "// precompiled header holder\n")
  add_library(kelba_pch STATIC ${CMAKE_BINARY_DIR}/kelba_pch.cpp)
  target_compile_options(kelba_pch PRIVATE ${KELBA_WARNINGS})
  target_link_libraries(kelba_pch PUBLIC ${KELBA_QT_MODULES})
  target_precompile_headers(kelba_pch PRIVATE <QtCore> <QtWidgets> <QtSql>)
  set_target_properties(kelba_pch PROPERTIES AUTOMOC OFF)
endfunction()

# One library per source folder: every .cpp/.h under the folder is part of it,
# so adding a file never means editing a CMakeLists.
function(kelba_library name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KELBA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN} ${KELBA_QT_MODULES})
  target_precompile_headers(${name} REUSE_FROM kelba_pch)
  kelba_moc_without_pch(${name})
endfunction()

# The file AUTOMOC compiles the library's moc output in: without the
# precompiled header, which costs a compile seconds whatever it holds (and
# the file holds nothing in a library without QObject classes).
function(kelba_moc_without_pch name)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A subsystem: its library, and a place in KELBA_SUBSYSTEMS, the list of
# libraries that the program and the admin tool link. The global properties
# of the same names give the libraries and their folders, in the order of
# building, to the tests and the bench: each reads its own part of a
# subsystem from the subsystem's folder there.
macro(kelba_subsystem name folder)
  kelba_library(${name} ${folder} ${ARGN})
  list(APPEND KELBA_SUBSYSTEMS ${name})
  set_property(GLOBAL APPEND PROPERTY KELBA_SUBSYSTEMS ${name})
  set_property(GLOBAL APPEND PROPERTY KELBA_SUBSYSTEM_FOLDERS ${folder})
endmacro()

# The pure rules: QtCore, and the libraries of data they read (ICU's
# character tables). Those are linked privately: no header of core shows
# them, so no library above compiles against them, and a static library
# still hands them on to the program's link.
function(kelba_core_library name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KELBA_WARNINGS})
  target_link_libraries(${name} PUBLIC Qt6::Core PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE <QtCore>)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# One test program per folder of tests/, linked with the shared test support.
function(kelba_tests name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE kelba_testsupport ${ARGN})
  # Tests declare no QObject classes of their own: no moc step, no moc file.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  # A fixture class naming a helper of its file's anonymous namespace is
  # sound; in a batch of files the compiler would warn of it.
  target_compile_options(${name} PRIVATE -Wall -Wno-unused-parameter -Wno-subobject-linkage ${KELBA_TEST_OPT})
  target_precompile_headers(${name} REUSE_FROM kelba_testsupport)
  # Each test is a process of its own, and all of a program's tests copy one
  # prepared PostgreSQL database: it stays from test to test and goes with
  # the cleanup, which ctest runs after the program's last test (also when
  # only some of them run), support/dbtest.cpp.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "KELBA_PLANTILLA_DE_CTEST=set:1"
               FIXTURES_REQUIRED ${name}_plantilla
    DISCOVERY_TIMEOUT 60)
  add_test(NAME ${name}_fin_de_corrida COMMAND ${name} --fin-de-corrida)
  set_tests_properties(${name}_fin_de_corrida PROPERTIES FIXTURES_CLEANUP ${name}_plantilla
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
