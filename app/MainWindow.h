#pragma once
// The program's one window: the size of its drawing board, the view flag, the
// handlers of what happens to the window, and the frame loop's turns.
#include <cstdint>
#include <string>

#include "platform/Backend.h"
#include "world/World.h"

class MainWindow {
 public:
  // mapPath is the map ResetFromMap loads, by default map1.txt in the program's
  // DataDirectory; a missing file is all wall unless missingMapIsError.
  MainWindow(Backend& backend, std::string mapPath, bool missingMapIsError = false);
  static std::string DefaultMapPath(const std::string& programDirectory);

  // Fits the board to the window, loads the world, then runs the frame loop.
  void Run();  // never returns
  // Fits the board to the window and loads the world, in the first-person view.
  void Start();
  // One turn of the frame loop: every pending event, at most one key tick,
  // then the current view drawn and shown.
  void RunTurn();
  // The current view drawn into the backend's next surface, which is returned.
  Surface& DrawFrame();
  // Loads the map afresh, puts the player at its start facing up and gives the
  // drawing area the keys.
  void ResetFromMap();

  // What the window's events do: the board follows the window's size, Space
  // flips the view, Enter reloads the map, a tick moves the player by the
  // held arrows, and closing ends the program with status 0.
  void OnResize();
  void OnKeyPress(std::int16_t code);
  void OnKeyTick();
  void OnClose();

  bool View3D = false;
  // The size every frame is drawn at.
  struct BoardSize {
    float width;
    float height;
  } board;
  World world;  // the one world of the run

 private:
  void DeliverEvents();
  // An allocation failed in a load, a frame or a resize: the error box, status 1.
  [[noreturn]] void OutOfMemory();

  Backend& backend_;
  std::string mapPath_;
  bool missingMapIsError_;
};
