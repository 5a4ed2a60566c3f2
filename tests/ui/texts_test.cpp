// The texts of play as a person sees them: every text the game can put into
// a label is shown whole in it, and a name is shown as the characters typed,
// never as markup, in every label, heading and message box.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cstdint>
#include <limits>
#include <set>

#include "Fonts.h"
#include "NumText.h"
#include "RollJudging.h"
#include "SOTEN.h"
#include "TableFixture.h"
#include "Twips.h"

using namespace koroda;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What of a text needs room: blanks at its end show nothing.
QString Inked(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

// Every message a throw can leave in lblMESSAGE3: each throw of one to six
// dice, judged as a turn's first throw and as a later one.
std::set<std::string> EveryThrowMessage() {
    std::set<std::string> messages;
    for (int dice = 1; dice <= 6; ++dice) {
        int throws = 1;
        for (int k = 0; k < dice; ++k) throws *= 6;
        for (int n = 0; n < throws; ++n) {
            std::array<std::int16_t, 7> values{};
            for (int p = 1, rest = n; p <= dice; ++p, rest /= 6) {
                const int face = rest % 6 + 1;
                values[static_cast<std::size_t>(p)] =
                    static_cast<std::int16_t>(face == 1 ? 10 : face);
            }
            for (bool onePoka : {false, true}) {
                const Judgement j = ClassifyRoll(values, dice, onePoka);
                messages.insert(OutcomeText(j.outcome, j.value));
            }
        }
    }
    return messages;
}

// Whether the label draws its text as a plain label would: the characters
// themselves. Markup would draw a bold letter, or an image, instead.
bool ShowsTheCharacters(QLabel* label) {
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.setAlignment(label->alignment());
    plain.setWordWrap(label->wordWrap());
    plain.setAutoFillBackground(label->autoFillBackground());
    plain.setText(label->text());
    plain.resize(label->size());
    // A label of a window not shown yet grabs with an alpha channel.
    const auto image = [](QWidget* w) {
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    return image(&plain) == image(label);
}

}  // namespace

class TextsTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void everyTextOfPlayIsShownWholeInItsLabel();
    void namesAreShownAsTyped();
    void helpTellsTheKeysAsTheyWork();

  private:
    // The label shows the whole text at the font it draws with, and stands
    // where it stood: a label of fixed size keeps its size, one that sizes
    // itself keeps its corner and grows no further than `right`.
    void CheckShownWhole(QLabel* label, const QString& text, int right = -1) {
        QVERIFY(label);
        const QString inked = Inked(text);
        const int width = QFontMetrics(label->font()).horizontalAdvance(inked);
        QVERIFY2(width <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 pixels in %4")
                                .arg(label->objectName(), text)
                                .arg(width)
                                .arg(label->contentsRect().width())));
        QCOMPARE(label->text(), text);
        if (right >= 0) QVERIFY(label->geometry().right() < right);
    }
};

void TextsTest::everyTextOfPlayIsShownWholeInItsLabel() {
    MAINFORM& w = Window();
    SOTEN* soten = w.scoreHistory();
    QLabel* const message3 = Find<QLabel>("lblMESSAGE3");
    const QRect message3Place = message3->geometry();

    const std::set<std::string> throws = EveryThrowMessage();
    QVERIFY(throws.count("オールぞろ目です！　 10000点！") == 1);
    for (const std::string& text : throws) {
        w.table().SetText(Text::lblMESSAGE3, text);
        CheckShownWhole(message3, Q(text));
        QCOMPARE(message3->geometry(), message3Place);
    }
    for (const char* prompt :
         {"サイコロを振って下さい。", "サイコロを振ります。", "ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。",
          "ｵｰﾙ通しなのでｻｲｺﾛを振ります。"}) {
        w.table().SetText(Text::lblMESSAGE2, prompt);
        CheckShownWhole(Find<QLabel>("lblMESSAGE2"), QString::fromUtf8(prompt));
    }

    // Names have no limit of length; twenty of the widest characters stand
    // for any a person would type.
    const std::string name = [] {
        std::string n;
        for (int k = 0; k < 20; ++k) n += "Ｗ";
        return n;
    }();
    w.table().SetText(Text::lblMESSAGE1, name + "の番です");
    CheckShownWhole(Find<QLabel>("lblMESSAGE1"), Q(name + "の番です"));
    const std::string order = name + "，" + name + "，" + name + "，" + name;
    w.table().SetText(Text::lblJUNBAN, order);
    CheckShownWhole(Find<QLabel>("lblJUNBAN"), Q(order), w.centralWidget()->width());
    const std::string round = "第" + NumText(std::numeric_limits<std::int32_t>::max()) + "回戦";
    w.table().SetText(Text::lblKAISEN, round);
    CheckShownWhole(Find<QLabel>("lblKAISEN"), Q(round), Find<QLabel>("Label3")->x());
    const std::string subtotal = NumText(std::numeric_limits<std::int32_t>::max());
    w.table().SetText(Text::lblSYOUKEI, subtotal);
    CheckShownWhole(Find<QLabel>("lblSYOUKEI"), Q(subtotal));
    QCOMPARE(Find<QLabel>("lblSYOUKEI")->geometry(), TwipsRect(1680, 4080, 855, 270));

    const std::string total = NumText(std::numeric_limits<std::int64_t>::min());
    const std::string head = LeftCell(name, 11);
    const std::string cell = NumberCell(std::numeric_limits<std::int64_t>::min(), 10);
    for (int i = 0; i < 4; ++i) {
        auto* seatTotal = Find<QLabel>(QStringLiteral("lblSOUKEI_%1").arg(i));
        w.table().SetSeatText(SeatText::Total, i + 1, total);
        CheckShownWhole(seatTotal, Q(total), seatTotal->x() + Px(1455));
        w.table().SetSeatText(SeatText::ColumnHead, i + 1, head);
        CheckShownWhole(soten->findChild<QLabel*>(QStringLiteral("lblNAME_%1").arg(i)), Q(head));
    }
    const std::string totals = cell + " " + cell + " " + cell + " " + cell;
    w.table().SetText(Text::lblSOTEN, totals);
    CheckShownWhole(soten->findChild<QLabel*>("lblSOTEN"), Q(totals));

    // A short text afterwards is drawn at the label's full width again.
    w.table().SetText(Text::lblMESSAGE3, "ポカです！　 0点");
    QCOMPARE(message3->font(), UiFont(kPGothic, 18));
}

void TextsTest::namesAreShownAsTyped() {
    Settings s = Settings::Defaults();
    s.PlayerCount = 4;
    s.PlayerName = {"", "<b>A</b>", "<img src=x>", "<i>太郎</i> & Co_ggg", "<font color=red>D"};
    s.PlayKind = {0, 0, 0, 0, 0};
    WriteSettingsFile(FormatSettings(s));
    MAINFORM& w = Window();
    w.StartGameCommand();
    auto* message1 = Find<QLabel>("lblMESSAGE1");
    QVERIFY(PlayUntil([&] { return message1->text() == "<b>A</b>の番です"; }));
    QVERIFY(ShowsTheCharacters(message1));
    auto* order = Find<QLabel>("lblJUNBAN");
    QCOMPARE(order->text(),
             QString("<b>A</b>，<img src=x>，<i>太郎</i> & Co_ggg，<font color=red>D"));
    QVERIFY(ShowsTheCharacters(order));
    // A name longer than its box is shown from its start.
    auto* nameBox = Find<QLineEdit>("Text3");
    QVERIFY(nameBox->fontMetrics().horizontalAdvance(nameBox->text()) > nameBox->width());
    QCOMPARE(nameBox->cursorPosition(), 0);
    for (int i = 0; i < 4; ++i) {
        auto* head = w.scoreHistory()->findChild<QLabel*>(QStringLiteral("lblNAME_%1").arg(i));
        QVERIFY(head->text().startsWith(Q(s.PlayerName[i + 1]).left(11)));
        QVERIFY2(ShowsTheCharacters(head), qPrintable(head->text()));
    }

    // The message boxes that name a seat.
    QStringList shown;
    bool plain = true;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        shown << label->text();
        plain = plain && ShowsTheCharacters(label);
        box->button(box->buttons().contains(box->button(QMessageBox::No)) ? QMessageBox::No
                                                                          : QMessageBox::Ok)
            ->click();
    });
    watcher.start(20);
    w.table().CancelPending();
    w.table().Inform("<img src=x>が上がりです。", Icon::Exclamation, "Congratulation!");
    w.table().AskYesNo("\n<b>A</b>が勝ちました。\n\n勝ち点： 2000点\n続けますか？",
                       "第 1回戦　終了");
    QCOMPARE(shown, QStringList({"<img src=x>が上がりです。",
                                 "\n<b>A</b>が勝ちました。\n\n勝ち点： 2000点\n続けますか？"}));
    QVERIFY(plain);
}

// The help lists every key of the table in one table, each with what it
// does: Enter presses the focused button, or else "サイ振る"; the keys 1 to
// 6 take the die at that place; S stops.
void TextsTest::helpTellsTheKeysAsTheyWork() {
    const QString path = QFINDTESTDATA("../../assets/KORODA.HLP");
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());
    QCOMPARE(help.count(QStringLiteral("<th>キー</th>")), 1);
    const qsizetype at = help.indexOf(QStringLiteral("<th>キー</th>"));
    const QString table = help.mid(at, help.indexOf(QStringLiteral("</table>"), at) - at);
    QMap<QString, QString> rows;
    static const QRegularExpression row(QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td></tr>"));
    for (const QRegularExpressionMatch& m : row.globalMatch(table))
        rows[m.captured(1)] = m.captured(2);

    MAINFORM& w = Window();
    QList<QKeySequence> keys;
    for (QAction* action : w.findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) keys << action->shortcut();
    }
    for (QShortcut* shortcut : w.findChildren<QShortcut*>()) keys << shortcut->key();
    for (const QKeySequence& key : keys) {
        QString name = key.toString(QKeySequence::PortableText);
        if (name == "Return" || name == "Enter") name = "Enter";
        if (name.size() == 1 && name[0] >= '1' && name[0] <= '6') name = "1～6";
        QVERIFY2(rows.contains(name), qPrintable(name + " is not in the help's key table"));
    }
    QVERIFY2(rows["Enter"].contains(QStringLiteral("フォーカスのある）ボタンを押します")) &&
                 rows["Enter"].contains(QStringLiteral("「サイ振る」")),
             qPrintable(rows["Enter"]));
    QVERIFY(rows["1～6"].contains(QStringLiteral("サイコロを取ります")));
    QVERIFY(rows["S"].contains(QStringLiteral("「やめて取る」")));
    QVERIFY(rows["Enter"].contains(QStringLiteral("テンキーの Enter")));
    QVERIFY(rows["I"].contains(QStringLiteral("ゲーム盤のようす")));
    QVERIFY(rows["R"].contains(QStringLiteral("最後のコンピュータの番")));
}

QTEST_MAIN(TextsTest)
#include "texts_test.moc"
