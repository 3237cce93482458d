# cpack -G DEB of BUILD_DIR into WORK: the package must hold exactly the files of EXPECTED under
# usr/ (libdir LIBDIR), with the project's version and the libraries pmphost links as dependencies.
#   cmake -DBUILD_DIR=... -DWORK=... -DEXPECTED=... -DLIBDIR=... -DVERSION=... -P DebPackage.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ContentsCheck.cmake)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages ${WORK}/*.deb)
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB failed (${status}, ${count} packages):\n${out}${err}")
endif()
dmx_check_contents(${packages} ${EXPECTED} ROOT usr/ LIBDIR ${LIBDIR})

execute_process(COMMAND dpkg-deb -f ${packages} Package Version Depends OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: datamatrix-pmp\nVersion: ${VERSION}\nDepends: [^\n]*libpng16-16")
    message(FATAL_ERROR "unexpected control fields:\n${fields}")
endif()
