#pragma once
// The screens of the report engine, registered with the screen registry.
namespace Reports {

// The print preview and its print dialog.
void RegisterScreens();

} // namespace Reports
