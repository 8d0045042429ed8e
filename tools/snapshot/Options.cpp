/*
 * Turns the argument list into a SnapshotOptions, or into nullopt with a reason. One left-to-right
 * pass sets flags, hands option values to strict parsers that refuse partial matches, and collects
 * the rest as positionals. The checks that need the whole line, such as the count of positionals,
 * come after the pass. A repeated option overrides the earlier one.
 */
#include "tools/snapshot/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Keys.h"

namespace {

// The largest heading the pose takes: the wrap subtracts 2pi one turn at a
// time, so far larger values would make every ray's wrap take very long.
constexpr double kMaxPoseAngle = 1.0e6;
// Both limits apply: 16384x4096 is exactly 2^26 pixels and passes, 16384x4097 fails on the total
// alone.
constexpr long kMaxSide = 16384;
constexpr long kMaxPixels = 1L << 26;

// strtod skips leading blanks and stops at the first character it can't use, so the blank is
// refused beforehand and the end must be the text's end. isfinite turns away "inf", "nan" and
// overflow such as 1e999.
bool ParseDouble(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseSide(const std::string& text, int& value) {
  // Five digits at most keep strtol far from overflow; the digit test also bars signs and blanks.
  // Zero passes.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long side = std::strtol(text.c_str(), nullptr, 10);
  if (side > kMaxSide) return false;
  value = static_cast<int>(side);
  return true;
}

// Gives one part more than there are separators, empty ones included: "LU,LU,,R" yields four parts
// and an empty text yields one.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t at; (at = text.find(separator, begin)) != std::string::npos; begin = at + 1)
    parts.push_back(text.substr(begin, at - begin));
  parts.push_back(text.substr(begin));
  return parts;
}

// May store the width before the height fails; the caller then returns nullopt, so a half-set size
// never gets out.
bool ParseSize(const std::string& text, SnapshotOptions& options) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseSide(text.substr(0, x), options.width) &&
         ParseSide(text.substr(x + 1), options.height) &&
         static_cast<long>(options.width) * options.height <= kMaxPixels;
}

bool ParsePose(const std::string& text, SnapshotOptions& options) {
  const std::vector<std::string> parts = Split(text, ',');
  Pose pose{};
  if (parts.size() != 3 || !ParseDouble(parts[0], pose.x) || !ParseDouble(parts[1], pose.y) ||
      !ParseDouble(parts[2], pose.angle) || std::fabs(pose.angle) > kMaxPoseAngle)
    return false;
  options.pose = pose;
  return true;
}

bool ParseTicks(const std::string& text, SnapshotOptions& options) {
  options.ticks.clear();
  for (const std::string& item : Split(text, ',')) {
    // A set, so "LL" holds the same as "L"; an empty item still becomes a tick.
    std::set<int> held;
    for (char key : item) {
      switch (key) {
        case 'L': held.insert(kArrowLeft); break;
        case 'R': held.insert(kArrowRight); break;
        case 'U': held.insert(kArrowUp); break;
        case 'D': held.insert(kArrowDown); break;
        default: return false;
      }
    }
    options.ticks.push_back(held);
  }
  return true;
}

}  // namespace

std::optional<SnapshotOptions> ParseSnapshotOptions(const std::vector<std::string>& args, std::string& error) {
  SnapshotOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the value, so the loop doesn't read it again as an option; a pose may therefore
    // start with a minus sign.
    const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    // Returns before the positional count is checked, but an error in an earlier argument has
    // already won.
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      options.help = arg != "--version";
      options.version = !options.help;
      return options;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--grid") {
      options.grid = true;
    } else if (arg == "--view" || arg == "--size" || arg == "--pose" || arg == "--ticks") {
      const std::string* text = value();
      if (!text) return error = arg + " needs a value", std::nullopt;
      bool ok = false;
      if (arg == "--view") {
        ok = *text == "first-person" || *text == "map";
        options.mapView = *text == "map";
      } else if (arg == "--size") {
        ok = ParseSize(*text, options);
      } else if (arg == "--pose") {
        ok = ParsePose(*text, options);
      } else {
        ok = ParseTicks(*text, options);
      }
      if (!ok) {
        error = "bad value for " + arg + ": " + *text;
        if (arg == "--size")
          error += " (WxH, at most " + std::to_string(kMaxSide) + " on a side and " + std::to_string(kMaxPixels) +
                   " pixels in all)";
        return std::nullopt;
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return error = "unknown option " + arg, std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return error = "expected MAP and OUT", std::nullopt;
  options.mapPath = positional[0];
  options.outPath = positional[1];
  // A zero side is accepted only when no image is asked for, since PNG has no zero dimensions.
  if ((options.width == 0 || options.height == 0) && options.outPath != "-")
    return error = "a surface with no pixels cannot be written: give - as OUT", std::nullopt;
  return options;
}
