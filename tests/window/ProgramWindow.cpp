#include "tests/window/ProgramWindow.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

constexpr Millis kStartTimeout{5000};

}  // namespace

ProgramWindow::ProgramWindow(XDriver& x, const ProgramFolder& folder, bool unprivileged,
                             const std::vector<std::string>& args, const std::string& cwd)
    : x_(x), stderrPath_(folder.Scratch("stderr.txt")) {
  ChildProgramOptions options;
  const std::vector<std::string> command = x.Command(folder.Program());
  options.program = command.front();
  options.args.assign(command.begin() + 1, command.end());
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.cwd = cwd;
  options.env = x.ProgramEnvironment();
  const Environment box = x.BoxEnvironment();
  options.env.insert(options.env.end(), box.begin(), box.end());
  options.unprivileged = unprivileged;
  options.stderrPath = stderrPath_;
  // Xvfb may hang up on a client that connects just after another one left
  // (see XDriver): a program that ends before its window shows gets a second try.
  bool boxAlone = false;
  for (int attempt = 0; attempt < 3 && !window_ && !boxAlone && (attempt == 0 || !process_->Running()); ++attempt) {
    if (attempt > 0) {
      std::fprintf(stderr, "note: the program ended before its window showed (%s); starting it again\n",
                   Stderr().c_str());
      std::this_thread::sleep_for(Millis(100));
    }
    process_ = std::make_unique<ChildProgram>(options);
    // A Wayland window shows with its first frame, which a map rejected at the
    // start never gets to: there the box shows alone.
    PollUntil(kStartTimeout, [&] {
      window_ = x_.FindWindow(process_->pid(), kCaption);
      boxAlone = !window_ && x_.FindBox(process_->pid(), 0, kErrorTitle);
      return (window_ && x_.Viewable(window_)) || !process_->Running() || boxAlone;
    });
  }
  if (window_) x_.Focus(window_);
}

std::string ProgramWindow::Describe() {
  std::string text = "process " + std::to_string(process_->pid());
  // A wait of zero only asks: an empty status means the process still runs.
  const std::optional<int> status = process_->WaitForExit(Millis(0));
  text += status ? " ended with status " + std::to_string(*status) : " runs";
  const XWindowId shown = window();
  if (!shown) {
    text += std::string(", no window captioned \"") + kCaption + "\"";
  } else {
    text += ", window " + std::to_string(shown) + (x_.Viewable(shown) ? " viewable" : " not viewable");
    if (const std::optional<WindowSize> size = x_.InnerSize(shown))
      text += " at " + std::to_string(size->width) + "x" + std::to_string(size->height);
  }
  return text + ", stderr: \"" + Stderr() + "\"";
}

// SDL may replace the window it first made with another one when it sets up
// its renderer, so the first window found can vanish.
XWindowId ProgramWindow::window() {
  if (x_.Exists(window_)) return window_;
  // Gives up early once the process has ended, and returns 0 if no window turned up.
  PollUntil(Millis(1000), [&] {
    window_ = x_.FindWindow(process_->pid(), kCaption);
    return window_ != 0 || !process_->Running();
  });
  return window_;
}

Image ProgramWindow::Capture() {
  ++captures_;
  // Without a window or a capture the result is an empty image, whose width of 0 the waits below
  // test for.
  return x_.Capture(window()).value_or(Image{});
}

Image ProgramWindow::WaitForPicture(const Image& expected, Millis timeout) {
  Image seen;
  PollUntil(timeout, [&] { return (seen = Capture()) == expected; });
  return seen;
}

Image ProgramWindow::WaitForChange(const Image& before, Millis timeout) {
  Image seen;
  PollUntil(timeout, [&] {
    seen = Capture();
    // An empty capture differs from the earlier picture too, so the width check keeps a vanished
    // window from passing as a change.
    return seen != before && seen.width > 0;
  });
  return seen;
}

Image ProgramWindow::WaitForStill(Millis timeout) {
  Image previous = Capture(), seen;
  PollUntil(timeout, [&] {
    // The pause gives the program time to draw between the two captures; without it, two equal
    // ones could come from the same frame.
    std::this_thread::sleep_for(Millis(60));
    seen = Capture();
    const bool still = seen == previous && seen.width > 0;
    previous = seen;
    return still;
  });
  return seen;
}

XWindowId ProgramWindow::WaitForErrorBox(Millis timeout) {
  XWindowId box = 0;
  // Without a main window (Wayland, see above) only the process names the box.
  PollUntil(timeout, [&] { return (box = x_.FindBox(process_->pid(), window_ ? window() : 0, kErrorTitle)) != 0; });
  return box;
}

// Makes up to three rounds of focusing, dismissing and waiting a second for the exit, so dismiss
// may be called more than once and must bear repeating. An empty result means that the program
// outlived them all.
std::optional<int> ProgramWindow::DismissErrorBox(XWindowId box, const std::function<void()>& dismiss) {
  std::optional<int> status;
  for (int attempt = 0; attempt < 3 && !status; ++attempt) {
    PollUntil(Millis(1000), [&] { return x_.Viewable(box); });
    x_.Focus(box);
    dismiss();
    status = process_->WaitForExit(Millis(1000));
  }
  return status;
}

std::optional<int> ProgramWindow::DismissErrorBox(XWindowId box, Key key) {
  return DismissErrorBox(box, [&] { x_.Tap(key); });
}

void ProgramWindow::HoldAll(const std::vector<Key>& keys, Millis time) {
  x_.Focus(window());
  // All keys go down before the pause and come up only after it, so they are held together for at
  // least the given time.
  for (Key key : keys) x_.Press(key);
  std::this_thread::sleep_for(time);
  for (Key key : keys) x_.Release(key);
}

Image Snapshot(const ProgramFolder& folder, const std::string& mapPath, int width, int height, bool mapView,
               const std::string& pose, const std::string& ticks) {
  // Every call for the same folder writes this same file, but the picture is read into memory
  // before returning, so earlier results are unaffected.
  const std::string out = folder.Scratch("snapshot.png");
  ChildProgramOptions options;
  options.program = RAYCASTER_SNAPSHOT;
  options.args = {mapPath, out, "--size", std::to_string(width) + "x" + std::to_string(height)};
  if (mapView) options.args.insert(options.args.end(), {"--view", "map"});
  if (!pose.empty()) options.args.insert(options.args.end(), {"--pose", pose});
  if (!ticks.empty()) options.args.insert(options.args.end(), {"--ticks", ticks});
  options.stderrPath = folder.Scratch("snapshot-stderr.txt");
  ChildProgram tool(options);
  const std::optional<int> status = tool.WaitForExit(Millis(10000));
  // A tool that runs out of time has an empty status, which also compares unequal to 0 and so
  // counts as a failure.
  if (status != 0) throw std::runtime_error("raycaster-snapshot failed: " + ReadTextFile(options.stderrPath));
  std::string error;
  std::optional<Image> image = ReadPng(out, error);
  if (!image) throw std::runtime_error("cannot read the snapshot: " + error);
  return *image;
}

// Finds the smallest number of ticks, from 1 up to the limit, whose snapshot equals the shown
// picture. The list grows by one arrow a round: for 'L' it is "L", then "L,L", then "L,L,L", and a
// match there returns 3. Each round runs the snapshot tool afresh, so a high limit is slow.
std::optional<int> TicksOf(const ProgramFolder& folder, char arrow, const Image& shown, WindowSize size, int limit) {
  std::string ticks;
  for (int n = 1; n <= limit; ++n) {
    if (n > 1) ticks += ',';
    ticks += arrow;
    if (Snapshot(folder, folder.MapPath(), size.width, size.height, false, "", ticks) == shown) return n;
  }
  return std::nullopt;
}
