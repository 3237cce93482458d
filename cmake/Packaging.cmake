# CPack: Debian packages of what cmake --install installs (cpack -G DEB, from a build configured
# with CMAKE_INSTALL_PREFIX=/usr; scripts/package-deb.sh), and a zip of the Windows builds, put
# together from both MinGW build folders by scripts/package-windows.sh.
set(CPACK_PACKAGE_NAME ${DMX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGE_CONTACT ${DMX_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)

# Three Debian packages, one per component group, each with its copyright file and changelog:
#   datamatrix-pmp      the plug-in and README.md
#   datamatrix-pmp-dev  the headers, the CMake package, the pkg-config file, the host reference
#                       and its man page
#   pmphost             pmphost and its man page
# The plug-in sits in a folder of its own, which the dynamic linker does not search, so no package
# calls ldconfig or needs its trigger.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${DMX_PACKAGE_NAME})
# The dependencies (libc, zlib and what else pmphost links) are read from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(dmx_same_plugin "${DMX_PACKAGE_NAME} (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME ${DMX_PACKAGE_NAME})
set(CPACK_DEBIAN_PLUGIN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PLUGIN_DESCRIPTION "Data Matrix (ECC 200) barcode plug-in
A plug-in library that draws Data Matrix symbols (ISO/IEC 16022 ECC 200,
with the rectangular sizes of ISO/IEC 21471) for host applications. A host
loads it at run time, calls its one exported function and drives it
through a table of plain C functions: it hands over a message and typed
generation parameters and receives a one-bit-per-pixel image.
.
The plug-in is installed in a folder of its own; the development files
(datamatrix-pmp-dev) and pmphost name its path.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${DMX_PACKAGE_NAME}-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ${dmx_same_plugin})
set(CPACK_DEBIAN_DEV_DESCRIPTION "Data Matrix barcode plug-in - development files
The C99 header of the host interface of the Data Matrix plug-in and a
header-only C++17 wrapper, a CMake package (find_package(datamatrix_pmp))
and a pkg-config file (datamatrix_pmp) that name the headers and the
plug-in's path, and the host reference: every table function, parameter
set and result code, also as the man page corvane_pmp(3).")

set(CPACK_DEBIAN_PMPHOST_PACKAGE_NAME pmphost)
set(CPACK_DEBIAN_PMPHOST_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PMPHOST_PACKAGE_DEPENDS ${dmx_same_plugin})
set(CPACK_DEBIAN_PMPHOST_DESCRIPTION "command-line host of the Data Matrix barcode plug-in
pmphost loads the Data Matrix plug-in and encodes messages with it, one at
a time or a batch of them on several threads, into PNG, SVG, PBM, EPS or
PDF images; it checks GS1 element strings before they are sent, lists the
symbol sizes, and explains how a symbol was encoded.")

# Each package's Debian files: the copyright file and the changelog, compressed as Debian
# installs it. They are installed only into the packages, never by a plain cmake --install.
execute_process(COMMAND ${DMX_GZIP} -9n INPUT_FILE ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/package/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
function(dmx_debian_package group package)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT debian_${group} EXCLUDE_FROM_ALL)
    foreach(component IN LISTS ARGN ITEMS debian_${group})
        string(TOUPPER ${component} component)
        set(CPACK_COMPONENT_${component}_GROUP ${group} PARENT_SCOPE)
    endforeach()
    list(APPEND CPACK_COMPONENTS_ALL ${ARGN} debian_${group})
    set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} PARENT_SCOPE)
endfunction()
if(NOT WIN32)
    set(CPACK_COMPONENTS_ALL "")
    dmx_debian_package(plugin ${DMX_PACKAGE_NAME} runtime documentation)
    dmx_debian_package(dev ${DMX_PACKAGE_NAME}-dev development devdocs)
    if(TARGET pmphost)
        dmx_debian_package(pmphost pmphost host)
    endif()
endif()

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${DMX_PACKAGE_NAME}-${PROJECT_VERSION}-windows)
else()
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
