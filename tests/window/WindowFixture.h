#pragma once
// Base of the tests that need the X display: skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/window/ProgramFolder.h"
#include "tests/window/ProgramWindow.h"
#include "tests/support/TempDir.h"
#include "tests/window/WestonDriver.h"
#include "tests/window/XDriver.h"

// A room with four pillars, the player in the middle facing up: every turn and
// step changes both views (on the map, at least the readout).
inline const std::string kPillarRoom = CrLf({
    "window test map",
    "1111111111111",
    "1           1",
    "1  2     3  1",
    "1           1",
    "1     X     1",
    "1           1",
    "1  4     5  1",
    "1           1",
    "1111111111111",
});

// A map the loader rejects, and the message it ends the program with.
inline const std::string kUnknownSymbolMap = CrLf({"header", "1111", "1X1a", "1111"});
inline constexpr const char* kUnknownSymbolMessage = "LoadMap_AssignSymbol: Unknown symbol 'a' at 3,1 in untitled";

// The usual display ($DISPLAY), where the system's error box may show; one
// whose server has only its built-in fonts (Xvfb -fp built-ins, as test.sh
// starts one), where it cannot be drawn and the program must show its own; or
// a weston whose output is a window on an X display of its own, where the
// program runs as a native Wayland client (test.sh starts one too); or such a
// weston whose output goes to sleep after a few idle seconds. On Wayland the
// program finds no dialog program and shows its own box, unless it is given
// zenity, through which SDL shows the system's.
enum class Server { kUsual, kBuiltinFontsOnly, kWayland, kWaylandWithZenity, kSleepingWayland };
inline void PrintTo(Server server, std::ostream* out) {
  *out << (server == Server::kUsual              ? "usual display"
           : server == Server::kWayland          ? "Wayland"
           : server == Server::kWaylandWithZenity ? "Wayland with zenity"
           : server == Server::kSleepingWayland  ? "Wayland with idle time"
                                                 : "built-in fonts only");
}
// The weston the tests' Wayland rows share, with or without zenity.
inline bool IsWayland(Server server) { return server == Server::kWayland || server == Server::kWaylandWithZenity; }
// Test names: the Wayland rows end in OnWayland, which ctest gives a lock of their own.
inline std::string ServerName(Server server) { return IsWayland(server) ? "OnWayland" : "OnX11"; }
inline constexpr const char* kBuiltinFontsVariable = "RAYCASTER_BUILTIN_FONTS_DISPLAY";
// The weston's socket name, and the X display its output window is on.
inline constexpr const char* kWaylandVariable = "RAYCASTER_WAYLAND_DISPLAY";
inline constexpr const char* kWaylandX11Variable = "RAYCASTER_WAYLAND_X11_DISPLAY";
inline constexpr const char* kSleepingWaylandVariable = "RAYCASTER_SLEEPING_WAYLAND_DISPLAY";
inline constexpr const char* kSleepingWaylandX11Variable = "RAYCASTER_SLEEPING_WAYLAND_X11_DISPLAY";

inline std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

inline std::unique_ptr<XDriver> DriverFor(Server server) {
  switch (server) {
    case Server::kUsual: return std::make_unique<XDriver>(Variable("DISPLAY"));
    case Server::kBuiltinFontsOnly: return std::make_unique<XDriver>(Variable(kBuiltinFontsVariable));
    case Server::kWayland:
    case Server::kWaylandWithZenity: {
      auto driver = std::make_unique<WestonDriver>(Variable(kWaylandX11Variable), Variable(kWaylandVariable));
      if (server == Server::kWaylandWithZenity) driver->FindDialogProgram();
      return driver;
    }
    case Server::kSleepingWayland:
      return std::make_unique<WestonDriver>(Variable(kSleepingWaylandX11Variable), Variable(kSleepingWaylandVariable));
  }
  return nullptr;
}

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(Server server = Server::kUsual) : server_(server), driver_(DriverFor(server)), x(*driver_) {}

  void SetUp() override {
    if (x.DisplayName().empty() && server_ == Server::kUsual)
      GTEST_SKIP() << "DISPLAY is not set: these tests drive the real window on an X display";
    if (x.DisplayName().empty() && IsWayland(server_))
      GTEST_SKIP() << kWaylandVariable << " and " << kWaylandX11Variable
                   << " are not set: they name a weston socket and the X display its output window is on";
    if (x.DisplayName().empty() && server_ == Server::kSleepingWayland)
      GTEST_SKIP() << kSleepingWaylandVariable << " and " << kSleepingWaylandX11Variable
                   << " are not set: they name a weston socket whose output sleeps when idle, and its X display";
    if (x.DisplayName().empty())
      GTEST_SKIP() << kBuiltinFontsVariable << " is not set: it names an X display started with -fp built-ins";
    ASSERT_TRUE(x.Connected()) << "cannot open the X display " << x.DisplayName();
    if (server_ == Server::kWaylandWithZenity) {
      ASSERT_EQ(std::system("command -v zenity >/dev/null"), 0)
          << "zenity is not installed (Debian package zenity; scripts/install-deps.sh installs it)";
    }
  }
  // The processes the program shows its error box from, expected to be those
  // of the box this display shows: the system's from one of its own (SDL's
  // fork on X11, zenity on Wayland), the program's own from none.
  std::vector<pid_t> ExpectBoxProcesses() {
    const bool systemBox = server_ == Server::kUsual || server_ == Server::kWaylandWithZenity;
    std::vector<pid_t> children = ChildrenOf(program->process().pid());
    EXPECT_EQ(children.empty(), !systemBox)
        << (systemBox ? "the program's own box showed" : "a process of its own shows the box");
    return children;
  }

  // Starts the program on the map now in the folder and waits for its window.
  void Start(bool unprivileged = false) { program = std::make_unique<ProgramWindow>(x, folder, unprivileged); }
  // The same with arguments, from the given working directory.
  void StartWith(const std::vector<std::string>& args, const std::string& cwd) {
    program = std::make_unique<ProgramWindow>(x, folder, false, args, cwd);
  }
  // Starts the program on this map and waits for its first frame, the
  // snapshot tool's at the start size, which it leaves in first.
  void StartShowing(const std::string& map, Image& first) {
    folder.WriteMap(map);
    Start();
    ASSERT_NE(program->window(), 0u) << program->Describe();
    const WindowSize size = x.InPixels(503, 380);
    first = Snapshot(folder, folder.MapPath(), size.width, size.height);
    const Image shown = program->WaitForPicture(first);
    ASSERT_EQ(shown, first) << "first frame: " << DescribeDifference(shown, first) << "; " << program->Describe();
  }

  Server server_;
  std::unique_ptr<XDriver> driver_;
  XDriver& x;
  ProgramFolder folder;
  std::unique_ptr<ProgramWindow> program;
};

// The program started on the pillar room, with its first frame shown.
class ShownWindow : public WindowFixture {
 protected:
  explicit ShownWindow(Server server = Server::kUsual) : WindowFixture(server) {}

  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start = x.InPixels(503, 380);
    StartShowing(kPillarRoom, firstPerson);
  }

  Image MapFrame() { return Snapshot(folder, folder.MapPath(), start.width, start.height, true); }

  // The window's size at the start, in the display's pixels.
  WindowSize start;
  Image firstPerson;
};

// A fixture run as an X11 client and as a native Wayland one, each row named
// by its server (INSTANTIATE_TEST_SUITE_P(Displays, Test, kEitherServer, EitherServerName)).
template <class Fixture>
class OnEitherServer : public Fixture, public ::testing::WithParamInterface<Server> {
 protected:
  OnEitherServer() : Fixture(::testing::WithParamInterface<Server>::GetParam()) {}
};
inline const auto kEitherServer = ::testing::Values(Server::kUsual, Server::kWayland);
inline std::string EitherServerName(const ::testing::TestParamInfo<Server>& info) { return ServerName(info.param); }
