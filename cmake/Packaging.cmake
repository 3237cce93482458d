# CPack: a Debian package of everything cmake --install installs (cpack -G DEB, from a build
# configured with CMAKE_INSTALL_PREFIX=/usr; scripts/package-deb.sh), and a zip of the Windows
# builds, put together from both MinGW build folders by scripts/package-windows.sh.
set(CPACK_PACKAGE_NAME ${DMX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Data Matrix (ECC 200) barcode plug-in, its host headers and pmphost")
set(CPACK_PACKAGE_DESCRIPTION
    "A plug-in library that draws Data Matrix symbols (ISO/IEC 16022) for host applications through a\
 table of plain C functions, the public C and C++ headers with a CMake package and a pkg-config file,\
 and pmphost, a command-line host that writes PNG, SVG, PBM, EPS and PDF images.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGE_CONTACT ${DMX_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies (libc, libpng and what else pmphost links) are read from the binaries; cairo,
# which pmphost loads only to write EPS and PDF (host/output/CairoLibrary.cpp), is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PMPHOST_HAVE_CAIRO)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2 (>= 1.10)")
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
