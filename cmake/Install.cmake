# cmake --install: the plug-in and the public headers always, with the files that let downstream
# builds find them (a CMake package and a pkg-config file), the host reference with its man page,
# README and LICENSE; pmphost and its man page when the host is built. The folders are those of
# InstallDirs.cmake. Components, which the packages are made of (Packaging.cmake):
#   runtime        the plug-in
#   host           pmphost and its man page
#   development    the headers, the CMake package, the pkg-config file, the man page of the header
#   devdocs        the host reference
#   documentation  README.md
#   license        LICENSE (the Debian packages say it in their copyright files instead)
include(CMakePackageConfigHelpers)

set(DMX_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/datamatrix_pmp)

# Man pages are made when the build is configured, not by a build target, so that cmake --install
# needs nothing built beyond the programs (a build of only pmphost and the plug-in installs); gzip
# -9n as Debian installs them, with no name or time stamp in the file.
if(NOT WIN32)
    find_program(DMX_GZIP gzip REQUIRED)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
endif()
function(dmx_install_man_page page section component)
    execute_process(COMMAND ${DMX_GZIP} -9n INPUT_FILE ${page} OUTPUT_FILE ${page}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip ${page} failed (${status})")
    endif()
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()

# Hosts load the plug-in at run time and never link it, so a Windows import library is installed
# only when its own component is asked for. A shared object is not a program: not executable.
install(TARGETS datamatrix_pmp
        RUNTIME DESTINATION ${DMX_PLUGIN_INSTALL_DIR} COMPONENT runtime
        LIBRARY DESTINATION ${DMX_PLUGIN_INSTALL_DIR} COMPONENT runtime
                PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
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

# The host reference, and the same text as the man page of the header, corvane_pmp(3).
install(FILES ${PROJECT_SOURCE_DIR}/docs/host-reference.md DESTINATION ${DMX_DEV_DOC_INSTALL_DIR} COMPONENT devdocs)
if(NOT WIN32)
    set(DMX_TO_MAN ${CMAKE_CURRENT_LIST_DIR}/markdown-to-man.py)
    set(DMX_REFERENCE ${PROJECT_SOURCE_DIR}/docs/host-reference.md)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DMX_TO_MAN} ${DMX_REFERENCE})
    set(DMX_REFERENCE_PAGE ${PROJECT_BINARY_DIR}/man/corvane_pmp.3)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${DMX_TO_MAN} ${DMX_REFERENCE} ${DMX_REFERENCE_PAGE}
                            --name corvane_pmp --section 3
                            --summary "the host interface of the Data Matrix barcode plug-in"
                            --source "${DMX_PACKAGE_NAME} ${PROJECT_VERSION}" --manual "Library Functions Manual"
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot make ${DMX_REFERENCE_PAGE}: ${error}")
    endif()
    dmx_install_man_page(${DMX_REFERENCE_PAGE} 3 development)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${DMX_DOC_INSTALL_DIR} COMPONENT documentation)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${DMX_DOC_INSTALL_DIR} COMPONENT license)

if(TARGET pmphost)
    install(TARGETS pmphost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
    # The man page with the project's version; Windows has no man.
    if(NOT WIN32)
        configure_file(${PROJECT_SOURCE_DIR}/man/pmphost.1 ${PROJECT_BINARY_DIR}/man/pmphost.1 @ONLY)
        dmx_install_man_page(${PROJECT_BINARY_DIR}/man/pmphost.1 1 host)
    endif()
endif()
