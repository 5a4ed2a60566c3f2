#pragma once
// The help file shown in a window of the program's own, beside the game and
// without blocking it.

#include <QWidget>

class QTextBrowser;

namespace koroda {

// The help file, and each picture or page it names, is read only when it is a
// regular file no larger than this: the game's own help is some 20 KB.
inline constexpr qint64 kHelpFileMaxBytes = 4 * 1024 * 1024;
// All that one page of the help may read, so that many large pictures cannot
// exhaust memory either.
inline constexpr qint64 kHelpTotalMaxBytes = 32 * 1024 * 1024;

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Finds and shows KORODA.HLP; false when it cannot be found or read,
    // and then `why` says which, for the user: not there, too large, not a
    // regular file, or not readable.
    bool Open(QString* why = nullptr);

  private:
    QTextBrowser* m_browser;
};

}  // namespace koroda
