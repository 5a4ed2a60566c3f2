#pragma once
// How the desktop knows the program: its name, its desktop entry and its
// icon. The windows' titles stay exactly their captions: no program name is
// appended to them.

namespace koroda {

// Call once, after the application object exists and before any window.
void IdentifyProgram();

}  // namespace koroda
