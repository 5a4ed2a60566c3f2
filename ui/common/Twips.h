#pragma once
// Layouts are given in twips; at 15 twips a pixel they become device-independent
// pixels, which Qt scales on high-density screens.

#include <QRect>

namespace koroda {

constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace koroda
