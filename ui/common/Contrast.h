#pragma once
// The colours the rules give some texts (red headings, blue totals) were
// chosen for the light windows of the rules' desktop. A window that shows
// them keeps a light palette under any desktop theme, and each such text is
// drawn in its colour darkened as little as it takes to stand out from its
// background at 4.5:1, the contrast a text needs to be read easily.

#include <QColor>

class QWidget;

namespace koroda::controls {

// The contrast of two colours, from 1 to 21, by their relative luminance as
// WCAG 2 defines it.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour, or the darkest it must be made with its hue kept, that stands
// out from the background at the ratio.
QColor ReadableOn(const QColor& text, const QColor& background, double ratio = 4.5);

// The window, and every control in it, draws with the style's own light
// palette, whatever the desktop's theme.
void KeepLightPalette(QWidget* window);

// A text in a colour the rules give, readable on the background it stands on.
void SetRulesTextColour(QWidget* control, const QColor& colour);

}  // namespace koroda::controls
