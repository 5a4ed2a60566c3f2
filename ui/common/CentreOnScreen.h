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

// A window already shown that has grown (the table with the strategy board
// below it) is moved up and left as far as it needs, no further, to lie
// within the screen's free area; its top-left corner stays on the screen
// when it is larger than that. Where the window system does not let a
// program place its windows (Wayland) it stays where it is.
void KeepWithinScreen(QWidget* window);

}  // namespace koroda
