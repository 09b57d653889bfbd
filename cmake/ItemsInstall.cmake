# Installing the libraries for other programs: the libraries, their headers
# under include/items (the source tree's folders kept), the CMake package
# `items` (targets items::items, items::winapi, items::winmfc and
# items::testing) and items.pc / items-testing.pc for pkg-config.
include(CMakePackageConfigHelpers)

set(ITEMS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/items)
set(ITEMS_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The installed libraries find each other next to themselves.
if(NOT WIN32)
  set_target_properties(items winapi winmfc PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS items winapi winmfc itemstesting EXPORT itemsTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

foreach(folder platform core host messaging modules animation controls)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} DESTINATION ${ITEMS_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()
install(FILES ${ITEMS_GENERATED_INCLUDE_DIR}/ItemsVersion.h DESTINATION ${ITEMS_INSTALL_INCLUDEDIR})
if(NOT WIN32)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/win/api/include/ DESTINATION ${ITEMS_INSTALL_INCLUDEDIR}/winapi)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/win/mfc/include/ DESTINATION ${ITEMS_INSTALL_INCLUDEDIR}/winmfc)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/win/testing/include/ DESTINATION ${ITEMS_INSTALL_INCLUDEDIR}/testing)

install(EXPORT itemsTargets NAMESPACE items:: DESTINATION ${ITEMS_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/itemsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/itemsConfig.cmake INSTALL_DESTINATION ${ITEMS_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/itemsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/itemsConfig.cmake ${PROJECT_BINARY_DIR}/itemsConfigVersion.cmake
  DESTINATION ${ITEMS_INSTALL_CMAKEDIR})

# The .pc files name their prefix relative to themselves, so that an
# installed tree can be moved (or installed with `cmake --install --prefix`).
if(NOT WIN32)
  file(RELATIVE_PATH ITEMS_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${ITEMS_INSTALL_PKGCONFIGDIR} ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" ITEMS_PC_TO_PREFIX "${ITEMS_PC_TO_PREFIX}")
  foreach(pc items items-testing)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${ITEMS_INSTALL_PKGCONFIGDIR})
  endforeach()
endif()
