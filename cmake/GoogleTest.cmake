# GoogleTest: the system package where it matches the target, else built from Debian's sources
# (needed for -m32 and cross builds, for which Debian ships no libgtest).
if(NOT TARGET GTest::gtest_main)
    if(NOT CMAKE_CROSSCOMPILING AND NOT DMX_BUILD_GTEST_FROM_SOURCE)
        find_package(GTest QUIET)
    endif()
    if(NOT GTest_FOUND)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        # GoogleTest 1.11 and later define these aliases themselves.
        if(NOT TARGET GTest::gtest)
            add_library(GTest::gtest ALIAS gtest)
            add_library(GTest::gtest_main ALIAS gtest_main)
        endif()
    endif()
endif()
include(GoogleTest)
