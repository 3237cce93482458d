# The C host of README.md's section "Loading the plug-in from a host", exactly as printed: its C
# block becomes example.c, its shell block is run in WORK with pkg-config looking in the installed
# PREFIX (libdir LIBDIR). The example must draw the symbol whose size it prints, and must fail with
# its message when the plug-in cannot be loaded.
#   cmake -DREADME=... -DPREFIX=... -DLIBDIR=... -DWORK=... -P ReadmeExample.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${README} readme)
string(FIND "${readme}" "\n## Loading the plug-in from a host\n" start)
if(start LESS 0)
    message(FATAL_ERROR "README.md has no section 'Loading the plug-in from a host'")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${readme}" ${start} -1 section)
string(FIND "${section}" "\n## " end)
string(SUBSTRING "${section}" 0 ${end} section)
string(REGEX MATCH "\n```c\n(.*)\n```\n.*\n```sh\n([^`]*)```" blocks "${section}")
if(NOT blocks)
    message(FATAL_ERROR "no ```c block followed by a ```sh block in the section")
endif()
set(code "${CMAKE_MATCH_1}\n")
set(commands "${CMAKE_MATCH_2}")
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/example.c "${code}")
file(WRITE ${WORK}/build-and-run.sh "${commands}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig
                        sh -e build-and-run.sh
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the README's commands failed (${status}):\n${commands}\n${out}${err}")
endif()
# "W x H pixels", then one row of W / 4 character pairs for every 4 pixel rows, some of them dark.
if(NOT out MATCHES "^([0-9]+) x ([0-9]+) pixels\n(.*)$")
    message(FATAL_ERROR "unexpected output:\n${out}")
endif()
math(EXPR columns "${CMAKE_MATCH_1} / 4")
math(EXPR rows "${CMAKE_MATCH_2} / 4")
string(REGEX REPLACE "\n$" "" drawing "${CMAKE_MATCH_3}")
string(REPLACE "\n" ";" drawing "${drawing}")
list(LENGTH drawing drawn)
if(NOT drawn EQUAL rows OR NOT out MATCHES "##")
    message(FATAL_ERROR "${drawn} rows drawn for ${rows} module rows:\n${out}")
endif()
foreach(row IN LISTS drawing)
    string(LENGTH "${row}" length)
    math(EXPR expected "${columns} * 2")
    if(NOT length EQUAL expected OR NOT row MATCHES "^(  |##)+$")
        message(FATAL_ERROR "row '${row}' is not ${columns} modules:\n${out}")
    endif()
endforeach()

execute_process(COMMAND ./example ${WORK}/no-such-plugin.so WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "^cannot load the plug-in: ")
    message(FATAL_ERROR "a missing plug-in gave status ${status}: ${out}${err}")
endif()
message(STATUS "the README's example drew a ${columns} x ${rows} module symbol")
