#include "tests/window/WestonDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string_view>

#include <unistd.h>

#include "tests/support/TempDir.h"
#include "tests/window/ChildProgram.h"

namespace {

// A view's handle: its client's process and the client's surface id.
XWindowId HandleOf(const WestonView& view) {
  // The process id fills the upper 32 bits: pid 5 with surface 3 gives 0x500000003. The cast has
  // to come before the shift, and SubSurfaces shifts back by 32 to recover the pid.
  return static_cast<XWindowId>(view.pid) << 32 | view.surface;
}

// What a shell command prints, and its status.
std::string CommandOutput(const std::string& command, int& status) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return "";
  }
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // This is a wait status, not an exit code: on Linux an exit with 124 arrives as 31744 (124 *
  // 256). Only the comparison with 0 is meaningful to callers.
  status = pclose(pipe);
  return text;
}

// PATH less every folder that holds the named program.
std::string PathWithout(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string kept;
  std::string_view rest = path ? path : "";
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (access((folder + "/" + program).c_str(), X_OK) != 0) kept += (kept.empty() ? "" : ":") + folder;
    if (colon == std::string_view::npos) return kept;
    rest.remove_prefix(colon + 1);
  }
}

// Lines in brackets that newer westons print between a view's name and its
// position, such as "[view is under parent view layer]" for a sub-surface
// placed below its parent, as libdecor places its border and title bar.
constexpr const char* kNotes = R"((?:\t+\[[^\n]*\]\n)*)";

// What weston-debug prints of the scene, once.
std::string SceneText(const std::string& socket) {
  int status = 0;
  // The status is dropped. If the command prints nothing, Read returns a scene without views and
  // the window counts as absent.
  return CommandOutput("WAYLAND_DISPLAY='" + socket + "' weston-debug scene-graph 2>/dev/null", status);
}

}  // namespace

// The base is initialised before socket_, so socket is tested for emptiness before its content is
// moved away.
WestonDriver::WestonDriver(const std::string& xDisplay, std::string socket)
    : XDriver(socket.empty() ? "" : xDisplay), socket_(std::move(socket)) {}

Environment WestonDriver::ProgramEnvironment() const {
  // Weston draws no decorations for its clients; libdecor's, drawn by the
  // program beside its frames, are left out unless a test asks for them.
  Environment environment = {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "wayland"}, {"WAYLAND_DISPLAY", socket_}};
  if (!titleBars_) environment.push_back({"SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", "0"});
  return environment;
}

Environment WestonDriver::BoxEnvironment() const {
  if (dialogProgram_) return {};
  return {{"PATH", PathWithout("zenity")}};
}

WestonDriver::Scene WestonDriver::Read() const {
  static const std::regex output(R"(Output 0 .*\n\tposition: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\n(?:\t.*\n)*?\tscale: (\d+))");
  static const std::regex view(
      R"(role xdg_toplevel, PID (\d+), surface ID (\d+), top-level window '(.*)' of (.*), 0x[0-9a-f]+\):\n)" +
      std::string(kNotes) + R"(\t\tposition: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
  const std::string text = SceneText(socket_);
  Scene scene;
  std::smatch m;
  if (std::regex_search(text, m, output, std::regex_constants::match_default)) {
    scene.outputX = std::stoi(m[1]);
    scene.outputY = std::stoi(m[2]);
    scene.scale = std::stoi(m[5]);
    scene.outputWidth = (std::stoi(m[3]) - scene.outputX) * scene.scale;
    scene.outputHeight = (std::stoi(m[4]) - scene.outputY) * scene.scale;
  }
  for (auto it = std::sregex_iterator(text.begin(), text.end(), view); it != std::sregex_iterator(); ++it) {
    const std::smatch& v = *it;
    scene.views.push_back({static_cast<pid_t>(std::stol(v[1])), static_cast<unsigned>(std::stoul(v[2])), v[3], v[4],
                           std::stoi(v[5]), std::stoi(v[6]), std::stoi(v[7]), std::stoi(v[8])});
  }
  static const std::regex subSurface(
      R"(role wl_subsurface, PID (\d+), surface ID (\d+), sub-surface, 0x[0-9a-f]+\):\n)" + std::string(kNotes) +
      R"(\t\tposition: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), subSurface); it != std::sregex_iterator(); ++it) {
    const std::smatch& v = *it;
    scene.subSurfaces.push_back({static_cast<pid_t>(std::stol(v[1])), static_cast<unsigned>(std::stoul(v[2])), "", "",
                                 std::stoi(v[3]), std::stoi(v[4]), std::stoi(v[5]), std::stoi(v[6])});
  }
  return scene;
}

// The pointer leads into this Scene's own vector, so callers keep the Scene in a local variable
// for as long as they use it.
const WestonView* WestonDriver::Scene::Find(XWindowId window) const {
  const auto view = std::find_if(views.begin(), views.end(), [&](const WestonView& v) { return HandleOf(v) == window; });
  return view == views.end() ? nullptr : &*view;
}

// With the output's left edge at 100 and scale 2, a view from 110 to 610 starts at pixel 20 and is
// 1000 wide.
WestonDriver::Scene::Area WestonDriver::Scene::InPixels(const WestonView& view) const {
  return {(view.x0 - outputX) * scale, (view.y0 - outputY) * scale, (view.x1 - view.x0) * scale,
          (view.y1 - view.y0) * scale};
}

std::optional<WestonView> WestonDriver::View(XWindowId window) const {
  const Scene scene = Read();
  const WestonView* view = scene.Find(window);
  return view ? std::optional<WestonView>(*view) : std::nullopt;
}

XWindowId WestonDriver::Output() {
  // The base's Exists is named explicitly because the override here looks for handles in weston's
  // scene, where this X id has no place.
  if (!output_ || !XDriver::Exists(output_)) output_ = FindNamed("Weston Compositor - screen0");
  return output_;
}

WindowSize WestonDriver::ScreenSize() const {
  const Scene scene = Read();
  return {scene.outputWidth, scene.outputHeight};
}

XWindowId WestonDriver::FindWindow(pid_t pid, const std::string& caption) {
  for (const WestonView& view : Read().views)
    if (view.pid == pid && view.title == caption) return HandleOf(view);
  return 0;
}

XWindowId WestonDriver::FindBox(pid_t pid, XWindowId owner, const std::string& title) {
  for (const WestonView& view : Read().views)
    if ((view.pid == pid || ParentOf(view.pid) == pid) && HandleOf(view) != owner && view.title == title)
      return HandleOf(view);
  return 0;
}

std::string WestonDriver::Caption(XWindowId window) {
  const std::optional<WestonView> view = View(window);
  return view ? view->title : "";
}

std::string WestonDriver::DesktopEntry(XWindowId window) {
  const std::optional<WestonView> view = View(window);
  return view ? view->appId : "";
}

std::optional<WindowSize> WestonDriver::InnerSize(XWindowId window) {
  const Scene scene = Read();
  const WestonView* view = scene.Find(window);
  if (!view) return std::nullopt;
  const Scene::Area area = scene.InPixels(*view);
  return WindowSize{area.width, area.height};
}

bool WestonDriver::Exists(XWindowId window) { return window && View(window).has_value(); }

std::optional<Image> WestonDriver::Capture(XWindowId window) {
  const Scene scene = Read();
  const WestonView* view = scene.Find(window);
  if (!view) return std::nullopt;
  const Scene::Area area = scene.InPixels(*view);
  return CaptureArea(Output(), area.x, area.y, area.width, area.height);
}

std::vector<WestonView> WestonDriver::SubSurfaces(XWindowId window) const {
  std::vector<WestonView> found;
  // Only the pid half of the handle is compared, so a process with several windows gets the
  // sub-surfaces of them all.
  for (const WestonView& view : Read().subSurfaces)
    if (view.pid == static_cast<pid_t>(window >> 32)) found.push_back(view);
  return found;
}

std::optional<Image> WestonDriver::CaptureView(const WestonView& view) {
  // Origin and scale are read anew, but the corners are those the caller holds: a view that has
  // moved since is captured at its old place.
  const Scene::Area area = Read().InPixels(view);
  return CaptureArea(Output(), area.x, area.y, area.width, area.height);
}

// The handle is ignored, so a caller may pass 0 just to direct keys at the output.
void WestonDriver::Focus(XWindowId) { XDriver::Focus(Output()); }

void WestonDriver::Click(XWindowId window, int x, int y) {
  const Scene scene = Read();
  if (const WestonView* view = scene.Find(window)) {
    const Scene::Area area = scene.InPixels(*view);
    XDriver::Click(Output(), area.x + x, area.y + y);
  }
}

std::optional<Image> WestonDriver::Screenshot(XWindowId window, std::string& error) {
  const Scene scene = Read();
  const WestonView* view = scene.Find(window);
  if (!view) {
    error = "the window is not in weston's scene";
    return std::nullopt;
  }
  // It writes wayland-screenshot-<time>.png into its working directory.
  const TempDir folder;
  int status = 0;
  // The cd affects only the child shell, timeout ends a screenshooter that hangs after 10 seconds,
  // and 2>&1 brings its complaints into the error message.
  const std::string said = CommandOutput("cd '" + folder.path().string() + "' && WAYLAND_DISPLAY='" + socket_ +
                                      "' timeout 10 weston-screenshooter 2>&1",
                                  status);
  std::string png;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().extension() == ".png") png = entry.path().string();
  if (status != 0 || png.empty()) {
    error = "weston-screenshooter, status " + std::to_string(status) + ", wrote no picture: " + said;
    return std::nullopt;
  }
  const std::optional<Image> output = ReadPng(png, error);
  if (!output) return std::nullopt;
  // The area comes from the scene read before the screenshot, so the crop fits only if the window
  // has stayed put meanwhile.
  const Scene::Area area = scene.InPixels(*view);
  return Crop(*output, area.x, area.y, area.width, area.height);
}
