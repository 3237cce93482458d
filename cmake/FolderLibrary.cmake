# One static library per folder of src/ or host/: the folder's sources, the folders (or other
# targets) it uses, the public header and the ground. Includes name their folder ("base/HostError.h"),
# so the tree's root is on the include path.
function(dmx_folder_library target)
    cmake_parse_arguments(PARSE_ARGV 1 folder "" "ROOT" "SOURCES;USES")
    add_library(${target} STATIC ${folder_SOURCES})
    target_include_directories(${target} PUBLIC ${folder_ROOT} ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC dmx_ground ${folder_USES})
    dmx_set_warnings(${target} STRICT)
endfunction()
