# Initial cache of the fuzzing build (scripts/fuzz.sh runs it):
#   cmake -S . -B build/fuzz -G Ninja -C tests/fuzz/FuzzBuild.cmake
#   cmake --build build/fuzz --target fern_fuzzers
# Everything in that build is compiled for libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, assertions on. Only the fuzz targets link: the
# sanitizer runtimes go into executables, not into the plug-in libraries.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g" CACHE STRING "")
set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${fuzz_flags}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${fuzz_flags}" CACHE STRING "")
set(FERN_FUZZ ON CACHE BOOL "")
set(FERN_TESTS OFF CACHE BOOL "")
