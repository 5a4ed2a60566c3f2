#include "Contrast.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <cmath>

#include "Controls.h"

namespace koroda::controls {

namespace {
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background, double ratio) {
    // Scaling the channels together keeps the hue; a step of 1/255 is the
    // finest the screen shows, so this ends within 255 steps, at black.
    QColor c = text.toRgb();
    for (int step = 255; step > 0 && ContrastRatio(c, background) < ratio; --step) {
        const double scale = (step - 1) / 255.0;
        c = QColor::fromRgbF(static_cast<float>(text.redF() * scale),
                             static_cast<float>(text.greenF() * scale),
                             static_cast<float>(text.blueF() * scale));
    }
    return c;
}

void KeepLightPalette(QWidget* window) {
    QPalette light = QApplication::style()->standardPalette();
    // A style whose own palette is dark would defeat the purpose.
    if (light.color(QPalette::Window).lightness() < 128) light = QPalette(QColor(239, 239, 239));
    window->setPalette(light);
}

void SetRulesTextColour(QWidget* control, const QColor& colour) {
    SetTextColour(control, ReadableOn(colour, control->palette().color(QPalette::Window)));
}

}  // namespace koroda::controls
