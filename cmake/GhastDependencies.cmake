# Every dependency is a Debian 12 package; scripts/install-deps installs them.
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Recast/Detour ship no CMake package on Debian: headers under recastnavigation/.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION ${${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

# The heap (src/platform/core/Heap.h): jemalloc on transparent huge pages where it is there;
# the C library's allocator under the sanitizers, which bring their own.
option(GHAST_JEMALLOC "Serve the heap with jemalloc on huge pages" ON)
set(GHAST_WITH_JEMALLOC OFF)
if(GHAST_JEMALLOC AND NOT GHAST_SANITIZE)
  find_path(JEMALLOC_INCLUDE_DIR jemalloc/jemalloc.h)
  find_library(JEMALLOC_LIBRARY jemalloc)
  if(JEMALLOC_INCLUDE_DIR AND JEMALLOC_LIBRARY)
    set(GHAST_WITH_JEMALLOC ON)
  else()
    message(WARNING "jemalloc not found (libjemalloc-dev): the heap is the C library's")
  endif()
endif()

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

if(GHAST_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GHAST_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
