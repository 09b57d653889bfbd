# Shared settings for the project's own targets.

function(items_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Calls inside a shared library may be inlined: nothing replaces the
  # libraries' own functions at load time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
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
