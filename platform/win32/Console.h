#pragma once
// A program built for the desktop gets no console of its own. Started from a
// console, it writes its help and its messages there; started with its
// output redirected, it keeps that; started by a double click, it writes nowhere.
void UseTheStartingConsole();
