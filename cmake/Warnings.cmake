# Warnings for the project's own targets: dmx_set_warnings(target [STRICT])
# STRICT adds the conversion warnings that guard the plug-in's arithmetic.
function(dmx_set_warnings target)
    cmake_parse_arguments(ARG "STRICT" "" "" ${ARGN})
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${DMX_WERROR}>:/WX>)
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
                                             $<$<BOOL:${DMX_WERROR}>:-Werror>)
    if(ARG_STRICT)
        target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion -Wcast-align $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
    endif()
endfunction()
