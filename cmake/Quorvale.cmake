# Build functions for the program folder, the components and the test folders.

set(QV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The sanitizer build (preset asan) runs every test with the leak suppressions of outside
# libraries, and undefined behaviour ends the test like a memory fault does (by default it is
# only printed): QV_SANITIZER_ENV is the environment a test adds (empty in other builds).
set(QV_SANITIZER_ENV "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(QV_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/harness/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

# The string-table compiler runs at build time and is never part of the program folder.
add_executable(qvStringTableGen ${QV_CMAKE_DIR}/StringTableGen.cpp)
set_target_properties(qvStringTableGen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# Compiles a component's strings.tsv (id<TAB>text, C escapes allowed) into its string table.
function(qv_string_table target tsv)
  get_filename_component(tsv ${tsv} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND qvStringTableGen ${tsv} ${out}
    DEPENDS ${tsv} qvStringTableGen
    COMMENT "String table of ${target}")
  target_sources(${target} PRIVATE ${out})
  # A program finds its own table by its exported name, as it finds a library's.
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=QvStringTable")
  endif()
endfunction()

# qv_add_component(NAME wbnDAO VERSION 1.0.0 SOURCES ... [LIBS ...] [STRINGS strings.tsv]
#                  [OUTPUT_DIR dir] [TARGET target])
# A component library named exactly as the deliverable, hidden except for its entry points.
# TARGET names the build target when it differs from the library (a fixture standing in for a
# real component of the same name).
function(qv_add_component)
  cmake_parse_arguments(C "" "NAME;VERSION;STRINGS;OUTPUT_DIR;TARGET" "SOURCES;LIBS" ${ARGN})
  set(lib ${C_NAME})
  if(C_TARGET)
    set(C_NAME ${C_TARGET})
  endif()
  if(NOT C_VERSION)
    set(C_VERSION 1.0.0)
  endif()
  string(REPLACE "." ";" parts ${C_VERSION})
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 revision)
  add_library(${C_NAME} SHARED ${C_SOURCES})
  set_target_properties(${C_NAME} PROPERTIES
    PREFIX "" OUTPUT_NAME ${lib}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(C_OUTPUT_DIR)
    set_target_properties(${C_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${C_OUTPUT_DIR})
  endif()
  target_compile_definitions(${C_NAME} PRIVATE
    QV_COMPONENT_NAME="${lib}"
    QV_VERSION_MAJOR=${major} QV_VERSION_MINOR=${minor} QV_VERSION_REVISION=${revision})
  target_include_directories(${C_NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${C_NAME} PRIVATE qvplatform qvinterfaces ${C_LIBS})
  if(NOT C_STRINGS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/strings.tsv)
    set(C_STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/strings.tsv)
  endif()
  if(C_STRINGS)
    qv_string_table(${C_NAME} ${C_STRINGS})
  else()
    target_sources(${C_NAME} PRIVATE ${QV_CMAKE_DIR}/EmptyStringTable.cpp)
  endif()
endfunction()

# The environment of the second run of the date-bearing suites: a zone whose clocks skip
# midnight once a year, so a date held as local time shows, and a locale whose decimal
# separator is a comma, so a text parsed back or an expectation written for English shows.
set(QV_ZONE_RUN_ENV "TZ=America/Santiago;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")

# qv_add_test(NAME suite SOURCES ... [LIBS ...] [LINKS target ...] [FIXTURES target ...] [ZONED])
# One GoogleTest program in build/tests/<suite>/, beside links to the real libraries it
# loads (LINKS) and its fixture components (built there with qv_add_fixture). ZONED: a suite
# that holds dates runs a second time, as <suite>_zone, under QV_ZONE_RUN_ENV. A suite whose
# LINKS are not all built (a room taken out of the tree) is not built, nor are its fixtures;
# what follows the call in its folder asks if(TARGET test_<suite>).
function(qv_add_test)
  cmake_parse_arguments(T "ZONED" "NAME" "SOURCES;LIBS;LINKS;FIXTURES" ${ARGN})
  qv_targets_built(built FOR "suite ${T_NAME}" TARGETS ${T_LINKS})
  if(NOT built)
    foreach(fx ${T_FIXTURES})
      set_target_properties(${fx} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endforeach()
    return()
  endif()
  set(dir ${QV_TESTS_DIR}/${T_NAME})
  set(exe test_${T_NAME})
  add_executable(${exe} ${T_SOURCES})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE qvtestharness qvplatform qvinterfaces ${T_LIBS})
  foreach(lib qvplatform ${T_LINKS})
    add_dependencies(${exe} ${lib})
    add_custom_command(TARGET ${exe} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${lib}> ${dir}/$<TARGET_FILE_NAME:${lib}>
      VERBATIM)
  endforeach()
  foreach(fx ${T_FIXTURES})
    add_dependencies(${exe} ${fx})
  endforeach()
  add_test(NAME ${T_NAME} COMMAND ${exe} WORKING_DIRECTORY ${dir})
  set(env "QT_QPA_PLATFORM=offscreen;QV_TEST_SUITE=${T_NAME}")
  if(QV_SANITIZER_ENV)
    list(APPEND env ${QV_SANITIZER_ENV})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(T_ZONED)
    add_test(NAME ${T_NAME}_zone COMMAND ${exe} WORKING_DIRECTORY ${dir})
    set_tests_properties(${T_NAME}_zone PROPERTIES ENVIRONMENT "${env};${QV_ZONE_RUN_ENV}" TIMEOUT 600)
  endif()
endfunction()

# qv_add_fixture(SUITE suite NAME lib ...same arguments as qv_add_component)
# A component built only for one test folder; never in the program folder.
function(qv_add_fixture)
  cmake_parse_arguments(F "" "SUITE" "" ${ARGN})
  qv_add_component(${F_UNPARSED_ARGUMENTS} OUTPUT_DIR ${QV_TESTS_DIR}/${F_SUITE})
endfunction()

# qv_targets_built(<var> FOR what TARGETS target ...): TRUE in <var> when every target is defined
# (a room's library is, when its folder is in the tree). Otherwise FALSE, and configuring says
# "Not built: <what>, which needs <targets>". It is called once every room is in: test folders
# are configured last (the top-level CMakeLists.txt).
function(qv_targets_built var)
  cmake_parse_arguments(R "" "FOR" "TARGETS" ${ARGN})
  set(missing)
  foreach(t ${R_TARGETS})
    if(NOT TARGET ${t})
      list(APPEND missing ${t})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing_text)
    message(WARNING "Not built: ${R_FOR}, which needs ${missing_text}")
    set(${var} FALSE PARENT_SCOPE)
  else()
    set(${var} TRUE PARENT_SCOPE)
  endif()
endfunction()
