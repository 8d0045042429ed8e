/*
 * Decodes a PNG file into RGBA memory through libpng's simplified API and gives it to SDL as the
 * window's icon; a file that cannot be read leaves the icon as it was.
 */
#include <SDL.h>
#include <png.h>

#include <vector>

#include "platform/sdl/SdlWindow.h"

void SdlWindow::SetIcon(const std::string& pngPath) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, pngPath.c_str())) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!read) return;
  // The surface borrows these pixels instead of copying them, so the vector has to outlive it.
  const SdlSurfaceHandle icon(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(image.width),
                                                                 static_cast<int>(image.height), 32,
                                                                 static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)),
                                                                 SDL_PIXELFORMAT_RGBA32));
  if (icon) SDL_SetWindowIcon(window_.get(), icon.get());
}
