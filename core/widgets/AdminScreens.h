#pragma once
// The administrative windows of TarvoLab: program settings, rights, users,
// backups and the small windows.
namespace Admin {

// Registers them with the screen registry and wires their menu entries.
void RegisterScreens();

// "Change User Password": the password window in its change mode.
void ChangeUserPassword();

} // namespace Admin
