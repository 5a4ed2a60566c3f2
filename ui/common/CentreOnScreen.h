#pragma once

class QWidget;

namespace koroda {

// Every window centres itself on its screen by its outer size, frame
// included, when it loads, before it is first shown; a window larger than
// the screen gets a negative position. Before the first showing the frame is
// not known yet: the frame of the window it belongs to stands in, and when
// the window appears it is set right if its own frame differs.
void CentreOnScreen(QWidget* window);

// A window that is of use only beside another (the strategy board beside
// the table) opens there where the screen has room: to the right, the left,
// below or above, level with it and pulled back onto the screen. Where the
// screen has no room it stays where it was put (centred, like every other).
void PlaceBeside(QWidget* window, const QWidget* other);

}  // namespace koroda
