# cmake --install into an empty PREFIX, whose files must be those of EXPECTED; the installed
# pmphost, where there is one, reports the project's version. With SOURCE_DIR, the project is first
# configured and built in BUILD_DIR without pmphost (-DDMX_BUILD_HOST=OFF), a plug-in-only install.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -DLIBDIR=... -DVERSION=... [-DSOURCE_DIR=...]
#         -P PrefixInstall.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ContentsCheck.cmake)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}${err}")
    endif()
endfunction()

set(without_host "")
if(SOURCE_DIR)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release -DDMX_BUILD_HOST=OFF
        -DDMX_BUILD_TESTS=OFF -DDMX_BUILD_BENCH=OFF)
    run(${CMAKE_COMMAND} --build ${BUILD_DIR})
    set(without_host WITHOUT_HOST)
endif()
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
dmx_check_contents(${PREFIX} ${EXPECTED} LIBDIR ${LIBDIR} ${without_host})

if(NOT SOURCE_DIR)
    execute_process(COMMAND ${PREFIX}/bin/pmphost --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "pmphost ${VERSION}\n")
        message(FATAL_ERROR "pmphost --version (${status}) says '${out}', not 'pmphost ${VERSION}'")
    endif()
endif()
