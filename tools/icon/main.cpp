// raycaster-pack-icon: packs square PNG images into one Windows .ico file,
// each kept as the PNG it is (as Windows Vista and later read them).
//   raycaster-pack-icon OUT.ico SIZE:IMAGE.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct Image {
  int size;
  std::vector<char> png;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: raycaster-pack-icon OUT.ico SIZE:IMAGE.png...\n", stderr);
    return 2;
  }
  std::vector<Image> images;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t colon = arg.find(':');
    const int size = colon == std::string::npos ? 0 : std::atoi(arg.substr(0, colon).c_str());
    if (size < 1 || size > 256) {
      std::fprintf(stderr, "raycaster-pack-icon: %s is not SIZE:IMAGE.png with a size of 1 to 256\n", arg.c_str());
      return 2;
    }
    std::ifstream in(arg.substr(colon + 1), std::ios::binary);
    std::vector<char> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || png.empty()) {
      std::fprintf(stderr, "raycaster-pack-icon: cannot read %s\n", arg.substr(colon + 1).c_str());
      return 1;
    }
    images.push_back({size, std::move(png)});
  }
  // The header, one 16-byte entry per image (256 is written as 0), then the images.
  std::vector<char> out;
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 1, 2);  // an icon
  PutLittleEndian(out, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Image& image : images) {
    PutLittleEndian(out, image.size % 256, 1);
    PutLittleEndian(out, image.size % 256, 1);
    PutLittleEndian(out, 0, 2);   // no palette
    PutLittleEndian(out, 1, 2);   // planes
    PutLittleEndian(out, 32, 2);  // bits per pixel
    PutLittleEndian(out, static_cast<std::uint32_t>(image.png.size()), 4);
    PutLittleEndian(out, offset, 4);
    offset += static_cast<std::uint32_t>(image.png.size());
  }
  for (const Image& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "raycaster-pack-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
