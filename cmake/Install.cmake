# cmake --install: the plug-in and the public headers always, with the files that let downstream
# builds find them (a CMake package and a pkg-config file), README and LICENSE; pmphost and its man
# page when the host is built. Components: runtime (plug-in, pmphost, man page), development
# (headers, package files), documentation (README, LICENSE).
include(CMakePackageConfigHelpers)

set(DMX_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/datamatrix_pmp)
# Windows looks for a program's DLLs beside it: the plug-in goes to bin/ with pmphost.exe there.
if(WIN32)
    set(DMX_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
    set(DMX_DOC_INSTALL_DIR .)
    set(DMX_PLUGIN_FILE_NAME datamatrix_pmp${CMAKE_SHARED_LIBRARY_SUFFIX})
else()
    set(DMX_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR})
    set(DMX_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DMX_PACKAGE_NAME})
    set(DMX_PLUGIN_FILE_NAME ${CMAKE_SHARED_LIBRARY_PREFIX}datamatrix_pmp${CMAKE_SHARED_LIBRARY_SUFFIX})
endif()

# Hosts load the plug-in at run time and never link it, so a Windows import library is installed
# only when its own component is asked for.
install(TARGETS datamatrix_pmp
        RUNTIME DESTINATION ${DMX_PLUGIN_INSTALL_DIR} COMPONENT runtime
        LIBRARY DESTINATION ${DMX_PLUGIN_INSTALL_DIR} COMPONENT runtime
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT import_library EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/include/corvane_pmp.h ${PROJECT_SOURCE_DIR}/include/corvane_pmp.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

# find_package(datamatrix_pmp CONFIG): datamatrix_pmp::headers and datamatrix_pmp::plugin, found
# relative to the package files, so an installed tree can be moved.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/datamatrix_pmpConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/datamatrix_pmpConfig.cmake
                              INSTALL_DESTINATION ${DMX_CMAKE_PACKAGE_DIR}
                              PATH_VARS CMAKE_INSTALL_INCLUDEDIR DMX_PLUGIN_INSTALL_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/datamatrix_pmpConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/package/datamatrix_pmpConfig.cmake
              ${PROJECT_BINARY_DIR}/package/datamatrix_pmpConfigVersion.cmake
        DESTINATION ${DMX_CMAKE_PACKAGE_DIR} COMPONENT development)

# pkg-config: the prefix is found from the .pc file's own folder, for the same reason.
file(RELATIVE_PATH DMX_PC_PREFIX_FROM_PCFILEDIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" DMX_PC_PREFIX_FROM_PCFILEDIR ${DMX_PC_PREFIX_FROM_PCFILEDIR})
set(DMX_PC_LIBS "")
if(CMAKE_DL_LIBS)
    set(DMX_PC_LIBS -l${CMAKE_DL_LIBS})
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/datamatrix_pmp.pc.in ${PROJECT_BINARY_DIR}/package/datamatrix_pmp.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/datamatrix_pmp.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${DMX_DOC_INSTALL_DIR}
        COMPONENT documentation)

if(TARGET pmphost)
    install(TARGETS pmphost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    # The man page with the project's version, compressed as Debian installs man pages; Windows has
    # no man.
    if(NOT WIN32)
        set(DMX_MAN_PAGE ${PROJECT_BINARY_DIR}/man/pmphost.1)
        configure_file(${PROJECT_SOURCE_DIR}/man/pmphost.1 ${DMX_MAN_PAGE} @ONLY)
        find_program(DMX_GZIP gzip)
        if(DMX_GZIP)
            add_custom_command(OUTPUT ${DMX_MAN_PAGE}.gz COMMAND ${DMX_GZIP} -9nfk ${DMX_MAN_PAGE}
                               DEPENDS ${DMX_MAN_PAGE} VERBATIM)
            add_custom_target(pmphost_man_page ALL DEPENDS ${DMX_MAN_PAGE}.gz)
            set(DMX_MAN_PAGE ${DMX_MAN_PAGE}.gz)
        endif()
        install(FILES ${DMX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
    endif()
endif()
