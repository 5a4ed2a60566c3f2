#pragma once

class QWidget;

namespace koroda {

// Every window centres itself on its screen when it loads, before it is
// first shown; a window larger than the screen gets a negative position.
void CentreOnScreen(QWidget* window);

}  // namespace koroda
