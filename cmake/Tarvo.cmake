# tarvo_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, run by CTest on the offscreen Qt platform.
# Its main() (tests/support) creates the QApplication that widget tests need.
function(tarvo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tarvo_test_support GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT ${T_TIMEOUT})
endfunction()

# tarvo_add_library(NAME SOURCES ... LIBS ...): one static library per folder.
function(tarvo_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# tarvo_existing_targets(OUT dep ...): the deps that are targets already
# (or imported Qt-style names), so a folder can name a library that lands
# later.
function(tarvo_existing_targets out)
  set(found)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND found ${dep})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tarvo_folder_library(NAME [DEPS lib ...]): the static library of one source
# folder, made of every .cpp/.h/.ui/.qrc file directly in the folder (its
# subfolders make libraries of their own). DEPS that are not targets yet are
# skipped, so a folder can name a library that lands later.
function(tarvo_folder_library name)
  cmake_parse_arguments(F "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  tarvo_existing_targets(libs ${F_DEPS})
  tarvo_add_library(${name} SOURCES ${srcs} LIBS ${libs})
endfunction()

# tarvo_folder_tests(NAME [DEPS lib ...]): one test executable of every .cpp
# directly in the current tests folder.
function(tarvo_folder_tests name)
  cmake_parse_arguments(F "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  tarvo_existing_targets(libs ${F_DEPS})
  tarvo_add_test(${name} SOURCES ${srcs} LIBS ${libs} TIMEOUT ${F_TIMEOUT})
endfunction()
