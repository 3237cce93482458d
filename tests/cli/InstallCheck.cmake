# cmake --install puts pmphost, the plug-in (in LIBDIR, its own folder) and the headers in their
# places, and the installed pmphost finds the installed plug-in by itself.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DLIBDIR=... -DINCLUDEDIR=... -DPLUGIN=... -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file ${BINDIR}/pmphost ${LIBDIR}/${PLUGIN} ${INCLUDEDIR}/corvane_pmp.h ${INCLUDEDIR}/corvane_pmp.hpp)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PMPHOST_PLUGIN ${PREFIX}/${BINDIR}/pmphost info
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${PREFIX})
if(NOT status EQUAL 0 OR NOT out MATCHES "software name: +vnd\\.zerca\\.swname:")
    message(FATAL_ERROR "the installed pmphost did not find its plug-in (${status}): ${out}${err}")
endif()
