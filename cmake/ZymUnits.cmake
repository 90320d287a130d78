# Helpers that keep every engine unit, its tests and the programs linking it
# to one line each.

# zym_add_unit(<Unit> [DEPS <unit>...] [LIBS <lib>...])
# A static library named after the unit from every source in engine/<Unit>/.
function(zym_add_unit unit)
  cmake_parse_arguments(U "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/engine/${unit}/*.cpp
       ${PROJECT_SOURCE_DIR}/engine/${unit}/*.c)
  add_library(${unit} STATIC ${sources})
  target_include_directories(${unit} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
  # The system's own code throws nothing.
  target_compile_options(${unit} PRIVATE -fno-exceptions)
  # Programs link every unit whole (see zym_link_units) and name all the
  # units they use, so a unit only orders itself after the units it needs.
  foreach(dep IN LISTS U_DEPS)
    add_dependencies(${unit} ${dep})
  endforeach()
  target_link_libraries(${unit} PUBLIC ${U_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZYM_ALL_UNITS ${unit})
endfunction()

# zym_add_game_area(<area> [DEPS <target>...] [LIBS <lib>...])
# A static library game_<area> from every source in game/<area>/. Game
# headers are included by area ("data/TeamData.h"), engine headers by unit.
# The library joins the unit list, so programs link it whole like a unit.
function(zym_add_game_area area)
  cmake_parse_arguments(G "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/${area}/*.cpp)
  set(name game_${area})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/engine)
  target_compile_options(${name} PRIVATE -fno-exceptions)
  foreach(dep IN LISTS G_DEPS)
    add_dependencies(${name} ${dep})
  endforeach()
  target_link_libraries(${name} PUBLIC ${G_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZYM_ALL_UNITS ${name})
endfunction()

# Units register modules and records through static construction, so a
# program links every object file of the units it uses.
function(zym_link_units target)
  foreach(unit IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${unit}>")
  endforeach()
endfunction()

# Links every unit declared so far.
function(zym_link_all_units target)
  get_property(units GLOBAL PROPERTY ZYM_ALL_UNITS)
  zym_link_units(${target} ${units})
endfunction()

# zym_add_tests(<dir relative to tests/> UNITS <unit>...)
# One GoogleTest program per test folder, discovered by CTest.
function(zym_add_tests dir)
  cmake_parse_arguments(T "" "" "UNITS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  zym_link_units(${name} ${T_UNITS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
                       DISCOVERY_TIMEOUT 60)
endfunction()
