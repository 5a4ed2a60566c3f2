#include "Fonts.h"

#include <QStringList>
#include <cmath>

namespace koroda {

QFont UiFont(const char* family, double points, bool bold, bool italic) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    // The fixed-pitch columns of the score history rely on the mincho face
    // itself, not on a proportional fallback.
    if (QString::fromUtf8(family) == QString::fromUtf8(kMincho) ||
        QString::fromUtf8(family) == QString::fromUtf8(kGothic)) {
        font.setFixedPitch(true);
    }
    return font;
}

void InstallFontSubstitutions() {
    QFont::insertSubstitutions(QString::fromUtf8(kPGothic),
                               {"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"});
    QFont::insertSubstitutions(QString::fromUtf8(kGothic),
                               {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"});
    QFont::insertSubstitutions(QString::fromUtf8(kMincho),
                               {"IPAMincho", "Noto Serif CJK JP", "IPAGothic"});
}

}  // namespace koroda
