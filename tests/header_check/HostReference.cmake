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

# Each definition in DEFINITIONS, matched by PATTERN with its name and value as groups 1 and 2,
# needs the row ROW of the reference, in which @NAME@ and @VALUE@ stand for them.
function(require_rows definitions pattern row what)
    foreach(definition IN LISTS definitions)
        string(REGEX MATCH "${pattern}" definition "${definition}")
        set(NAME ${CMAKE_MATCH_1})
        set(VALUE ${CMAKE_MATCH_2})
        string(CONFIGURE "${row}" expected @ONLY)
        if(NOT reference MATCHES "${expected}")
            list(APPEND missing "${what} ${NAME} (${VALUE})")
        endif()
    endforeach()
    set(missing ${missing} PARENT_SCOPE)
endfunction()

string(REGEX MATCH "---- Result codes[^\n]*\n(.*)\n/\\* ---- Generation parameters" codes "${header}")
string(REGEX MATCHALL "#define PMP_[A-Z_]+ [0-9]+\n" codes "${CMAKE_MATCH_1}")
require_rows("${codes}" "#define ([A-Z_]+) ([0-9]+)" "\n\\| @VALUE@ \\| `@NAME@` \\|" "result code")
string(REGEX MATCHALL "#define PMP_PARAM_[A-Z0-9_]+ \"[^\"]+\"" options "${header}")
require_rows("${options}" "#define ([A-Z0-9_]+) \"([^\"]+)\"" "\n\\| `@VALUE@` \\| `@NAME@` \\|" "symbol option")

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
