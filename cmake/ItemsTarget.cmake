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
