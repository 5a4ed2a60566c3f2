// Every text fits its control whichever of Debian's Japanese fonts the
// game finds: run once with the IPA fonts and once with Noto CJK as the only
// Japanese fonts (a fontconfig file that hides the IPA fonts). Noto draws
// the same characters lower in a taller line; no text may be cut at the
// bottom (or top) of its label, and each score list shows six rows whole.

#include "Fonts.h"

#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "About.h"
#include "Hint.h"
#include "IKASAMFM.h"
#include "SOTEN.h"
#include "Settei.h"
#include "TableFixture.h"

using namespace koroda;

namespace {

// The box around what is drawn on a picture filled with a colour no text
// is drawn in.
const QColor kUnused(255, 0, 255);

QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kUnused) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The ink of the label's text as the label draws it on the screen, and as
// the same text in the same font is drawn with all the room it needs: the
// same size when nothing is cut off.
void CheckInkInside(QLabel* label) {
    if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return;
    QImage drawn(label->size(), QImage::Format_RGB32);
    drawn.fill(kUnused);
    const bool filled = label->autoFillBackground();
    label->setAutoFillBackground(false);
    label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    label->setAutoFillBackground(filled);

    const QFontMetrics metrics(label->font());
    QImage room(metrics.horizontalAdvance(label->text()) + 40, 3 * metrics.height() + 40,
                QImage::Format_RGB32);
    room.fill(kUnused);
    {
        QPainter painter(&room);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(label->foregroundRole()));
        painter.drawText(QPoint(20, 20 + metrics.height() + metrics.ascent()), label->text());
    }
    const QRect shown = InkBox(drawn);
    const QRect whole = InkBox(room);
    QVERIFY2(
        std::abs(shown.height() - whole.height()) <= 1,
        qPrintable(QStringLiteral("%1 \"%2\" (%3): %4 of %5 pixels of ink shown, rows %6 to "
                                  "%7 of %8")
                       .arg(label->objectName(), label->text(), QFontInfo(label->font()).family())
                       .arg(shown.height())
                       .arg(whole.height())
                       .arg(shown.top())
                       .arg(shown.bottom())
                       .arg(label->height())));
}

// Every label of the window that shows a line of text.
void CheckEveryLabel(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isHidden() || label->wordWrap()) continue;
        if (label->objectName().startsWith(QLatin1String("qt_"))) continue;
        CheckInkInside(label);
    }
}

}  // namespace

class FontsTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        qInfo("fonts: %s, %s, %s", qPrintable(QFontInfo(UiFont(kPGothic, 11.25)).family()),
              qPrintable(QFontInfo(UiFont(kGothic, 11.25)).family()),
              qPrintable(QFontInfo(UiFont(kMincho, 12)).family()));
    }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void everyLabelShowsItsTextWhole();
    void eachScoreListShowsSixRowsWhole();
    void theSystemsTextsAreDrawnInTheTablesFace();
};

void FontsTest::everyLabelShowsItsTextWhole() {
    Seats({0, 1, 2, 3});
    MAINFORM& w = Window();
    // The tallest texts each label gets: the 18-point throw message with its
    // full-width marks, a total with digits and a minus sign.
    w.table().SetText(Text::lblKAISEN, "第 12回戦 ");
    w.table().SetText(Text::lblJUNBAN, "あなた，並野凡太，堅物岩子，捨鉢一八");
    w.table().SetText(Text::lblMESSAGE1, "あなたの番です");
    w.table().SetText(Text::lblMESSAGE2, "ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。");
    w.table().SetText(Text::lblMESSAGE3, "オールぞろ目です！　 10000点！");
    w.table().SetText(Text::lblSYOUKEI, "-12350");
    for (int seat = 1; seat <= 4; ++seat) {
        w.table().SetSeatText(SeatText::Total, seat, "-12000");
        w.table().SetSeatText(SeatText::ColumnHead, seat, "  堅物岩子  ");
    }
    w.table().SetText(Text::lblSOTEN, "    -12000     -3000      6000      9000");
    CheckEveryLabel(w.centralWidget());
    CheckEveryLabel(w.scoreHistory());

    Settei players(m_settings, &w);
    CheckEveryLabel(&players);
    IKASAMFM cheat(m_settings, &w);
    CheckEveryLabel(&cheat);
    About about(m_settings, m_sound, &w);
    for (int step = 1; step <= 11; ++step) {
        about.Timer1_Timer();
        CheckEveryLabel(&about);
    }

    // The hint, asked on a throw with two 1s and a 5.
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return w.game().AwaitingPerson(); }));
    m_random->Faces({1, 1, 5, 2, 3, 4});
    w.game().ClickThrow();
    QVERIFY(PlayUntil([&] { return w.game().AwaitingChoice(); }));
    w.hint()->Show();
    QVERIFY(w.hint()->Showing());
    CheckEveryLabel(w.centralWidget());
}

// A score list shows its six newest entries whole, the sixth too, each in
// a row of its own.
void FontsTest::eachScoreListShowsSixRowsWhole() {
    Seats({0, 1, 2, 3});
    MAINFORM& w = Window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int seat = 1; seat <= 4; ++seat) {
        w.table().ClearList(List::lstTOKTEN, seat);
        for (int entry = 0; entry < 6; ++entry)
            w.table().AppendToList(List::lstTOKTEN, seat, " -1000");
        auto* list = Find<QListWidget>(QStringLiteral("lstTOKTEN_%1").arg(seat - 1));
        list->scrollToTop();
        const QFontMetrics metrics(list->font());
        const QRect tight = metrics.tightBoundingRect(QStringLiteral("-0123456789"));
        for (int row = 0; row < 6; ++row) {
            const QRect r = list->visualItemRect(list->item(row));
            QVERIFY2(r.top() >= 0 && r.bottom() < list->viewport()->height(),
                     qPrintable(QStringLiteral("list %1, row %2 at %3..%4 of %5")
                                    .arg(seat)
                                    .arg(row + 1)
                                    .arg(r.top())
                                    .arg(r.bottom())
                                    .arg(list->viewport()->height())));
            // The digits stand inside their row, their line centred in it.
            const int baseline = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
            QVERIFY2(baseline + tight.top() >= r.top() && baseline + tight.bottom() <= r.bottom(),
                     qPrintable(QStringLiteral("row %1 of list %2").arg(row + 1).arg(seat)));
        }
    }
}

// The menus and message boxes are drawn in the face of the table's texts,
// their Japanese and their Latin letters alike: no second face to load.
void FontsTest::theSystemsTextsAreDrawnInTheTablesFace() {
    const QString tableFace = QFontInfo(UiFont(kPGothic, 11.25)).family();
    for (const QString& text : {QStringLiteral("ゲーム開始(&S)"), QStringLiteral("Ctrl+S")}) {
        QTextLayout layout(text, QApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs) QCOMPARE(run.rawFont().familyName(), tableFace);
    }
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
