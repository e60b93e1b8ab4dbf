#pragma once
// The analyser folder's part of the program: its screens in the screen
// registry, and the main window's cell-data object (Globel::CellMachine),
// made by the window's load and released at the confirmed exit.
namespace Analyser {
void RegisterScreens();
} // namespace Analyser
