# Where cmake --install puts each part, relative to the prefix. Included before the targets, since
# pmphost looks for the plug-in where the install puts it (host/CMakeLists.txt), as do the CMake
# package and the pkg-config file (Install.cmake).
if(WIN32)
    # Windows looks for a program's DLLs beside it: the plug-in goes to bin/ with pmphost.exe there;
    # the documents go to the top of the zip.
    set(DMX_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
    set(DMX_DOC_INSTALL_DIR .)
    set(DMX_DEV_DOC_INSTALL_DIR .)
    set(DMX_PLUGIN_FILE_NAME datamatrix_pmp${CMAKE_SHARED_LIBRARY_SUFFIX})
else()
    # Hosts load the plug-in by its path and no program links it, so it lives in a folder of its
    # own, outside the folders the dynamic linker searches (and ldconfig indexes).
    set(DMX_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/${DMX_PACKAGE_NAME})
    # The documents of the development files (the host reference) have their own folder, as their
    # Debian package has.
    set(DMX_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DMX_PACKAGE_NAME})
    set(DMX_DEV_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DMX_PACKAGE_NAME}-dev)
    set(DMX_PLUGIN_FILE_NAME ${CMAKE_SHARED_LIBRARY_PREFIX}datamatrix_pmp${CMAKE_SHARED_LIBRARY_SUFFIX})
endif()
