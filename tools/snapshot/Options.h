#pragma once
// The snapshot tool's command line:
//   MAP OUT [--view first-person|map] [--size WxH] [--pose X,Y,ANGLE]
//           [--ticks LIST] [--trace] [--grid]
//   --help | --version
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "world/World.h"

struct SnapshotOptions {
  std::string mapPath;
  std::string outPath;  // "-": no image
  bool mapView = false;
  int width = 503;
  int height = 380;
  std::optional<Pose> pose;
  std::vector<std::set<int>> ticks;  // the arrow keys held in each tick
  bool trace = false;
  bool grid = false;
  // Either one asks for its text alone, and nothing else is checked.
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; nullopt with a reason when they are wrong.
std::optional<SnapshotOptions> ParseSnapshotOptions(const std::vector<std::string>& args, std::string& error);
