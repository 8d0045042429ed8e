#pragma once
// A scratch directory for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes the bytes exactly as given and returns the file's full path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// Joins lines with CR LF, the map format's line end, with none after the last.
std::string CrLf(std::initializer_list<std::string_view> lines);
