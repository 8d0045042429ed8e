/*
 * Turns PNG files into packed pixels and cuts and compares the results. All of it relies on rgb
 * holding width times height values, row after row, so that a pixel's index is y * width + x.
 */
#include "tests/window/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

std::optional<Image> ReadPng(const std::string& path, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = png.message;
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which counts bytes from it: three a pixel, without row
  // padding.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.rgb.reserve(bytes.size() / 3);
  // Bytes 0x12, 0x34, 0x56 become 0x123456.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    image.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return image;
}

Image Crop(const Image& image, int x, int y, int width, int height) {
  const int left = std::clamp(x, 0, image.width), top = std::clamp(y, 0, image.height);
  // Clamping the far edges against left and top keeps the size from going negative. With x -10 and
  // width 30, columns 0 to 19 remain; a rectangle wholly outside gives an empty image.
  const int right = std::clamp(x + width, left, image.width), bottom = std::clamp(y + height, top, image.height);
  Image part{right - left, bottom - top, {}};
  for (int row = top; row < bottom; ++row) {
    const auto from = image.rgb.begin() + static_cast<std::ptrdiff_t>(row) * image.width;
    part.rgb.insert(part.rgb.end(), from + left, from + right);
  }
  return part;
}

std::string DescribeDifference(const Image& actual, const Image& expected) {
  char line[160];
  // Equal sizes let one index serve both pictures below.
  if (actual.width != expected.width || actual.height != expected.height) {
    std::snprintf(line, sizeof line, "size %dx%d, expected %dx%d", actual.width, actual.height, expected.width,
                  expected.height);
    return line;
  }
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < actual.rgb.size(); ++i)
    if (actual.rgb[i] != expected.rgb[i] && differing++ == 0) first = i;
  if (differing == 0) return "pictures are equal";
  // At width 503, index 1010 is (4,2).
  const int x = static_cast<int>(first % actual.width), y = static_cast<int>(first / actual.width);
  std::snprintf(line, sizeof line, "%zu of %zu pixels differ; first at (%d,%d): 0x%06X, expected 0x%06X", differing,
                actual.rgb.size(), x, y, actual.rgb[first], expected.rgb[first]);
  return line;
}
