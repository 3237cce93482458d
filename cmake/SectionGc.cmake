# Section garbage collection for the plug-in. Each function and object of the plug-in's code goes
# into a section of its own, and the linker keeps only the sections the entry point can reach. Most
# of the weight it drops is the linked-in C++ runtime's: an archive member such as
# cow-string-inst.o is pulled in whole for one function (here: by std::logic_error's constructor)
# and brings the rest of std::string, std::random_device and a second string ABI with it (74 KB of
# the stripped plug-in in all). The Debian and MinGW-w64 runtime archives are already built with a
# section per function. A section per function can change code generation in general (the
# compiler may not assume where a function lies); here the measured instruction counts of every
# message class (scripts/count-instructions.sh) stayed the same with the flags.
set(DMX_SECTION_GC OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
    set(DMX_SECTION_GC ON)
endif()

# Compiles the target's objects with a section per function and per object. Not per object for
# MinGW: GCC then puts zero-initialised objects into sections of initialised data, and the
# first-use tables' 690 KB of zero storage would be written into the DLL.
function(dmx_compile_for_section_gc target)
    if(DMX_SECTION_GC)
        target_compile_options(${target} PRIVATE -ffunction-sections $<$<NOT:$<BOOL:${MINGW}>>:-fdata-sections>)
    endif()
endfunction()

# Links the target keeping only the sections its entry points reach.
function(dmx_link_with_section_gc target)
    if(DMX_SECTION_GC)
        target_link_options(${target} PRIVATE -Wl,--gc-sections)
    endif()
endfunction()
