#pragma once
// How the desktop knows the program: its name, its desktop entry and its
// icon. The windows' titles stay exactly their captions: no program name is
// appended to them.

namespace koroda {

// Call once, after the application object exists and before any window.
void IdentifyProgram();

// The icon of every window that has none of its own. Reading and converting
// it is no part of the main window's first picture: the window manager takes
// an icon given just after the map as well.
void GiveProgramItsIcon();

}  // namespace koroda
