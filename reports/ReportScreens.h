#pragma once
// The screens of the report engine, registered with the screen registry.
class QWidget;

namespace Reports {

// The print preview and its print dialog, the report page setup with its
// header/footer editor and signature picker.
void RegisterScreens();

// Closes a screen: its MDI sub-window when it is a child window.
void CloseScreen(QWidget *screen);

} // namespace Reports
