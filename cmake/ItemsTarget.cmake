# Shared settings for the project's own targets.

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
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
