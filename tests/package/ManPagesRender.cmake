# Each man page of PAGES renders without a warning of groff or man, as lintian renders it (UTF-8,
# 80 columns): a page made from Markdown that the converter got wrong shows up here.
#   cmake -DPAGES=a;b -P ManPagesRender.cmake
cmake_minimum_required(VERSION 3.25)
foreach(page IN LISTS PAGES)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                            man --warnings -E UTF-8 -l -Tutf8 -Z ${page}
                    RESULT_VARIABLE status OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR rendered STREQUAL "")
        message(FATAL_ERROR "${page} (status ${status}):\n${warnings}")
    endif()
endforeach()
