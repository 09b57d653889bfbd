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

# items_add_shared_library(<target> INCLUDE <dir>... INSTALLED_INCLUDE <folder> SOURCES <file>...):
# one of the libraries programs link, with its public headers in the build
# tree and where they are installed (below include/items), its version and
# its items:: alias. The shared libraries carry the project's version; the
# major number is the one a program is linked against.
function(items_add_shared_library target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "INSTALLED_INCLUDE" "INCLUDE;SOURCES")
  add_library(${target} SHARED ${ARG_SOURCES})
  items_target_defaults(${target})
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  foreach(dir ${ARG_INCLUDE})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>)
  endforeach()
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${ITEMS_INSTALL_INCLUDEDIR}${ARG_INSTALLED_INCLUDE}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  add_library(items::${target} ALIAS ${target})
endfunction()

# items_add_menu_resources(<target> <script.rc>...): the menus of resource
# scripts, in the target's module. On Windows the resource compiler links
# them in; on our layer menu_rc turns each script into a source of tables.
# A script may include headers of #define lines that lie beside it.
function(items_add_menu_resources target)
  foreach(script ${ARGN})
    get_filename_component(script ${script} ABSOLUTE)
    if(WIN32)
      target_sources(${target} PRIVATE ${script})
      continue()
    endif()
    get_filename_component(name ${script} NAME_WE)
    get_filename_component(folder ${script} DIRECTORY)
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_rc.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND menu_rc ${script} ${output}
      DEPENDS menu_rc ${script} ${headers}
      COMMENT "Menu resources of ${name}.rc"
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
endfunction()
