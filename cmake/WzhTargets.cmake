# Helpers that turn each source folder into one static library and each test
# folder into one test executable. Sources are picked up by glob, so adding a
# unit is adding its files.

set(WZH_PCH_HEADERS
  <QString> <QByteArray> <QList> <QStringList> <QHash> <QMap> <QVector>
  <QFile> <QDir> <QFileInfo> <QDateTime> <QObject>
  <vector> <string> <memory> <algorithm> <functional>)

# Ninja's automoc step does not notice a Q_OBJECT header that a glob adds to an
# existing build; dropping its stamp at every configure makes it look again.
function(wzh_refresh_automoc target)
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# In the fuzz build, clang 14 cannot assemble coroutines compiled with the fuzzer's coverage
# ("Cannot represent a difference across sections"): the sources that hold one are compiled
# without it (still with the sanitizers), each on its own, outside the batches and the
# precompiled headers.
function(wzh_coroutines_without_fuzz_coverage)
  if(NOT WZH_FUZZ)
    return()
  endif()
  foreach(s ${ARGN})
    if(s MATCHES "\\.cpp$")
      file(STRINGS ${s} coroutine REGEX "co_(await|return|yield)[ ;(]" LIMIT_COUNT 1)
      if(coroutine)
        set_source_files_properties(${s} PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link
                                                    SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# wzh_add_folder_library(name DIR folder QT components... DEPS libs...)
function(wzh_add_folder_library name)
  cmake_parse_arguments(ARG "" "DIR" "QT;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.ui
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.qrc)
  set(target wzh_${name})
  set(has_cpp FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  set(qt_libs)
  foreach(c ${ARG_QT})
    list(APPEND qt_libs Qt6::${c})
  endforeach()
  set(dep_libs)
  foreach(d ${ARG_DEPS})
    list(APPEND dep_libs wzh_${d})
  endforeach()
  wzh_refresh_automoc(${target})
  if(has_cpp)
    wzh_coroutines_without_fuzz_coverage(${sources})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${qt_libs} ${dep_libs})
    target_precompile_headers(${target} PRIVATE ${WZH_PCH_HEADERS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/Libraries.cmake)
      include(${CMAKE_SOURCE_DIR}/${ARG_DIR}/Libraries.cmake)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${qt_libs} ${dep_libs})
  endif()
endfunction()

# The test programs' own code (checks, fixtures, comparisons) is compiled with -O1 in an optimised
# build: the code under test keeps the build's optimisation, and the tests compile in about 40 %
# less time than at -O3 (most of a build from scratch is the test programs).
function(wzh_optimise_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

# wzh_add_test_folder(name DIR folder LIBS libs... [GUI] [MAIN file])
# One test executable per folder; each gtest case becomes its own CTest test.
# MAIN names a test main of tests/common other than the standard one (with the files it needs).
function(wzh_add_test_folder name)
  cmake_parse_arguments(ARG "GUI" "DIR" "LIBS;MAIN" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  wzh_refresh_automoc(${target})
  wzh_coroutines_without_fuzz_coverage(${sources})
  if(ARG_MAIN)
    list(TRANSFORM ARG_MAIN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_executable(${target} ${sources} ${ARG_MAIN})
    if(ARG_GUI)
      target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Test)
    endif()
  elseif(ARG_GUI)
    add_executable(${target} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/common/TestMainGui.cpp)
    target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Test)
  else()
    add_executable(${target} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/common/TestMain.cpp)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set(libs)
  foreach(l ${ARG_LIBS})
    list(APPEND libs wzh_${l})
  endforeach()
  target_link_libraries(${target} PRIVATE ${libs} wzh_testsupport GTest::gtest GTest::gmock)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${WZH_PCH_HEADERS})
  wzh_optimise_test_code(${target})
  # Run in the source tree, whose changes the fixture "SourceTree" (tests/CMakeLists.txt) checks:
  # a file a test writes relative to its current folder shows there.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" FIXTURES_REQUIRED SourceTree)
endfunction()
