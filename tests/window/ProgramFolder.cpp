/*
 * Builds a throwaway folder for one run of the program: the constructor copies the executable in
 * and makes an empty data directory, and the other functions then change what stands at the map
 * path.
 */
#include "tests/window/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// RAYCASTER_TEST_PROGRAM names another build of the program to run instead of
// this build's, as test.sh does for SDL's portable path.
std::string TestedProgram() {
  const char* other = std::getenv("RAYCASTER_TEST_PROGRAM");
  // A variable set to the empty string counts as unset.
  return other && *other ? other : RAYCASTER_PROGRAM;
}

}  // namespace

ProgramFolder::ProgramFolder() : ProgramFolder(TestedProgram(), "raycaster") {}

ProgramFolder::ProgramFolder(const std::string& program, const std::string& name)
    : root_(fs::canonical(folder_.path())), name_(name) {
  fs::copy_file(program, Program());
  fs::create_directory(root_ / "data");
}

void ProgramFolder::WriteMap(std::string_view bytes) const { folder_.Write("data/map1.txt", bytes); }

void ProgramFolder::Copy(const std::string& from, const std::string& to) const { fs::copy_file(from, root_ / to); }

// remove_all takes a file, a directory or nothing at all, so MakeMapDirectory can call this
// whatever is there.
void ProgramFolder::RemoveMap() const { fs::remove_all(MapPath()); }

void ProgramFolder::MakeMapDirectory() const {
  RemoveMap();
  fs::create_directory(MapPath());
}

// The map must already exist, since setting permissions on a missing path throws.
void ProgramFolder::LockMapForOthers() const {
  constexpr auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(root_, open);
  fs::permissions(root_ / "data", open);
  fs::permissions(MapPath(), fs::perms::none);
}
