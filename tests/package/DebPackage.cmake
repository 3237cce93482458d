# cpack -G DEB of BUILD_DIR into WORK: the three packages datamatrix-pmp, datamatrix-pmp-dev and
# pmphost, each holding exactly the files of deb/<package>.txt under usr/ (libdir LIBDIR), with the
# project's version, the plug-in package of the same version as a dependency of the other two, and
# the libraries pmphost links as its dependencies.
#   cmake -DBUILD_DIR=... -DWORK=... -DLIBDIR=... -DVERSION=... -P DebPackage.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ContentsCheck.cmake)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages ${WORK}/*.deb)
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 3)
    message(FATAL_ERROR "cpack -G DEB failed (${status}, ${count} packages):\n${out}${err}")
endif()

set(same_plugin "datamatrix-pmp \\(= ${VERSION}\\)")
set(datamatrix-pmp_depends "libc6")
set(datamatrix-pmp-dev_depends "^${same_plugin}$")
set(pmphost_depends "${same_plugin}.*zlib1g")
function(control_field deb field out)
    execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
foreach(deb IN LISTS packages)
    control_field(${deb} Package package)
    if(NOT DEFINED ${package}_depends)
        message(FATAL_ERROR "${deb}: unexpected package '${package}'")
    endif()
    dmx_check_contents(${deb} ${CMAKE_CURRENT_LIST_DIR}/deb/${package}.txt ROOT usr/ LIBDIR ${LIBDIR})
    control_field(${deb} Version version)
    control_field(${deb} Source source)
    control_field(${deb} Depends depends)
    if(NOT version STREQUAL VERSION OR NOT source STREQUAL "datamatrix-pmp" OR NOT depends MATCHES "${${package}_depends}")
        message(FATAL_ERROR "${package}: version '${version}', source '${source}', depends '${depends}'")
    endif()
endforeach()
