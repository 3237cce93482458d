# The C++ runtime (libstdc++, libgcc) linked into the plug-in and pmphost on Linux, as the MinGW
# builds already do. Loading libstdc++.so means relocating it: of the 2.6 million instructions of a
# cold 'pmphost encode', 1.9 million were the dynamic linker's, nearly all on libstdc++.so. With the runtime inside,
# the plug-in still exports only its entry point (--exclude-libs,ALL hides the runtime's symbols),
# and no C++ object or exception crosses its C interface, so a host's own runtime never meets it.
# Sanitizer builds keep the shared runtime, which the sanitizers' own runtime expects.
option(DMX_STATIC_CXX_RUNTIME "Link libstdc++ and libgcc statically into the plug-in and pmphost on Linux" ON)

set(DMX_CXX_RUNTIME_LINKED_IN OFF)
if(DMX_STATIC_CXX_RUNTIME AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT DMX_SANITIZE
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(DMX_CXX_RUNTIME_LINKED_IN ON)
endif()

function(dmx_link_cxx_runtime_statically target)
    if(DMX_CXX_RUNTIME_LINKED_IN)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    # The MinGW builds link every runtime statically (their toolchain files).
    if(DMX_CXX_RUNTIME_LINKED_IN OR MINGW)
        target_compile_definitions(${target} PRIVATE DMX_CXX_RUNTIME_LINKED_IN)
    endif()
endfunction()
