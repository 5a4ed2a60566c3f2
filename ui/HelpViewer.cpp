#include "HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "CentreOnScreen.h"
#include "DataFiles.h"
#include "Fonts.h"
#include "Pictures.h"

namespace koroda {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("コロダダイス ヘルプ"));
    setWindowIcon(WindowIcon());
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setFont(UiFont(kPGothic, 11.25));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

bool HelpViewer::Open() {
    const QString path = FindDataFile(QStringLiteral("KORODA.HLP"));
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    if (!isVisible()) CentreOnScreen(this);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace koroda
