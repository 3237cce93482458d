# The Windows zip of scripts/package-windows.sh holds exactly the files of EXPECTED (version VERSION).
#   cmake -DZIP=... -DEXPECTED=... -DVERSION=... -P WindowsZip.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ContentsCheck.cmake)
dmx_check_contents(${ZIP} ${EXPECTED} VERSION ${VERSION})
