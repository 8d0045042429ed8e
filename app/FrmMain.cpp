/*
 * Joins the backend's events and key ticks to the world and draws the view that results. Run loads
 * the map, then hands RunTurn to the backend to be called over and over. The handlers draw nothing
 * themselves: they change board, world or View3D, and the next frame drawn picks that up.
 */
#include "app/FrmMain.h"

#include <new>
#include <utility>

#include "app/DataDirectory.h"
#include "app/FatalError.h"
#include "app/KeyboardMotion.h"
#include "render/Angles.h"
#include "render/Map2D.h"
#include "render/View3D.h"
#include "world/MapLoader.h"

namespace {
constexpr float kDesignWidth = 441;
constexpr float kDesignHeight = 329;
}  // namespace

FrmMain::FrmMain(Backend& backend, std::string mapPath, bool missingMapIsError)
    : board{kDesignWidth, kDesignHeight},
      backend_(backend),
      mapPath_(std::move(mapPath)),
      missingMapIsError_(missingMapIsError) {}

std::string FrmMain::DefaultMapPath(const std::string& programDirectory) {
  return DataDirectory(programDirectory) + "/map1.txt";
}

void FrmMain::Run() {
  try {
    Start();
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  // Outside the try, since RunTurn catches its own failed allocations. The lambda holds this, so
  // the object must live as long as the loop runs.
  backend_.RunTurns([this] { RunTurn(); });
}

void FrmMain::Start() {
  Resize();
  ResetChar();
  View3D = true;
}

void FrmMain::OutOfMemory() {
  backend_.ReleaseSurfaces();  // most likely what took the memory; the box needs a little
  FatalError("FrmMain: Out of memory, the program cannot go on");
}

void FrmMain::RunTurn() {
  try {
    DeliverEvents();
    // Comes after the events and before the frame, so a step shows in the same turn; a hidden
    // window still takes its ticks.
    if (backend_.TickDue()) Timer();
    // Nothing drawn now could be seen: the frame drawn next is the state once
    // the window shows again.
    if (backend_.Hidden()) {
      backend_.WaitForEvents();
      return;
    }
    DrawFrame();
    backend_.Present({world.player.x, world.player.y, world.player.angle, View3D});
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void FrmMain::DeliverEvents() {
  for (WindowEvent event; backend_.PollEvent(event);) {
    switch (event.kind) {
      case WindowEvent::Kind::Resize: Resize(); break;
      case WindowEvent::Kind::KeyPress: KeyPress(event.code); break;
      case WindowEvent::Kind::Close: Unload();
    }
  }
}

Surface& FrmMain::DrawFrame() {
  Surface& surface = backend_.FrameSurface(board.width, board.height);
  if (View3D) DrawView3D(surface, world.grid, world.player);
  else DrawMap2D(surface, world.grid, world.player, backend_.Text());
  return surface;
}

void FrmMain::ResetChar() {
  MapLoad load = LoadMap(PathOfUtf8(mapPath_), missingMapIsError_);
  // FatalError does not return, so EnterMap gets only a completed load and the old world is left
  // alone until then.
  if (!load.Completed()) FatalError(load.error);
  EnterMap(world, std::move(load));
  world.player.angle = kThreeHalvesPi;
  backend_.FocusDrawingArea();
}

void FrmMain::Resize() { board = {backend_.InnerWidth(), backend_.InnerHeight()}; }

void FrmMain::KeyPress(std::int16_t code) {
  // Enter leaves the view as it is; only Start forces the first-person one.
  if (code == kSpaceKey) View3D = !View3D;
  if (code == kEnterKey) ResetChar();
}

void FrmMain::Timer() { KeyboardTick(backend_.KeysHeld(), world.player); }

void FrmMain::Unload() { backend_.EndProgram(0); }
