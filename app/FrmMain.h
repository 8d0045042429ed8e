#pragma once
// The program's one window: its drawing surface picBoard, the 20 ms key timer
// tmrKeys, the view flag, and the endless frame loop.
#include <cstdint>
#include <string>

#include "platform/Surface.h"
#include "platform/Window.h"
#include "world/World.h"

class FrmMain : public WindowEvents {
 public:
  // mapPath is the map ResetChar loads, by default map1.txt in the program's
  // DataDirectory; a missing file is all wall unless missingMapIsError.
  FrmMain(Window& window, std::string mapPath, bool missingMapIsError = false);
  static std::string DefaultMapPath();

  // Loads the world and runs the frame loop; never returns.
  void Activate() override;  // never returns
  // One turn of the frame loop: pump the events, then draw the current view.
  void RunFrame();
  void ResetChar();

  void Resize() override;
  void KeyPress(std::int16_t& code) override;
  void Timer() override;  // tmrKeys
  void Unload(bool& cancel) override;

  bool View3D = false;
  Surface picBoard;
  World world;  // the one world of the run

 private:
  // An allocation failed in a load, a frame or a resize: the error box, status 1.
  [[noreturn]] void OutOfMemory();

  Window& window_;
  std::string mapPath_;
  bool missingMapIsError_;
};
