#include "Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <cmath>

namespace koroda {

namespace {
// Each Japanese name and the faces that stand for it, the first installed
// one taken.
struct Faces {
    const char* name;
    QStringList faces;
};
const Faces& FacesOf(int k) {
    static const Faces kFaces[] = {
        {kPGothic, {"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"}},
        {kGothic, {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"}},
        {kMincho, {"IPAMincho", "Noto Serif CJK JP", "IPAGothic"}},
    };
    return kFaces[k];
}
constexpr int kNames = 3;
bool g_substituted = false;

// The face a Japanese name stands for once the substitutions are set: the
// first of its faces that is installed, the one Qt would settle on, or the
// name itself where none is. Asked for by its own name, a face is found at
// once; asked for by a name no font has, Qt first has fontconfig sort every
// font as fallbacks for that name, and for the face it then finds, for each
// script of the table's texts: over a millisecond before the table could
// show. The substitutions stay set for anything that asks for the Japanese
// name itself.
QString InstalledFace(const QString& name) {
    if (!g_substituted) return name;
    static QHash<QString, QString> found;
    auto it = found.constFind(name);
    if (it != found.constEnd()) return *it;
    QString face = name;
    for (int k = 0; k < kNames; ++k) {
        if (name != QString::fromUtf8(FacesOf(k).name)) continue;
        for (const QString& candidate : FacesOf(k).faces) {
            // Listed with its styles only where it is installed.
            if (!QFontDatabase::styles(candidate).isEmpty()) {
                face = candidate;
                break;
            }
        }
    }
    found.insert(name, face);
    return face;
}
}  // namespace

QFont UiFont(const char* family, double points, bool bold, bool italic) {
    const QString name = QString::fromUtf8(family);
    QFont font(InstalledFace(name));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    // The fixed-pitch columns of the score history rely on the mincho face
    // itself, not on a proportional fallback.
    if (name == QString::fromUtf8(kMincho) || name == QString::fromUtf8(kGothic)) {
        font.setFixedPitch(true);
    }
    return font;
}

void InstallFontSubstitutions() {
    for (int k = 0; k < kNames; ++k) {
        QFont::insertSubstitutions(QString::fromUtf8(FacesOf(k).name), FacesOf(k).faces);
    }
    g_substituted = true;
    // What the game leaves to the desktop's font (the menus, message boxes,
    // a dialog's default font) is drawn in the table's face at the desktop's
    // size, as a Japanese desktop draws it. The desktop's family alone drew
    // its Japanese in whichever face fontconfig prefers: before the table
    // could show, that family's name was resolved through fontconfig and two
    // more faces were loaded, of other designs than every text on the table.
    // The desktop's family stays behind it for what the face lacks.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont system = QGuiApplication::font();
        QStringList families = system.families();
        if (families.isEmpty()) families << system.family();
        const QString japanese = InstalledFace(QString::fromUtf8(kPGothic));
        if (!families.contains(japanese)) {
            families.prepend(japanese);
            system.setFamilies(families);
            QGuiApplication::setFont(system);
        }
    }
}

}  // namespace koroda
