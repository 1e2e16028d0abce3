# Shared settings for the game's own targets: the house warnings (errors where
# KOHANDEZH_WARNINGS_AS_ERRORS is on: the presets and CI), never on the
# system's headers, and the sanitizers cover every target of a debug build.

if(KOHANDEZH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KOHANDEZH_SHARED_LIBRARIES)
  set(KOHANDEZH_LIBRARY_TYPE SHARED)
else()
  set(KOHANDEZH_LIBRARY_TYPE STATIC)
endif()

function(kohandezh_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KOHANDEZH_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kohandezh_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
function(kohandezh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} ${KOHANDEZH_LIBRARY_TYPE} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  kohandezh_warnings(${name})
endfunction()

# kohandezh_test(<name> SOURCES ... DEPS ... [ENVIRONMENT ...] [ARGS ...])
# Widget tests draw offscreen unless the test asks for a real display; sound
# goes through GStreamer, which needs no sound device.
function(kohandezh_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
  kohandezh_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  set(env
      "QT_QPA_PLATFORM=offscreen"
      "QT_MEDIA_BACKEND=gstreamer"
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# kohandezh_folder_library(<name> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A library of every source under the calling folder (and its subfolders).
function(kohandezh_folder_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A folder whose code has not arrived yet still passes its dependencies on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  kohandezh_library(${name} SOURCES ${sources}
    PUBLIC_DEPS ${ARG_PUBLIC_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()

# kohandezh_folder_tests(DEPS ... [SUPPORT ...])
# One test executable per test_*.cpp in the calling folder; each also gets the
# folder's other sources (shared fixtures) and the given support files.
function(kohandezh_folder_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;SUPPORT;ENVIRONMENT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixture_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fixture_*.h)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    kohandezh_test(${test_name} SOURCES ${test_source} ${fixtures} ${ARG_SUPPORT}
      DEPS ${ARG_DEPS} ENVIRONMENT ${ARG_ENVIRONMENT})
  endforeach()
endfunction()
