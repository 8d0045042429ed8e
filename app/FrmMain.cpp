#include "app/FrmMain.h"

#include <new>
#include <utility>

#include "app/DataDirectory.h"
#include "app/FatalError.h"
#include "app/KeyboardMotion.h"
#include "platform/Program.h"
#include "render/Map2D.h"
#include "render/Angles.h"
#include "render/View3D.h"
#include "world/MapLoader.h"

namespace {
constexpr float kDesignWidth = 441;
constexpr float kDesignHeight = 329;
}  // namespace

FrmMain::FrmMain(Window& window, std::string mapPath, bool missingMapIsError)
    : window_(window), mapPath_(std::move(mapPath)), missingMapIsError_(missingMapIsError) {
  SetSurfaceHeight(picBoard, kDesignHeight);
  SetSurfaceWidth(picBoard, kDesignWidth);
  window_.Attach(picBoard, *this);
}

std::string FrmMain::DefaultMapPath() { return DataDirectory() + "/map1.txt"; }

void FrmMain::Activate() {
  try {
    ResetChar();
    View3D = true;
    for (;;) RunFrame();
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void FrmMain::OutOfMemory() {
  picBoard = Surface{};  // most likely what took the memory; the box needs a little
  FatalError("FrmMain: Out of memory, the program cannot go on");
}

void FrmMain::RunFrame() {
  window_.PumpEvents();
  if (View3D) DrawView3D(picBoard, world.grid, world.player);
  else DrawMap2D(picBoard, world.grid, world.player);
}

void FrmMain::ResetChar() {
  MapLoad load = LoadMap(PathOfUtf8(mapPath_), missingMapIsError_);
  if (!load.Completed()) FatalError(load.error);
  EnterMap(world, std::move(load));
  world.player.angle = 9.42477796076937 / 2;
  window_.FocusSurface();
}

void FrmMain::Resize() {
  try {
    SetSurfaceHeight(picBoard, window_.WindowInnerHeight());
    SetSurfaceWidth(picBoard, window_.WindowInnerWidth());
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void FrmMain::KeyPress(std::int16_t& code) {
  if (code == 32) View3D = !View3D;
  if (code == 13) ResetChar();
}

void FrmMain::Timer() { KeyboardTick(window_, world.player); }

void FrmMain::Unload(bool&) { EndProgram(0); }
