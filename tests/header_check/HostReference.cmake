# docs/host-reference.md covers the interface: a row of its result code table for every result code
# of the header ("| 9 | `PMP_MESSAGE_TOO_BIG` |"), a row of its symbol option table for every
# PMP_PARAM_* name ("| `symbolShape` | `PMP_PARAM_SYMBOL_SHAPE` |"), and every host name of the
# three parameter sets (REGISTRY, the plug-in's table of them) in backticks.
#   cmake -DHEADER=... -DREFERENCE=... -DREGISTRY=... -P HostReference.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${HEADER} header)
file(READ ${REFERENCE} reference)
file(READ ${REGISTRY} registry)
set(missing "")

string(REGEX MATCH "---- Result codes[^\n]*\n(.*)\n/\\* ---- Generation parameters" codes "${header}")
string(REGEX MATCHALL "#define PMP_[A-Z_]+ [0-9]+\n" codes "${CMAKE_MATCH_1}")
foreach(code IN LISTS codes)
    string(REGEX MATCH "#define ([A-Z_]+) ([0-9]+)" code "${code}")
    set(name ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    if(NOT reference MATCHES "\n\\| ${value} \\| `${name}` \\|")
        list(APPEND missing "result code ${name} (${value})")
    endif()
endforeach()

string(REGEX MATCHALL "#define PMP_PARAM_[A-Z0-9_]+ \"[^\"]+\"" options "${header}")
foreach(option IN LISTS options)
    string(REGEX MATCH "#define ([A-Z0-9_]+) \"([^\"]+)\"" option "${option}")
    set(macro ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT reference MATCHES "\n\\| `${name}` \\| `${macro}` \\|")
        list(APPEND missing "symbol option ${macro} (\"${name}\")")
    endif()
endforeach()

string(REGEX MATCHALL "{Id::[A-Za-z0-9]+, +\"[A-Za-z0-9]+\"" names "${registry}")
foreach(name IN LISTS names)
    string(REGEX MATCH "\"([A-Za-z0-9]+)\"" name "${name}")
    set(name ${CMAKE_MATCH_1})
    if(NOT reference MATCHES "`${name}`")
        list(APPEND missing "parameter ${name}")
    endif()
endforeach()

list(LENGTH codes code_count)
list(LENGTH options option_count)
list(LENGTH names name_count)
if(code_count LESS 1 OR option_count LESS 1 OR name_count LESS 39)
    message(FATAL_ERROR "read ${code_count} result codes and ${option_count} options from ${HEADER}, "
                        "${name_count} parameter rows from ${REGISTRY}: their format has changed")
endif()
if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "not in ${REFERENCE}:\n  ${missing}")
endif()
message(STATUS "${code_count} result codes, ${option_count} symbol options and the parameter sets' names are documented")
