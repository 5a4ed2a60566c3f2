// The help viewer shows the help and nothing else: what the help names is read
// only from regular files in its own folder, within a size cap, and nothing
// there can block the window. A regression here would hang rather than fail,
// so a watchdog ends the whole test with a failure.

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <csignal>
#include <cstdio>
#include <functional>

#include "HelpViewer.h"

using namespace koroda;

namespace {

void Hung(int) {
    static const char message[] = "help_test: the help blocked the window's thread\n";
    [[maybe_unused]] const ssize_t n = ::write(2, message, sizeof message - 1);
    ::_exit(1);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Png(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class HelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_help;  // the help's folder, which is also the working folder
    QString m_previous;

    QTextBrowser* Browser(HelpViewer& viewer) {
        return viewer.findChild<QTextBrowser*>(QStringLiteral("helpText"));
    }

  private slots:
    void initTestCase() {
        std::signal(SIGALRM, Hung);
        ::alarm(60);
        QVERIFY(m_root.isValid());
        m_help = m_root.filePath("help");
        QVERIFY(QDir().mkpath(m_help + "/sub"));
        QVERIFY(QDir().mkpath(m_root.filePath("outside")));
        WriteFile(m_root.filePath("outside/secret.html"), "<p>secret</p>");
        WriteFile(m_root.filePath("outside/red.png"), Png(5));
        WriteFile(m_help + "/inside.png", Png(3));
        WriteFile(m_help + "/sub/page.html", "<p>second page</p><img src=\"../inside.png\">");
        QVERIFY(QFile::link(m_root.filePath("outside/red.png"), m_help + "/link-out.png"));
        QVERIFY(QFile::link("/dev/zero", m_help + "/zero.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_help + "/fifo").constData(), 0644), 0);
        {
            QFile big(m_help + "/big.png");  // sparse: fast to make, over the cap
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(kHelpFileMaxBytes + 1));
        }
        m_previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_help));
    }
    void cleanupTestCase() {
        QDir::setCurrent(m_previous);
        ::alarm(0);
    }

    // Every picture the help names is shown or answered by a blank one, and
    // the window paints with a pipe, a device and a huge file among them.
    void picturesComeOnlyFromTheHelpFolder() {
        WriteFile("KORODA.HLP",
                  "<h1>help</h1><img src=\"fifo\"><img src=\"zero.png\"><img src=\"/dev/zero\">"
                  "<img src=\"big.png\"><img src=\"../outside/red.png\"><img src=\"link-out.png\">"
                  "<img src=\"inside.png\"><a href=\"sub/page.html\">next</a>");
        HelpViewer viewer;
        QVERIFY(viewer.Open());
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTextBrowser* browser = Browser(viewer);
        QVERIFY(!browser->viewport()->grab().isNull());
        QVERIFY(browser->toPlainText().startsWith("help"));

        const struct {
            const char* name;
            int side;  // of the picture returned; 1 is the blank one
        } pictures[] = {
            {"inside.png", 3},   {"fifo", 1},        {"zero.png", 1},
            {"/dev/zero", 1},    {"big.png", 1},     {"../outside/red.png", 1},
            {"link-out.png", 1}, {"no-such.png", 1},
        };
        for (const auto& p : pictures) {
            const QVariant image =
                browser->loadResource(QTextDocument::ImageResource, QUrl(p.name));
            QCOMPARE(image.userType(), int(QMetaType::QImage));
            QCOMPARE(qvariant_cast<QImage>(image).width(), p.side);
        }
        const QUrl outside = QUrl::fromLocalFile(m_root.filePath("outside/secret.html"));
        for (const QUrl& page : {outside, QUrl("../outside/secret.html"), QUrl("fifo")}) {
            QCOMPARE(browser->loadResource(QTextDocument::HtmlResource, page).toString(),
                     QString());
        }
        QCOMPARE(
            browser->loadResource(QTextDocument::HtmlResource, QUrl("sub/page.html")).toString(),
            QStringLiteral("<p>second page</p><img src=\"../inside.png\">"));
    }

    // A link inside the help folder is followed; one to a local file elsewhere
    // is not; one to the web goes to the desktop's browser.
    void linksStayInsideOrGoToTheBrowser() {
        WriteFile("KORODA.HLP", "<p>help</p>");
        HelpViewer viewer;
        QVERIFY(viewer.Open());
        QTextBrowser* browser = Browser(viewer);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QDesktopServices::setUrlHandler("file", &catcher, "open");

        const QUrl start = browser->source();
        for (const QUrl& link :
             {QUrl::fromLocalFile(m_root.filePath("outside/secret.html")),
              QUrl("../outside/secret.html"), QUrl("fifo"), QUrl("file:///etc/passwd")}) {
            emit browser->anchorClicked(link);
            QCOMPARE(browser->source(), start);
            QVERIFY(browser->toPlainText().startsWith("help"));
        }
        emit browser->anchorClicked(QUrl("#top"));  // within the page: stays
        QCOMPARE(browser->source(), start);
        emit browser->anchorClicked(QUrl("https://example.org/"));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://example.org/")});

        emit browser->anchorClicked(QUrl("sub/page.html"));
        QVERIFY(browser->toPlainText().startsWith("second page"));
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }

    // A help file that is too large, or no regular file, is not opened, and
    // the message says which; a missing one says it is missing. A pipe or a
    // folder is passed over: an installed help elsewhere may be shown.
    void aHelpFileThatCannotBeReadSaysWhy() {
        const QString here = QDir::current().absoluteFilePath("KORODA.HLP");
        const auto remove = [] {
            QFile::remove("KORODA.HLP");
            QDir().rmdir("KORODA.HLP");
        };
        const struct {
            const char* what;
            std::function<void()> make;
            const char* says;
            bool passedOver;
        } cases[] = {
            {"missing", [] {}, "見つかりません", true},
            {"a pipe", [] { QCOMPARE(::mkfifo("KORODA.HLP", 0644), 0); }, "通常のファイルではない",
             true},
            {"a folder", [] { QVERIFY(QDir().mkdir("KORODA.HLP")); }, "通常のファイルではない",
             true},
            {"a dangling link", [] { QVERIFY(QFile::link("no-such-file", "KORODA.HLP")); },
             "通常のファイルではない", true},
            {"a link to a device", [] { QVERIFY(QFile::link("/dev/zero", "KORODA.HLP")); },
             "通常のファイルではない", true},
            {"too large",
             [] {
                 QFile big("KORODA.HLP");  // sparse: fast to make, over the cap
                 QVERIFY(big.open(QIODevice::WriteOnly));
                 QVERIFY(big.resize(kHelpFileMaxBytes + 1));
             },
             "大きすぎる", false},
        };
        for (const auto& c : cases) {
            remove();
            c.make();
            HelpViewer viewer;
            QString why;
            const bool shown = viewer.Open(&why);
            if (shown && c.passedOver) {
                QVERIFY2(Browser(viewer)->source() != QUrl::fromLocalFile(here), c.what);
                continue;
            }
            QVERIFY2(!shown, c.what);
            QVERIFY2(!viewer.isVisible(), c.what);
            QVERIFY2(why.contains(QString::fromUtf8(c.says)), qPrintable(c.what + (": " + why)));
            if (QString(c.what) != "missing") QVERIFY2(why.contains(here), qPrintable(why));
        }
        remove();
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
