# Every dependency a folder names must be a target already: a library of a
# folder built earlier in TARVO_FOLDERS, or an imported one (Qt6::Widgets,
# SQLite::SQLite3 ...). A name that is no target stops the configuration,
# so a misspelt or not yet built library is never dropped without a word.
function(tarvo_require_targets where)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${where}: '${dep}' is not a target (a library of a folder built before this one, "
                          "or an imported target). Name only libraries that exist.")
    endif()
  endforeach()
endfunction()

# tarvo_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, run by CTest on the offscreen Qt platform.
# Its main() (tests/support) creates the QApplication that widget tests need.
function(tarvo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  tarvo_require_targets(${name} ${T_LIBS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tarvo_test_support GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT ${T_TIMEOUT})
  set_property(GLOBAL APPEND PROPERTY TARVO_TEST_EXECUTABLES ${name})
endfunction()

# tarvo_add_library(NAME SOURCES ... LIBS ...): one static library per folder.
function(tarvo_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  tarvo_require_targets(${name} ${L_LIBS})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# tarvo_folder_library(NAME [DEPS lib ...]): the static library of one source
# folder, made of every .cpp/.h/.ui/.qrc file directly in the folder (its
# subfolders make libraries of their own). A folder without sources yet is
# an interface library of its DEPS, so that others can name it already.
function(tarvo_folder_library name)
  cmake_parse_arguments(F "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    tarvo_require_targets(${name} ${F_DEPS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${F_DEPS})
    return()
  endif()
  tarvo_add_library(${name} SOURCES ${srcs} LIBS ${F_DEPS})
endfunction()

# tarvo_folder_tests(NAME [DEPS lib ...]): one test executable of every .cpp
# directly in the current tests folder (none while the folder has none).
function(tarvo_folder_tests name)
  cmake_parse_arguments(F "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  tarvo_require_targets(${name} ${F_DEPS})
  if(NOT srcs)
    return()
  endif()
  tarvo_add_test(${name} SOURCES ${srcs} LIBS ${F_DEPS} TIMEOUT ${F_TIMEOUT})
endfunction()

# The targets made in a folder and its subfolders.
function(tarvo_targets_under dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarvo_targets_under(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sources of a target as absolute paths.
function(tarvo_target_sources target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  set(paths)
  if(srcs)
    foreach(src IN LISTS srcs)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND paths ${path})
    endforeach()
  endif()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# Every .cpp under the tests folder is built: a test (a file whose name ends
# in Test.cpp) into a test executable, any other file (a fixture, a tool)
# into some target of the tests folder. A file no target lists would never
# run, so it stops the configuration.
function(tarvo_check_test_sources)
  get_property(test_executables GLOBAL PROPERTY TARVO_TEST_EXECUTABLES)
  set(in_tests)
  foreach(target IN LISTS test_executables)
    tarvo_target_sources(${target} srcs)
    list(APPEND in_tests ${srcs})
  endforeach()
  tarvo_targets_under(${CMAKE_CURRENT_SOURCE_DIR} targets)
  set(in_any ${in_tests})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      tarvo_target_sources(${target} srcs)
      list(APPEND in_any ${srcs})
    endif()
  endforeach()
  file(GLOB_RECURSE files ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(missing)
  foreach(file IN LISTS files)
    cmake_path(GET file FILENAME leaf)
    if(leaf MATCHES "Test\\.cpp$")
      set(pool ${in_tests})
    else()
      set(pool ${in_any})
    endif()
    if(NOT file IN_LIST pool)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
      list(APPEND missing ${rel})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " lines)
    message(FATAL_ERROR "Test sources that no test executable builds:\n  ${lines}")
  endif()
endfunction()
