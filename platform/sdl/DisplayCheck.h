#pragma once
// What a program that opens windows one after another (the benchmarks) asks
// of the display before it opens one: SdlWindow::Open ends the process when
// it finds no display.

// Whether a display that shows windows can be opened, looked for the way Open
// looks: at the environment, then at what SDL can open. Once it can, the
// connection stays open for every window that follows.
bool DisplayShowsWindows();
// Whether the screen is at least this large.
bool ScreenHolds(int width, int height);
