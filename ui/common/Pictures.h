#pragma once
// The game's pictures, loaded once from the program's resources, each with
// its twice-size version for high-density screens.

#include <QIcon>
#include <QPixmap>
#include <functional>

class QLabel;

namespace koroda {

QPixmap FacePicture(int face);  // 1..6, 31 x 31
QPixmap NoDiePicture();         // 33 x 33, bare table
QPixmap TraySlotPicture();      // 34 x 34, empty tray slot
QPixmap CupPicture(int frame);  // 1 upright, 2 and 3 tilted; 121 x 121
QIcon WindowIcon();
QIcon AboutIcon();

// Gives a box that its window's first picture does not show (a hidden one)
// its picture once that first picture is drawn: reading it waits till then.
void SetPictureAfterFirstPaint(QLabel* box, std::function<QPixmap()> picture);

}  // namespace koroda
