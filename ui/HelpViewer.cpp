#include "HelpViewer.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "CentreOnScreen.h"
#include "DataFiles.h"
#include "Fonts.h"
#include "Pictures.h"

namespace koroda {

namespace {

// Decoding a small file can still ask for a huge picture; this bounds it.
constexpr int kPictureMaxMegabytes = 64;

// Shows the help and nothing else: pictures, style sheets and linked pages
// are read only from regular files inside the help file's own folder, each
// within the size cap. A link to the web goes to the desktop's browser, as a
// reader expects of a help page; every other link is not followed.
class HelpBrowser : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
    }

    // Shows the help file `path`, read afresh; the pages and pictures it
    // names come from its own folder.
    void Begin(const QString& path) {
        const QFileInfo file(path);
        m_folder = file.absolutePath();
        const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
        clearHistory();
        if (source() == url) {
            reload();
        } else {
            setSource(url, QTextDocument::HtmlResource);
        }
    }

    // A resource refused is answered all the same: for a picture Qt would
    // otherwise open the bare name itself, from the working folder, where a
    // pipe of that name blocks it.
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme().compare(u"data", Qt::CaseInsensitive) == 0) return {};
        QByteArray bytes;
        const bool read = Read(name, bytes);
        if (type == QTextDocument::ImageResource) return Picture(read ? bytes : QByteArray());
        if (!read) return QString();
        return QString::fromUtf8(bytes);
    }

  protected:
    // Every page shown comes here, by a link, by going back and forth with
    // the keys, or afresh. The page is known before it is laid out, which
    // source() is not: pictures are loaded meanwhile.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        m_page = m_page.resolved(name);
        m_budget = kHelpTotalMaxBytes;
        QTextBrowser::doSetSource(name, type);
    }

  private:
    // The file a name stands for, when it lies inside the help's folder.
    QString Inside(const QUrl& name) const {
        if (m_folder.isEmpty()) return {};
        const QUrl url = m_page.resolved(name);
        if (!url.isLocalFile()) return {};
        // Links are followed to their end; the end must still be inside.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (path.isEmpty() || !path.startsWith(m_folder + u'/')) return {};
        return path;
    }

    bool Read(const QUrl& name, QByteArray& bytes) {
        const QString path = Inside(name);
        if (path.isEmpty() || m_budget <= 0) return false;
        if (!ReadRegularFile(path, std::min(kHelpFileMaxBytes, m_budget), bytes)) return false;
        m_budget -= bytes.size();
        return true;
    }

    static QImage Picture(const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(kPictureMaxMegabytes);
        QImage image = bytes.isEmpty() ? QImage() : reader.read();
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }

    void Follow(const QUrl& link) {
        if (link.scheme() == u"http" || link.scheme() == u"https") {
            QDesktopServices::openUrl(link);
            return;
        }
        if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
            scrollToAnchor(link.fragment());
            return;
        }
        const QString path = Inside(link);
        if (path.isEmpty() || !IsRegularFileWithin(path, kHelpFileMaxBytes)) return;
        QUrl target = QUrl::fromLocalFile(path);
        target.setFragment(link.fragment());
        setSource(target);
    }

    QString m_folder;
    QUrl m_page;
    qint64 m_budget = 0;
};

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("コロダダイス ヘルプ"));
    setWindowIcon(WindowIcon());
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setFont(UiFont(kPGothic, 11.25));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

bool HelpViewer::Open(QString* why) {
    const auto cannot = [why](const char* text, const QString& place = {}) {
        if (why) {
            *why = QString::fromUtf8(text);
            if (!place.isEmpty()) *why += u'\n' + QDir::toNativeSeparators(place);
        }
        return false;
    };
    const char* const kNotRegular =
        "ヘルプファイル KORODA.HLP は通常のファイルではないため、開けません。";
    const QString path = FindDataFile(QStringLiteral("KORODA.HLP"));
    if (path.isEmpty()) {
        // Nothing that can be shown anywhere: what stands at the first place
        // that holds something of that name is what the user is told of.
        for (const QString& place : DataFilePlaces(QStringLiteral("KORODA.HLP"))) {
            const QFileInfo there(place);
            if (!there.exists() && !there.isSymLink()) continue;
            if (!there.isFile()) return cannot(kNotRegular, place);
            return cannot("ヘルプファイル KORODA.HLP を読み込めません。", place);
        }
        return cannot("ヘルプファイル KORODA.HLP が見つかりません。");
    }
    // Links are followed to their end, so that the folder is where the help
    // file really lies.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) return cannot("ヘルプファイル KORODA.HLP が見つかりません。");
    if (!IsRegularFileWithin(file, kHelpFileMaxBytes)) {
        if (QFileInfo(file).isFile()) {
            return cannot("ヘルプファイル KORODA.HLP が大きすぎるため、開けません。", path);
        }
        return cannot(kNotRegular, path);
    }
    static_cast<HelpBrowser*>(m_browser)->Begin(file);
    if (!isVisible()) CentreOnScreen(this);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace koroda
