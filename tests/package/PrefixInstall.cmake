# cmake --install into an empty PREFIX, whose files must be those of EXPECTED; the installed
# pmphost, where there is one, reports the project's version. With SOURCE_DIR, the project is first
# configured in BUILD_DIR with -DDMX_BUILD_HOST=HOST (default OFF, a plug-in-only install) and only
# TARGETS are built (default: all), so the install must need no other target's output.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -DLIBDIR=... -DVERSION=...
#         [-DSOURCE_DIR=... [-DHOST=ON] [-DTARGETS=a;b]] -P PrefixInstall.cmake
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
    if(NOT HOST)
        set(HOST OFF)
        set(without_host WITHOUT_HOST)
    endif()
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release -DDMX_BUILD_HOST=${HOST}
        -DDMX_BUILD_TESTS=OFF -DDMX_BUILD_BENCH=OFF)
    set(targets "")
    if(TARGETS)
        set(targets --target ${TARGETS})
    endif()
    run(${CMAKE_COMMAND} --build ${BUILD_DIR} ${targets})
endif()
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
dmx_check_contents(${PREFIX} ${EXPECTED} LIBDIR ${LIBDIR} ${without_host})

if(NOT without_host)
    execute_process(COMMAND ${PREFIX}/bin/pmphost --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "pmphost ${VERSION}\n")
        message(FATAL_ERROR "pmphost --version (${status}) says '${out}', not 'pmphost ${VERSION}'")
    endif()
endif()
