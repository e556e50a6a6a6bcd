# Settings shared by every target of the project, on every platform.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

# The filters are bit-exact: a fused multiply-add would change their results.
add_compile_options(-ffp-contract=off)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(FERN_WERROR)
  add_compile_options(-Werror)
endif()

if(FERN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # Release-optimised, but with the contract checks of debug builds.
  add_compile_definitions(FERN_CONTRACT_CHECKS)
endif()

if(WIN32)
  # The plug-ins and tools must run on a bare Windows: no MinGW runtime DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Static archives only: CMake's Windows platform files put ".dll.a" first
  # again after the toolchain file, and zlib's import library would make the
  # DLLs depend on zlib1.dll.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  # _USE_MATH_DEFINES: M_PI and friends, as glibc offers them.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _USE_MATH_DEFINES)
endif()
