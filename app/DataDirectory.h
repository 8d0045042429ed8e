#pragma once
// Where the program's own files are (the map it reads by default and the
// window's icon): data/ beside the program, as in a build folder, or else the
// installed data folder, found from the program's folder so that an install
// under any prefix works.
#include <string>

// The folder, without a trailing separator; it need not exist. programDirectory
// is the folder of the program's file with its links resolved, as a backend gives it.
std::string DataDirectory(const std::string& programDirectory);
