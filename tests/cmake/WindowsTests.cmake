# The tests on the real Windows API. Each folder is one program, as on our
# layer, built from the same sources; files that test our layer's own
# machinery (its internals, its GDI settings, its harness) are left out, and
# tests/windows_layer_only.txt names the single tests that run only on our
# layer, each with its reason. The programs run under the cross-compiling
# emulator (wine) through ctest, or directly from win/windows-build.sh.

set(ITEMS_LAYER_ONLY_FILES
  win/api/GdiDcTest.cpp                      # reads the layer's surfaces and GDI settings
  win/api/HeadlessHarnessTest.cpp            # tests the layer's harness itself
  platform/CRRearrangeChildWindowTest.cpp    # sets the layer's display depth
  win/api/TextFallbackTest.cpp               # the layer's font fallback (the system links fonts its own way)
)

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/windows_layer_only.txt layer_only_lines REGEX "^[^#]")
set(layer_only_patterns)
foreach(line ${layer_only_lines})
  string(REGEX REPLACE "[ \t]*#.*$" "" pattern "${line}")
  string(STRIP "${pattern}" pattern)
  if(pattern)
    list(APPEND layer_only_patterns ${pattern})
  endif()
endforeach()
list(JOIN layer_only_patterns ":" layer_only_filter)
set(ITEMS_WINDOWS_GTEST_FILTER "-${layer_only_filter}" CACHE INTERNAL "")

function(items_add_test_folder name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(skipped ${ITEMS_LAYER_ONLY_FILES})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skipped})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  items_target_defaults(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} itemstesting gtest gmock gtest_main)
  target_compile_definitions(${name} PRIVATE ITEMS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  add_test(NAME ${name} COMMAND ${name} "--gtest_filter=${ITEMS_WINDOWS_GTEST_FILTER}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

items_add_test_folder(test_win_api win/api winmfc)
target_sources(test_win_api PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/UserTestSupport.cpp)
items_add_menu_resources(test_win_api ${CMAKE_CURRENT_SOURCE_DIR}/win/api/UserMenuResources.rc)
items_add_test_folder(test_win_mfc win/mfc winmfc)
items_add_menu_resources(test_win_mfc ${CMAKE_CURRENT_SOURCE_DIR}/win/api/UserMenuResources.rc)
items_add_test_folder(test_platform platform items)
items_add_test_folder(test_core core items)
items_add_test_folder(test_host host items)
items_add_menu_resources(test_host ${CMAKE_CURRENT_SOURCE_DIR}/host/CItemsWndMenus.rc)
items_add_test_folder(test_messaging messaging items)
items_add_test_folder(test_modules modules items)
items_add_test_folder(test_animation animation items)
items_add_test_folder(test_controls controls items)
