# Shared settings for the project's own targets.

# Installed headers keep the source tree's folders under include/items, so
# that `#include "core/CItem.h"` reads the same inside the tree and outside.
set(ITEMS_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/items)
# Headers written at configure time (the version).
set(ITEMS_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ItemsVersion.h.in ${ITEMS_GENERATED_INCLUDE_DIR}/ItemsVersion.h @ONLY)

function(items_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Calls inside a shared library may be inlined: nothing replaces the
  # libraries' own functions at load time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  endif()
  # Our shared libraries are loaded with the program, never opened later, so
  # their thread-local values can sit in the static block: a read is then one
  # load instead of a call that looks the value up.
  if(NOT WIN32)
    target_compile_options(${target} PRIVATE -ftls-model=initial-exec)
  endif()
  if(ITEMS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# items_glob_sources(<out-var> <folder>...): every .cpp directly in or below
# the given source folders.
function(items_glob_sources out)
  set(result)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${items_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The shared libraries carry the project's version; the major number is the
# one a program is linked against.
function(items_library_version target)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
