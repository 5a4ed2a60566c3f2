#pragma once
// The help file shown in a window of the program's own, beside the game and
// without blocking it.

#include <QWidget>

class QTextBrowser;

namespace koroda {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Finds and shows KORODA.HLP; false when it cannot be found or read.
    bool Open();

private:
    QTextBrowser* m_browser;
};

}  // namespace koroda
