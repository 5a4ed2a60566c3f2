#pragma once
// Work that the first picture of a window does not need (the sounds, the
// statistics file) waits until that picture is drawn, so that the window
// shows as soon as the program starts.

#include <functional>

class QWidget;

namespace koroda {

// Runs `then` one turn of the event loop after the window that holds widget
// when it is painted (the widget's window then, not when this is called) is
// first painted, through any widget in it; or after latestMs all the same,
// for a window that is not painted (started minimised, or on no screen at
// all). Nothing runs once the widget is gone.
void AfterFirstPaint(QWidget* widget, std::function<void()> then, int latestMs = 2000);

}  // namespace koroda
