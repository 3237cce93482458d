# The public header carries the project's version as macros, for hosts that build against it. The
# project version is set once, in project(); a header that says otherwise stops the configuration.
file(STRINGS ${PROJECT_SOURCE_DIR}/include/corvane_pmp.h DMX_HEADER_VERSION_LINES
     REGEX "^#define PMP_PLUGIN_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
foreach(part MAJOR MINOR PATCH STRING)
    set(DMX_HEADER_VERSION_${part} "")
    foreach(line IN LISTS DMX_HEADER_VERSION_LINES)
        if(line MATCHES "^#define PMP_PLUGIN_VERSION_${part} \"?([0-9.]+)\"?$")
            set(DMX_HEADER_VERSION_${part} ${CMAKE_MATCH_1})
        endif()
    endforeach()
endforeach()
set(DMX_HEADER_VERSION
    "${DMX_HEADER_VERSION_MAJOR}.${DMX_HEADER_VERSION_MINOR}.${DMX_HEADER_VERSION_PATCH}")
if(NOT DMX_HEADER_VERSION STREQUAL PROJECT_VERSION OR NOT DMX_HEADER_VERSION_STRING STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "include/corvane_pmp.h says version ${DMX_HEADER_VERSION} (string "
                        "\"${DMX_HEADER_VERSION_STRING}\"), the project ${PROJECT_VERSION}: set the "
                        "PMP_PLUGIN_VERSION_* macros to the version in project()")
endif()
