#pragma once
// The master screens in the screen registry.
namespace Masters {
// Registers the master screens, each under its form's name and, where it
// has one, the control name of its menu entry.
void RegisterScreens();
} // namespace Masters
