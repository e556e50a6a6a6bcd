# Initial cache of the ThreadSanitizer build (scripts/tsan.sh runs it):
#   cmake -S . -B build/tsan -G Ninja -C tests/stress/TsanBuild.cmake
#   cmake --build build/tsan --target stress_instance_tests
# Only test programs link there: the sanitizer runtime goes into executables,
# not into the plug-in libraries.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g" CACHE STRING "")
set(CMAKE_C_FLAGS "-fsanitize=thread -fno-omit-frame-pointer" CACHE STRING "")
set(CMAKE_CXX_FLAGS "-fsanitize=thread -fno-omit-frame-pointer" CACHE STRING "")
set(FERN_TESTS ON CACHE BOOL "")
