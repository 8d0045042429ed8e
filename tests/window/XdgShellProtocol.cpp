// The desktop shell's protocol tables as wayland-scanner writes them, in C:
// declared by the header first, so that C++ gives them C's outside linkage.
#include "xdg-shell-server.h"
extern "C" {
#include "xdg-shell-protocol.c"
}
