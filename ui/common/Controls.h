#pragma once
// Building blocks shared by the windows: a control placed at its twips
// rectangle with its font and name, and the frame of a dialog that has no
// close box.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace koroda::controls {

// Title bar only: no close box, system menu, minimise or maximise button.
inline constexpr Qt::WindowFlags kNoCloseBoxFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Control arrays are named name_index, numbered from 0.
inline QString Indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

template <class Control>
Control* Place(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    control->setFont(font);
    return control;
}

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                   const QString& text);

void SetTextColour(QWidget* control, const QColor& colour);

// A label that sizes itself to its text keeps its top-left corner.
void FitToText(QLabel* label);

}  // namespace koroda::controls
