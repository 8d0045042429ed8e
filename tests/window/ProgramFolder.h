#pragma once
// A scratch folder holding a copy of the program and its data/map1.txt, so
// that each test runs the real program on a map of its own.
#include <string>
#include <string_view>

#include "tests/support/TempDir.h"

class ProgramFolder {
 public:
  ProgramFolder();
  // A copy of another program file, under this name.
  ProgramFolder(const std::string& program, const std::string& name);

  std::string Program() const { return (root_ / name_).string(); }
  // The folder that holds the program.
  std::string Root() const { return root_.string(); }
  // The map path as the program itself spells it in its messages.
  std::string MapPath() const { return (root_ / "data" / "map1.txt").string(); }
  void WriteMap(std::string_view bytes) const;
  // Copies a file into the folder, at a path relative to it.
  void Copy(const std::string& from, const std::string& to) const;
  void RemoveMap() const;
  // Where the map file should be, a directory instead.
  void MakeMapDirectory() const;
  // Lets an unprivileged user run the program, but not read the map.
  void LockMapForOthers() const;
  // A file beside the program for the test's own use, such as a snapshot or a log.
  std::string Scratch(const std::string& name) const { return (scratch_.path() / name).string(); }

 private:
  TempDir folder_;
  TempDir scratch_;
  std::filesystem::path root_;
  std::string name_;
};
