# MPFR (Debian package libmpfr-dev), which the trigonometry's tests and its
# long check compare with: the target `mpfr`.
include_guard(GLOBAL)
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(MPFR_LIBRARY mpfr REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
add_library(mpfr INTERFACE IMPORTED GLOBAL)
target_include_directories(mpfr INTERFACE ${MPFR_INCLUDE_DIR})
target_link_libraries(mpfr INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
