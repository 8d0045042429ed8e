/*
 * Keeps the state that a frame is drawn from (board, world and View3D) and changes it only between
 * frames. Start fills it, then each turn lets events and a key tick alter it before DrawFrame
 * reads it. Errors that end the run go through FatalError, which does not return, so no caller has
 * to handle a half-loaded map.
 */
#include "app/MainWindow.h"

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
// This size holds only until Start fits the board to the window.
constexpr float kDesignWidth = 441;
constexpr float kDesignHeight = 329;
}  // namespace

MainWindow::MainWindow(Backend& backend, std::string mapPath, bool missingMapIsError)
    : board{kDesignWidth, kDesignHeight},
      backend_(backend),
      mapPath_(std::move(mapPath)),
      missingMapIsError_(missingMapIsError) {}

std::string MainWindow::DefaultMapPath(const std::string& programDirectory) {
  return DataDirectory(programDirectory) + "/map1.txt";
}

void MainWindow::Run() {
  try {
    Start();
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  // Start's try does not cover the turns; each one catches its own failed allocation in RunTurn.
  backend_.RunTurns([this] { RunTurn(); });
}

void MainWindow::Start() {
  OnResize();
  ResetFromMap();
  View3D = true;
}

void MainWindow::OutOfMemory() {
  backend_.ReleaseSurfaces();  // most likely what took the memory; the box needs a little
  FatalError("FrmMain: Out of memory, the program cannot go on");
}

void MainWindow::RunTurn() {
  try {
    DeliverEvents();
    if (backend_.TickDue()) OnKeyTick();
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

void MainWindow::DeliverEvents() {
  // Empties the queue before anything is drawn, so after several resizes in one turn the frame is
  // drawn once, at the last size.
  for (WindowEvent event; backend_.PollEvent(event);) {
    switch (event.kind) {
      case WindowEvent::Kind::Resize: OnResize(); break;
      case WindowEvent::Kind::KeyPress: OnKeyPress(event.code); break;
      case WindowEvent::Kind::Close: OnClose(); break;
      // Needs no break, as FatalError ends the program; the name arrives in UTF-8 and is made a
      // path for the loader's message.
      case WindowEvent::Kind::MapUnreadable: FatalError(CannotRead(PathOfUtf8(event.mapName), event.reason));
    }
  }
}

Surface& MainWindow::DrawFrame() {
  // The surface belongs to the backend; the reference is for use within the turn, before another
  // is asked for.
  Surface& surface = backend_.FrameSurface(board.width, board.height);
  if (View3D) DrawView3D(surface, world.grid, world.player);
  else DrawMap2D(surface, world.grid, world.player, backend_.Text());
  return surface;
}

void MainWindow::ResetFromMap() {
  MapLoad load = LoadMap(PathOfUtf8(mapPath_), missingMapIsError_);
  if (!load.Completed()) FatalError(load.error);
  EnterMap(world, std::move(load));
  // Set after EnterMap so that this heading stands whatever the load left in the angle.
  world.player.angle = kThreeHalvesPi;
  backend_.FocusDrawingArea();
}

void MainWindow::OnResize() { board = {backend_.InnerWidth(), backend_.InnerHeight()}; }

void MainWindow::OnKeyPress(std::int16_t code) {
  if (code == kSpaceKey) View3D = !View3D;
  if (code == kEnterKey) ResetFromMap();
}

void MainWindow::OnKeyTick() { KeyboardTick(backend_.KeysHeld(), world.player); }

void MainWindow::OnClose() { backend_.EndProgram(0); }
