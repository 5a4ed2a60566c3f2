#pragma once

class QWidget;

namespace koroda {

// Every window centres itself on its screen by its outer size, frame
// included, when it loads, before it is first shown; a window larger than
// the screen gets a negative position. Before the first showing the frame is
// not known yet: the frame of the window it belongs to stands in, and when
// the window appears it is set right if its own frame differs.
void CentreOnScreen(QWidget* window);

// A window of the additions (the statistics window) centres itself in the
// screen's free area, clear of panels and taskbars, pulled in to lie within
// it where it fits; otherwise as CentreOnScreen.
void CentreInFreeArea(QWidget* window);

// A message box stands centred on the window it belongs to, frame on frame,
// pulled back into the screen's free area where it would leave it. Called
// once the box knows its size, before it appears; set right once its frame
// is known, as CentreOnScreen does.
void CentreOver(QWidget* window, const QWidget* over);

// A tool window of the table's (the strategy board) stands, frame on frame,
// centred under the table's frame where it fits in the screen's free area,
// else over it, else beside it (right, then left); where none of these
// fits, it stands at the bottom of the free area. The table never moves for
// it. Where the window system does not let a program place its windows
// (Wayland) the compositor places it.
void PlaceByTable(QWidget* window, const QWidget* table);

}  // namespace koroda
