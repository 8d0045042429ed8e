#pragma once
// The desktop's text: the system's default sans-serif font, found through
// fontconfig and drawn with SDL2_ttf. Only the font library is used, no video,
// so the headless tools draw the same text pixels as the window.
#include "platform/Text.h"

const TextDrawer& SystemFontText();
