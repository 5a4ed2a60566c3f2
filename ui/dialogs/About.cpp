/*
 * Shows a fixed-size window whose six picture boxes and red caption step through a table of
 * example throws. The constructor builds the controls, then puts up an opening throw and starts a
 * timer; from then on each timeout moves the step on and redraws the boxes and the caption. Six
 * hidden labels hold the face pictures that the visible boxes copy. The step number lives outside
 * the window, so it outlasts each showing.
 */
#include "About.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "CentreOnScreen.h"
#include "Contrast.h"
#include "Controls.h"
#include "Fonts.h"
#include "Pictures.h"
#include "SoundPlayer.h"
#include "Twips.h"

namespace koroda {

using controls::Indexed;
using controls::Place;
using controls::PlaceFittedLabel;
using controls::PlaceLabel;

namespace {
// One example: the faces for the six boxes from left to right, each 1 to 6, and a caption in
// UTF-8.
struct DemoThrow {
    std::array<int, 6> faces;
    const char* caption;
};

// Step n of the demo is element n - 1.
constexpr std::array<DemoThrow, 11> kDemoThrows{{
    {{1, 2, 3, 4, 5, 3}, "150点：１は100点、５は50点"},
    {{1, 1, 3, 3, 6, 6}, "ニコニコ　2000点!"},
    {{1, 2, 3, 4, 5, 6}, "ストレート　3000点!"},
    {{1, 1, 1, 6, 3, 2}, "１の３ぞろ　1000点"},
    {{1, 1, 1, 3, 3, 3}, "1000点＋300点で　1300点"},
    {{2, 2, 3, 3, 4, 6}, "ワンポカ　-1000点!"},
    {{4, 4, 4, 3, 2, 6}, "４の３ぞろ  400点"},
    {{4, 4, 4, 4, 3, 6}, "４の４ぞろ  800点"},
    {{4, 4, 4, 4, 4, 6}, "４の５ぞろ  1600点"},
    {{4, 4, 4, 4, 4, 4}, "４のオールぞろ目  4000点!"},
    {{4, 4, 4, 4, 3, 3}, "ニコニコ  2000点!"},
}};

// Shown from opening until the first timeout. It is not a step of the table, so the demo does not
// come back to it when it wraps round.
constexpr std::array<int, 6> kOpeningFaces{1, 1, 1, 1, 1, 1};
constexpr const char* kOpeningCaption = "10000点!";

// The demo belongs to the program, not to one showing of the window: each
// opening goes on after the step last shown.
std::int16_t DemoStep = 0;

const QColor kPaleYellow(255, 255, 128);
}  // namespace

void About::Open(const Settings& settings, SoundPlayer& sound, QWidget* parent) {
    // The window lives on the stack and exec() returns once it is closed, so the timer, its child,
    // ends with it.
    About window(settings, sound, parent);
    window.exec();
}

About::About(const Settings& settings, SoundPlayer& sound, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(AboutIcon());
    // 6225 by 3510 twips at 15 to the pixel make 415 by 234 pixels.
    setFixedSize(Px(6225), Px(3510));
    controls::KeepFromMinimising(this);
    // Black on pale yellow, whatever the desktop's theme writes with.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPaleYellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    // Before Load, which writes to the labels and starts the timer made here.
    BuildControls();
    Load(settings, sound);
}

void About::BuildControls() {
    const QFont gothic = UiFont(kPGothic, 11.25);
    setFont(gothic);

    PlaceLabel(this, QStringLiteral("Label1"), TwipsRect(360, 360, 3135, 375),
               UiFont(kMincho, 20.25, true, true), QStringLiteral("コロダダイス"));
    PlaceLabel(this, QStringLiteral("Label6"), TwipsRect(3600, 480, 1695, 255),
               UiFont(kPGothic, 11.25, false, true), QStringLiteral("for Windows95"));
    PlaceFittedLabel(this, QStringLiteral("Label2"), TwipsRect(3600, 720, 1095, 225), gothic,
                     QStringLiteral("Version 2.0"));

    // The boxes are 33 pixels wide and 48 apart: k = 0 starts at 840 twips, pixel 56, and k = 5 at
    // 4440 twips, pixel 296.
    for (int k = 0; k < 6; ++k) {
        m_picHYOJI[k] = PlaceLabel(this, Indexed("picHYOJI", k),
                                   TwipsRect(840 + 720 * k, 1200, 495, 495), gothic, QString());
        m_picdum[k] = PlaceLabel(this, Indexed("picdum", k),
                                 TwipsRect(840 + 720 * k, 1440, 495, 495), gothic, QString());
        // Element k holds face k + 1; ShowFaces relies on this order.
        m_picdum[k]->setPixmap(FacePicture(k + 1));
        m_picdum[k]->hide();
    }

    m_Label5 = PlaceFittedLabel(this, QStringLiteral("Label5"), TwipsRect(1800, 2040, 120, 225),
                                UiFont(kGothic, 11.25), QString());
    controls::SetRulesTextColour(m_Label5, QColor(255, 0, 0));

    PlaceLabel(this, QStringLiteral("Label3"), TwipsRect(360, 2640, 3855, 375), gothic,
               QStringLiteral("制作：コロダダイス制作グループ"));
    PlaceLabel(this, QStringLiteral("Label4"), TwipsRect(360, 2880, 2535, 255), gothic,
               QStringLiteral("Qt 6 による Linux 版"));

    m_Command1 = Place<QPushButton>(this, QStringLiteral("Command1"),
                                    TwipsRect(4560, 2640, 1215, 495), UiFont(kPGothic, 9.75));
    m_Command1->setText(QStringLiteral("OK(&O)"));
    m_Command1->setDefault(true);
    connect(m_Command1, &QPushButton::clicked, this, &QDialog::accept);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_Timer1, &QTimer::timeout, this, &About::Timer1_Timer);
}

void About::Load(const Settings& settings, SoundPlayer& sound) {
    CentreOnScreen(this);
    ShowFaces(kOpeningFaces);
    ShowCaption(QString::fromUtf8(kOpeningCaption));
    // Only the exact value kTrue plays the sound, not just any nonzero one.
    if (settings.SoundOn == kTrue) sound.Play(QStringLiteral("PIRO2.WAV"));
    m_Timer1->setInterval(3000);
    m_Timer1->start();
    m_Command1->setFocus();
}

void About::Timer1_Timer() {
    // From 0 the first timeout gives step 1, element 0. After step 11 the count reaches 12, past
    // the table's end, and goes back to 1, so the index below stays within 0 to 10.
    DemoStep += 1;
    if (DemoStep > static_cast<int>(kDemoThrows.size())) DemoStep = 1;
    const DemoThrow& step = kDemoThrows[DemoStep - 1];
    ShowFaces(step.faces);
    ShowCaption(QString::fromUtf8(step.caption));
}

void About::ShowFaces(const std::array<int, 6>& faces) {
    // A face is used as an index less one, so it must be 1 to 6: a 3 copies the picture of
    // m_picdum[2].
    for (int k = 0; k < 6; ++k) m_picHYOJI[k]->setPixmap(m_picdum[faces[k] - 1]->pixmap());
}

void About::ShowCaption(const QString& caption) {
    m_Label5->SetText(caption);
}

void About::keyPressEvent(QKeyEvent* event) {
    // The window closes by its OK button or its close box; it has no cancel
    // button for Esc to press.
    if (event->key() == Qt::Key_Escape) {
        // Swallowed here, because QDialog's own handler would reject the dialog on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace koroda
