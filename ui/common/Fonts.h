#pragma once
// The windows name their fonts by their Japanese names; app/ maps these names
// onto the IPA fonts. Sizes are in points at 96 dots per inch, set as pixels
// so that the text fits the pixel layouts on any screen.

#include <QFont>

namespace koroda {

inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kMincho = "ＭＳ 明朝";

QFont UiFont(const char* family, double points, bool bold = false, bool italic = false);

// Maps the Japanese font names onto the installed IPA (or Noto CJK) fonts,
// and draws what the game leaves to the desktop's font (the menus, message
// boxes, a dialog's default font) in the table's face at the desktop's
// size. Once the application object exists.
void InstallFontSubstitutions();

}  // namespace koroda
