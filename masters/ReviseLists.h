#pragma once
// The bulk-edit lists of the catalogue, each in the SQL result window:
// "Revise Test" (followed by the catalogue upkeep when it closes),
// "Revise Doctor" and "Revise Normal values " (no menu entry opens it).
// A list without rows opens nothing; a failure shows its description.
namespace Masters {

void ReviseTest();
void ReviseDoctor();
void ReviseNormalValues();

// The main menu's action entries of the lists.
void RegisterReviseLists();

} // namespace Masters
