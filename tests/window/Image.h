#pragma once
// A captured or drawn picture as plain 0xRRGGBB pixels, row after row.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;

  bool operator==(const Image&) const = default;
};

// How a failed comparison prints an image: its size, not its bytes.
inline void PrintTo(const Image& image, std::ostream* out) { *out << image.width << "x" << image.height << " image"; }

// Reads an 8-bit RGB or RGBA PNG; nullopt with a reason when it cannot.
std::optional<Image> ReadPng(const std::string& path, std::string& error);

// The part of the image from (x, y) of the given size, cut to the image.
Image Crop(const Image& image, int x, int y, int width, int height);

// For failure messages: sizes, how many pixels differ and the first of them.
std::string DescribeDifference(const Image& actual, const Image& expected);
