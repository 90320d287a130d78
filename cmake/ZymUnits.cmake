# Helpers that keep every engine unit, its tests and the programs linking it
# to one line each.

# Libraries and test programs build as unity batches when ZYM_UNITY is on:
# the many small sources of a unit share the parsing of the headers they
# all include, and test sources share the code of the test macros. Each
# source still includes what it uses (a build with ZYM_UNITY off compiles
# them one by one), and names private to a source must not clash with the
# other sources of its target.
function(zym_unity target)
  if(ZYM_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZYM_UNITY_BATCH})
    # g++ takes every source of a batch for an included file and warns of
    # each type in a source's anonymous namespace that its classes derive
    # from, as if the source were a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# zym_add_unit(<Unit> [LINKS <target>...] [LIBS <lib>...])
# A static library named after the unit from every source in engine/<Unit>/.
# It links the units it uses (LINKS) and outside libraries (LIBS), publicly:
# their headers are part of its own. tools/check-layers.py fails the build's
# check when a source includes a header of a unit it does not link.
function(zym_add_unit unit)
  cmake_parse_arguments(U "" "" "LINKS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/engine/${unit}/*.cpp
       ${PROJECT_SOURCE_DIR}/engine/${unit}/*.c)
  add_library(${unit} ${ZYM_LIBRARY_KIND} ${sources})
  zym_unity(${unit})
  target_include_directories(${unit} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
  # The system's own code throws nothing.
  target_compile_options(${unit} PRIVATE -fno-exceptions ${ZYM_LIBRARY_OPTIONS})
  target_link_libraries(${unit} PUBLIC ${U_LINKS} ${U_LIBS})
  set_property(GLOBAL PROPERTY ZYM_LINKS_${unit} ${U_LINKS})
  set_property(GLOBAL PROPERTY ZYM_LIBS_${unit} ${U_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZYM_ALL_UNITS ${unit})
endfunction()

# zym_add_game_area(<area> [LINKS <target>...] [LIBS <lib>...])
# A static library game_<area> from every source in game/<area>/ and the
# folders below it (an area's own sub-folders sort its files), linking
# what it uses like a unit. Game headers are included by area
# ("data/TeamData.h"), engine headers by unit.
# An area's contracts (game/<area>/api/) are not its own sources: they are
# built into game_api (zym_add_game_api), which every area but the base
# links, so that any area may include any area's contract.
function(zym_add_game_area area)
  cmake_parse_arguments(G "" "" "LINKS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/${area}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/game/${area}/api/")
  if(NOT area STREQUAL "base")
    list(APPEND G_LINKS game_api)
  endif()
  set(name game_${area})
  add_library(${name} ${ZYM_LIBRARY_KIND} ${sources})
  zym_unity(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/engine)
  target_compile_options(${name} PRIVATE -fno-exceptions ${ZYM_LIBRARY_OPTIONS})
  target_link_libraries(${name} PUBLIC ${G_LINKS} ${G_LIBS})
  set_property(GLOBAL PROPERTY ZYM_LINKS_${name} ${G_LINKS})
  set_property(GLOBAL PROPERTY ZYM_LIBS_${name} ${G_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZYM_ALL_UNITS ${name})
endfunction()

# zym_add_game_api(LINKS <target>...)
# The static library game_api from the contracts of every area: the
# interfaces in game/<area>/api/ with their fallbacks and slots. It sits
# right above the base and links only what the contracts name.
function(zym_add_game_api)
  cmake_parse_arguments(G "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*/api/*.cpp)
  add_library(game_api ${ZYM_LIBRARY_KIND} ${sources})
  zym_unity(game_api)
  target_include_directories(game_api PUBLIC ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/engine)
  target_compile_options(game_api PRIVATE -fno-exceptions ${ZYM_LIBRARY_OPTIONS})
  target_link_libraries(game_api PUBLIC ${G_LINKS})
  set_property(GLOBAL PROPERTY ZYM_LINKS_game_api ${G_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZYM_ALL_UNITS game_api)
endfunction()

# The units and areas the given ones link, directly or through others,
# with the given ones, into the variable out.
function(zym_link_closure out)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_property(links GLOBAL PROPERTY ZYM_LINKS_${item})
    list(APPEND todo ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Units register modules and records through static construction, so a
# program takes every object file of the units it uses: the given ones and
# every unit and area they link. Their libraries follow on the link line
# for the outside libraries they bring (their own objects are already in).
# Built as shared libraries, each unit is loaded whole: the program needs
# every one of them, referenced or not.
function(zym_link_units target)
  zym_link_closure(units ${ARGN})
  foreach(unit IN LISTS units)
    if(TARGET ${unit})
      if(NOT ZYM_SHARED_UNITS)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${unit}>)
      endif()
      target_link_libraries(${target} PRIVATE ${unit})
    endif()
  endforeach()
  if(ZYM_SHARED_UNITS)
    target_link_options(${target} PRIVATE LINKER:--no-as-needed)
  endif()
endfunction()

# Links the objects of the given units and of every unit and area they
# link into the target itself, with their outside libraries, whether the
# units are built as shared libraries or not: the game's own program is
# one file, and its one link finds a name that two units both define.
function(zym_link_units_whole target)
  zym_link_closure(units ${ARGN})
  foreach(unit IN LISTS units)
    if(TARGET ${unit})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${unit}>)
      target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${unit},INTERFACE_INCLUDE_DIRECTORIES>)
      get_property(libs GLOBAL PROPERTY ZYM_LIBS_${unit})
      target_link_libraries(${target} PRIVATE ${libs})
    endif()
  endforeach()
endfunction()

# Links every unit declared so far.
function(zym_link_all_units target)
  get_property(units GLOBAL PROPERTY ZYM_ALL_UNITS)
  zym_link_units(${target} ${units})
endfunction()

# The test programs share one precompiled header: GoogleTest and the
# standard library headers most tests include. It is built once, by
# zym_test_pch, and reused by every program (their compile flags agree: the
# data paths the tests need come from a generated header, not from
# definitions on the command line).
function(zym_add_test_pch)
  add_library(zym_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/TestPch.cpp)
  target_link_libraries(zym_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(zym_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <random> <set> <string> <vector>)
endfunction()

# zym_add_test_program(<name> SOURCES <source>... UNITS <unit>... [LIBS <lib>...]
#                      [INCLUDES <dir>...] [NO_UNITY])
# A GoogleTest program over the precompiled header, linking the units whole.
# Its sources build as unity batches like the libraries' (NO_UNITY: one by
# one, for sources that include system headers whose names clash with the
# engine's, such as Xlib's XImage).
function(zym_add_test_program name)
  cmake_parse_arguments(T "NO_UNITY" "" "SOURCES;UNITS;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests/generated
                                             ${T_INCLUDES})
  target_precompile_headers(${name} REUSE_FROM zym_test_pch)
  if(NOT T_NO_UNITY)
    zym_unity(${name})
  endif()
  zym_link_units(${name} ${T_UNITS})
  target_link_libraries(${name} PRIVATE GTest::gtest ${T_LIBS})
endfunction()

# zym_add_tests(<dir relative to tests/> UNITS <unit>... [LIBS <lib>...] [SUPPORT <source>...]
#               [SERIAL <gtest filter>] [PARTS <part>=<gtest filter>... <last part>]
#               [THREADED_DEATH_TESTS] [FOLDERS <dir>...] [TIMEOUT <seconds>])
# One GoogleTest program per test folder (with the sources of the FOLDERS,
# relative to tests/, that sort its tests by feature). CTest runs each program as one
# process (a process per test would spend most of its time starting the
# engine again). A death test forks the program for its one statement,
# which is safe while the program runs no other thread; programs that have
# threads running when they reach their death tests (THREADED_DEATH_TESTS)
# re-run themselves for the statement instead, which costs a start of the
# program each. GoogleTest warns when it forks a program with threads: in
# the other programs that warning fails the test, so a program that comes
# to start threads before its death tests is moved over. Tests that
# keep pace with a real-time clock (SERIAL) run in a process of their own
# while nothing else runs. A failing test is named in the program's output,
# which CTest shows on failure; a program that dies names the test it was
# running in its last "[ RUN      ]" line. A program of a few long tests
# (PARTS) runs as a CTest test per part, <program>_<part>, each the program
# with its part's filter, so that CTest can run the parts side by side; the
# last part has no filter of its own: it runs every test the others do not
# name, so that no test of the program is left out of the run. CTest's
# time-out only ends a program that hangs (its tests' waits are bounded by
# what they wait for): 15 minutes, or TIMEOUT seconds for a program whose
# run on two cores of the sanitized tree takes over a minute (at least 15
# times that run's wall-clock time, as every test's time-out is).
function(zym_add_tests dir)
  cmake_parse_arguments(T "THREADED_DEATH_TESTS" "SERIAL;TIMEOUT" "UNITS;LIBS;SUPPORT;PARTS;FOLDERS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  foreach(folder IN LISTS T_FOLDERS)
    file(GLOB more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  # Test support of other folders (relative to tests/), each compiled once
  # for every program that uses it.
  foreach(support IN LISTS T_SUPPORT)
    string(MAKE_C_IDENTIFIER "zym_support_${support}" support_lib)
    if(NOT TARGET ${support_lib})
      add_library(${support_lib} OBJECT ${PROJECT_SOURCE_DIR}/tests/${support})
      target_include_directories(${support_lib} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests/generated)
      target_precompile_headers(${support_lib} REUSE_FROM zym_test_pch)
      # What it includes: the units and libraries of the first program that
      # uses it.
      target_link_libraries(${support_lib} PRIVATE GTest::gtest ${T_UNITS} ${T_LIBS})
    endif()
    list(APPEND sources $<TARGET_OBJECTS:${support_lib}>)
  endforeach()
  string(REPLACE "/" "_" name "test_${dir}")
  zym_add_test_program(${name} SOURCES ${sources} UNITS ${T_UNITS} LIBS GTest::gtest_main ${T_LIBS})
  if(T_THREADED_DEATH_TESTS)
    set(run ${name} --gtest_death_test_style=threadsafe)
  else()
    set(run ${name} --gtest_death_test_style=fast)
  endif()
  set(env "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
  if(T_PARTS)
    set(named)
    list(LENGTH T_PARTS parts)
    set(at 0)
    foreach(part IN LISTS T_PARTS)
      math(EXPR at "${at} + 1")
      if(at LESS parts)
        string(REGEX MATCH "^([A-Za-z0-9]+)=([^-].*)$" matched "${part}")
      else()
        string(REGEX MATCH "^([A-Za-z0-9]+)$" matched "${part}")
      endif()
      if(NOT matched)
        message(FATAL_ERROR "zym_add_tests(${dir}): the part \"${part}\" is not <name>=<gtest filter>, "
                            "or for the last one <name>")
      endif()
      set(part_name ${CMAKE_MATCH_1})
      if(at LESS parts)
        add_test(NAME ${name}_${part_name} COMMAND ${run} --gtest_filter=${CMAKE_MATCH_2}
                 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        list(APPEND named ${CMAKE_MATCH_2})
      else()
        list(JOIN named ":" others)
        add_test(NAME ${name}_${part_name} COMMAND ${run} --gtest_filter=-${others}
                 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      endif()
      set_tests_properties(${name}_${part_name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
      if(NOT T_THREADED_DEATH_TESTS)
        set_property(TEST ${name}_${part_name} APPEND PROPERTY FAIL_REGULAR_EXPRESSION
                     "Death tests use fork\\(\\), which is unsafe")
      endif()
    endforeach()
    return()
  endif()
  if(T_SERIAL)
    add_test(NAME ${name} COMMAND ${run} --gtest_filter=-${T_SERIAL} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME ${name}_realtime COMMAND ${run} --gtest_filter=${T_SERIAL}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_realtime PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL TRUE)
  else()
    add_test(NAME ${name} COMMAND ${run} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(NOT T_THREADED_DEATH_TESTS)
    set(tests ${name})
    if(T_SERIAL)
      list(APPEND tests ${name}_realtime)
    endif()
    set_property(TEST ${tests} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "Death tests use fork\\(\\), which is unsafe")
  endif()
endfunction()
