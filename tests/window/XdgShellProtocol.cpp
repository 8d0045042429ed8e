// The desktop shell's protocol tables as wayland-scanner writes them, in C.
// The header declares them first, so that compiled as C++ they keep C names
// and external linkage.
#include "xdg-shell-server.h"
extern "C" {
#include "xdg-shell-protocol.c"
}
