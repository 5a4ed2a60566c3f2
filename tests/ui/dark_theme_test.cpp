// The table and the about window under a dark desktop theme: every control
// whose background the game fixes (the table's green, the pale yellow of
// the messages and of the about window, the yellow name boxes, the light
// orange totals) draws its text as under a light theme, black on its own
// background, pixel for pixel.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "About.h"
#include "Contrast.h"
#include "Fonts.h"
#include "IKASAMFM.h"
#include "SOTEN.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

// A dark theme, as a dark GTK or KDE colour scheme gives it to Qt: light
// text on dark grounds.
QPalette DarkPalette() {
    QPalette p;
    const QColor ground(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, ground);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, ground);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, ground);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Midlight, QColor(65, 65, 65));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(20, 20, 20));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, ground);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(140, 140, 140));
    }
    return p;
}

int Lightness(QRgb pixel) {
    return QColor(pixel).lightness();
}

// The darkest pixel of a picture: text drawn in black has some near black.
int Darkest(const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, Lightness(image.pixel(x, y)));
    }
    return darkest;
}

// The pictures of the controls, each cut from its window as the window
// draws it; name boxes without their frame, which follows the theme.
QMap<QString, QImage> Cut(QWidget* window, const QStringList& names) {
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QMap<QString, QImage> pictures;
    for (const QString& name : names) {
        auto* control = window->findChild<QWidget*>(name);
        if (!control) continue;
        QRect r(control->mapTo(window, QPoint()), control->size());
        if (qobject_cast<QLineEdit*>(control)) r.adjust(4, 4, -4, -4);
        pictures[name] = whole.copy(r);
    }
    return pictures;
}

const QStringList kTableControls{"lblKAISEN",   "Label3",      "lblJUNBAN",   "lblMESSAGE1",
                                 "lblMESSAGE2", "lblMESSAGE3", "Label1",      "lblSYOUKEI",
                                 "Text1",       "Text2",       "Text3",       "Text4",
                                 "lblSOUKEI_0", "lblSOUKEI_1", "lblSOUKEI_2", "lblSOUKEI_3"};
const QStringList kAboutControls{"Label1", "Label6", "Label2", "Label3", "Label4"};

}  // namespace

class DarkThemeTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        m_light = QApplication::palette();
    }
    void init() { SetUpTable(); }
    void cleanup() {
        TearDownTable();
        QApplication::setPalette(m_light);
    }

    void fixedBackgroundsKeepTheirBlackText();
    void rulesColouredTextsStandOutFromTheirLightBackground();

  private:
    QMap<QString, QImage> Table() {
        Seats({0, 1, 2, 3});
        MAINFORM& w = Window();
        for (int seat = 1; seat <= 4; ++seat) {
            w.table().SetSeatText(SeatText::Name, seat, m_settings.PlayerName[seat]);
            w.table().SetSeatText(SeatText::Total, seat, " 12000");
        }
        w.table().SetText(Text::lblKAISEN, "第 1回戦 ");
        w.table().SetText(Text::lblJUNBAN, "あなた→並野凡太→堅物岩子→捨鉢一八");
        w.table().SetText(Text::lblMESSAGE1, "あなたの番です");
        w.table().SetText(Text::lblMESSAGE2, "サイコロを振って下さい。");
        w.table().SetText(Text::lblMESSAGE3, " 150点です");
        w.table().SetText(Text::lblSYOUKEI, " 350");
        [[maybe_unused]] bool shown = QTest::qWaitForWindowExposed(&w);
        QMap<QString, QImage> pictures = Cut(w.centralWidget(), kTableControls);
        CloseTable();
        return pictures;
    }
    QMap<QString, QImage> AboutWindow() {
        About about(m_settings, m_sound, nullptr);
        about.show();
        [[maybe_unused]] bool shown = QTest::qWaitForWindowExposed(&about);
        return Cut(&about, kAboutControls);
    }

    QPalette m_light;
};

void DarkThemeTest::fixedBackgroundsKeepTheirBlackText() {
    const QMap<QString, QImage> light = Table();
    const QMap<QString, QImage> lightAbout = AboutWindow();
    QApplication::setPalette(DarkPalette());
    const QMap<QString, QImage> dark = Table();
    const QMap<QString, QImage> darkAbout = AboutWindow();

    for (const auto& [lit, unlit, names] : {std::tuple{light, dark, kTableControls},
                                            std::tuple{lightAbout, darkAbout, kAboutControls}}) {
        for (const QString& name : names) {
            QVERIFY2(lit.contains(name) && unlit.contains(name), qPrintable(name));
            // Its text is drawn, in black.
            QVERIFY2(Darkest(lit[name]) < 60, qPrintable(name));
            QVERIFY2(lit[name] == unlit[name], qPrintable(name + " changes under a dark theme"));
        }
    }
}

// The score history's red title and blue totals, the cheat dialog's red
// headings and the about window's red demo text: under a light and a dark
// theme alike each stands on the light background its colour was chosen
// for, as the window draws it, at 4.5:1 or more, in the rules' hue.
void DarkThemeTest::rulesColouredTextsStandOutFromTheirLightBackground() {
    struct Coloured {
        const char* name;
        int hue;
    };
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : m_light);
        SOTEN soten(nullptr);
        IKASAMFM cheat(m_settings, nullptr);
        About about(m_settings, m_sound, nullptr);
        const std::tuple<QWidget*, std::vector<Coloured>> windows[] = {
            {&soten, {{"lblTITLE", 0}, {"lblSOTEN", 240}}},
            {&cheat, {{"Label5", 0}, {"Label6", 0}}},
            {&about, {{"Label5", 0}}},
        };
        for (const auto& [window, texts] : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QImage drawn = window->grab().toImage();
            for (const Coloured& c : texts) {
                auto* label = window->findChild<QLabel*>(QLatin1String(c.name));
                QVERIFY2(label, c.name);
                const QString what = window->objectName() + "/" + c.name + (dark ? " dark" : "");
                const QColor text = label->palette().color(label->foregroundRole());
                const QColor ground = drawn.pixelColor(label->mapTo(window, QPoint(0, 0)));
                QVERIFY2(ground.lightness() >= 180, qPrintable(what));
                QVERIFY2(
                    controls::ContrastRatio(text, ground) >= 4.5,
                    qPrintable(what + QString(": %1").arg(controls::ContrastRatio(text, ground))));
                QVERIFY2(text.hue() == c.hue && text.saturation() == 255, qPrintable(what));
            }
            window->hide();
        }
    }
}

QTEST_MAIN(DarkThemeTest)
#include "dark_theme_test.moc"
