# The 64-bit Windows toolchain with the posix thread model, which the test
# framework needs (it uses std::mutex); the program itself is built with
# the win32 model, which keeps the pthreads library out of it.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-x64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
