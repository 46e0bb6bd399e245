# What `cmake --install` puts where:
#   lib/nuvhost/            nuvhost, the host libraries, the module and its resources: a private folder
#                           whose programs and libraries find each other through RUNPATH $ORIGIN
#   bin/nuvhost             a link to lib/nuvhost/nuvhost
#   On Windows, which finds a program's DLLs in the program's own folder: nuvhost.exe, the DLLs, the
#   module and its resources in bin/, the import libraries in lib/, no link.
#   include/nuvhost/        the headers a module is built with: the host's and the module's interfaces
#   lib/cmake/NUVFileMenu/  the package: find_package(NUVFileMenu CONFIG) gives NUVFileMenu::<library>
#   share/man/man1/nuvhost.1, share/bash-completion/completions/nuvhost
#                           the manual page and the bash completion (not for a cross build)
#   share/doc/NUVFileMenu/LICENSE  the licence (Apache License 2.0), also named by the package and CPack
include_guard(GLOBAL)
include(CMakePackageConfigHelpers)

set(NUV_LICENSE "Apache-2.0")  # the SPDX name of the licence in LICENSE
if(WIN32)
  set(NUV_INSTALL_PRIVATEDIR "${CMAKE_INSTALL_BINDIR}")
  set(NUV_INSTALL_ARCHIVEDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(NUV_INSTALL_PRIVATEDIR "${CMAKE_INSTALL_LIBDIR}/nuvhost")
  set(NUV_INSTALL_ARCHIVEDIR "${NUV_INSTALL_PRIVATEDIR}")
endif()
set(NUV_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/NUVFileMenu")

get_property(NUV_INSTALLED_LIBRARIES GLOBAL PROPERTY NUV_INSTALLED_LIBRARIES)
# The desktop front end's headers need Qt: its target is a package component of its own (Desktop),
# so a module that does not ask for it needs no Qt.
set(NUV_EXPORT_SETS NUVFileMenuTargets)
if(TARGET NUVDesktop)
  list(REMOVE_ITEM NUV_INSTALLED_LIBRARIES NUVDesktop)
  list(APPEND NUV_EXPORT_SETS NUVFileMenuDesktopTargets)
endif()
foreach(export_set IN LISTS NUV_EXPORT_SETS)
  if(export_set STREQUAL "NUVFileMenuTargets")
    set(targets ${NUV_INSTALLED_LIBRARIES} nuvhost)
  else()
    set(targets NUVDesktop)
  endif()
  install(TARGETS ${targets}
    EXPORT ${export_set}
    RUNTIME DESTINATION "${NUV_INSTALL_PRIVATEDIR}"
    LIBRARY DESTINATION "${NUV_INSTALL_PRIVATEDIR}"
    ARCHIVE DESTINATION "${NUV_INSTALL_ARCHIVEDIR}"
    FILE_SET HEADERS DESTINATION "${NUV_INSTALL_INCLUDEDIR}"
    FILE_SET export_headers DESTINATION "${NUV_INSTALL_INCLUDEDIR}")
  install(EXPORT ${export_set} NAMESPACE NUVFileMenu:: DESTINATION "${NUV_INSTALL_CMAKEDIR}")
endforeach()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/FileMenu/resources/" DESTINATION "${NUV_INSTALL_PRIVATEDIR}/resources")

if(NOT WIN32)
  # bin/nuvhost: a relative link, so the installed tree can be moved as a whole.
  file(RELATIVE_PATH NUV_NUVHOST_LINK "/${CMAKE_INSTALL_BINDIR}" "/${NUV_INSTALL_PRIVATEDIR}/nuvhost")
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    message(STATUS \"Installing: \${bindir}/nuvhost -> ${NUV_NUVHOST_LINK}\")
    file(CREATE_LINK \"${NUV_NUVHOST_LINK}\" \"\${bindir}/nuvhost\" SYMBOLIC)
  ")
endif()

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/NUVFileMenuConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/NUVFileMenuConfig.cmake" INSTALL_DESTINATION "${NUV_INSTALL_CMAKEDIR}"
  PATH_VARS NUV_INSTALL_PRIVATEDIR NUV_INSTALL_INCLUDEDIR)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/NUVFileMenuConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/NUVFileMenuConfig.cmake" "${PROJECT_BINARY_DIR}/NUVFileMenuConfigVersion.cmake"
        DESTINATION "${NUV_INSTALL_CMAKEDIR}")

if(NUV_MANUAL_PAGE)
  install(FILES "${NUV_MANUAL_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${NUV_BASH_COMPLETION}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
endif()

# The licence: with the documentation, in the package config (NUVFileMenu_LICENSE) and in the
# metadata of the packages CPack makes (cpack -G DEB, TGZ...).
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
set(CPACK_PACKAGE_NAME nuvhost)
set(CPACK_PACKAGE_VENDOR "the NUVFileMenu developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RPM_PACKAGE_LICENSE "${NUV_LICENSE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the NUVFileMenu developers")
include(CPack)
