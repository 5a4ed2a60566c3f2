#include "Controls.h"

#include <QLabel>
#include <QPalette>

namespace koroda::controls {

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                   const QString& text) {
    auto* label = Place<QLabel>(parent, name, geometry, font);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

void FitToText(QLabel* label) {
    label->resize(label->sizeHint());
}

}  // namespace koroda::controls
