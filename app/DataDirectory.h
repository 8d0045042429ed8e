#pragma once
// Where the program's own files are (the map it reads by default and the
// window's icon): data/ beside the program, as in a build folder, or else the
// installed data folder, found from the program's directory so that an
// install under any prefix works.
#include <string>

// The folder, without a trailing separator; it need not exist.
std::string DataDirectory();
