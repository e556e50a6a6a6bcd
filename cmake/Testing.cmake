# GoogleTest on both platforms and a helper that registers a test program.
# Cross builds compile GoogleTest from Debian's sources; CTest runs the .exe
# through the cross-compiling emulator (wine64).

if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Debian's googletest (1.12) defines the GTest:: aliases itself.
  set(FERN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
else()
  find_package(GTest REQUIRED)
endif()

# Environment every test needs: a private, quiet Wine prefix on Windows builds.
function(fern_test_environment test)
  if(CMAKE_CROSSCOMPILING)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "WINEDEBUG=-all" "WINEPREFIX=${FERN_WINEPREFIX}" "WINEDLLOVERRIDES=mscoree,mshtml=")
  endif()
endfunction()

# fern_add_gtest(<name> [DISPLAY] SOURCES <files...> [LIBS <targets...>])
# DISPLAY: the test needs a window system. On Linux it runs against a private
# Xvfb of its own (tests/support/with-xvfb.sh), labelled "display".
function(fern_add_gtest name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(ARG_DISPLAY AND NOT WIN32)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS display)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  fern_test_environment(${name})
endfunction()

# fern_add_plugin_gtests(<prefix> [DISPLAY] SOURCES <files...> [LIBS <targets...>])
# The same tests once per plug-in: <prefix>_kettleby and so on, each holding
# its plug-in in-process (<Name>_core, reached through VSTPluginMain) and
# knowing its name as FERN_PLUGIN_NAME. One plug-in per program: their
# embedded resources use the same ids.
function(fern_add_plugin_gtests prefix)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  set(display "")
  if(ARG_DISPLAY)
    set(display DISPLAY)
  endif()
  foreach(plug ${FERN_PLUGINS})
    string(TOLOWER ${plug} lower)
    fern_add_gtest(${prefix}_${lower} ${display} SOURCES ${ARG_SOURCES} LIBS ${plug}_entry ${plug}_core fern_headless_editor ${ARG_LIBS})
    target_compile_definitions(${prefix}_${lower} PRIVATE FERN_PLUGIN_NAME="${plug}")
  endforeach()
endfunction()

# Gives a test program the paths of the built plug-in libraries as
# FERN_KETTLEBY_LIBRARY, FERN_TONARIUM_LIBRARY and FERN_HARMONARD_LIBRARY, and
# has them built first. Under Wine the Unix root is drive Z:.
function(fern_test_plugin_libraries target)
  set(drive "")
  if(CMAKE_CROSSCOMPILING)
    set(drive "Z:")
  endif()
  foreach(plug ${FERN_PLUGINS})
    string(TOUPPER ${plug} upper)
    target_compile_definitions(${target} PRIVATE "FERN_${upper}_LIBRARY=\"${drive}$<TARGET_FILE:${plug}>\"")
    add_dependencies(${target} ${plug})
  endforeach()
endfunction()
