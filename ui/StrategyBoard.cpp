#include "StrategyBoard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "CentreOnScreen.h"
#include "Controls.h"
#include "Fonts.h"
#include "NumText.h"
#include "Twips.h"

namespace koroda {

using controls::PlaceLabel;

namespace {
// A heading for screen readers, kept on the label: they hear heading and text.
const char* const kHeading = "korodaHeading";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Points(std::int64_t points) {
    return Q(NumText(points)) + QStringLiteral("点");
}

QString Percent(double chance) {
    return QString::number(100 * chance, 'f', 2) + QStringLiteral("%");
}

// "1を2個、5を1個": the units taken, as a player would say it.
QString TakeText(const ScoringUnits& units, const UnitsTaken& take) {
    QStringList parts;
    if (take.set) {
        parts << QStringLiteral("%1を%2個").arg(FaceOf(units.setValue)).arg(units.setCount);
    }
    if (take.ones > 0) parts << QStringLiteral("1を%1個").arg(take.ones);
    if (take.fives > 0) parts << QStringLiteral("5を%1個").arg(take.fives);
    return parts.join(QStringLiteral("、"));
}

QString TurnEndText(const std::string& name, TurnEnd how, std::int32_t amount) {
    const QString who = Q(name) + QStringLiteral("：");
    switch (how) {
        case TurnEnd::Banked:
            return who + Points(amount) + QStringLiteral("を取りました");
        case TurnEnd::Poka:
            return who + QStringLiteral("ポカでした");
        case TurnEnd::OnePoka:
            return who + QStringLiteral("ワンポカでした（") + Points(amount) + QStringLiteral("）");
        case TurnEnd::CheatPenalty:
            return who + QStringLiteral("いかさまがばれました");
    }
    return who;
}
}  // namespace

QString PointsText(double points) {
    const long long cents = std::llround(points * 100);
    const long long whole = cents / 100;
    // NumText of a whole part of 0 has no sign; -0.25 still needs one.
    const QString head = cents < 0 && whole == 0 ? QStringLiteral("-0") : Q(NumText(whole));
    return head + QStringLiteral(".%1点").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

SAKUSEN::SAKUSEN(const Game& game, const Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_game(game), m_settings(settings) {
    setObjectName(QStringLiteral("SAKUSEN"));
    setWindowTitle(QStringLiteral("作戦ボード"));
    setAccessibleName(QStringLiteral("作戦ボード"));
    setFixedSize(Px(6600), Px(3900));

    const QFont text = UiFont(kPGothic, 10.5);
    const QFont heading = UiFont(kPGothic, 10.5, true);
    auto line = [&](const char* name, int top, const QFont& font, const char* spoken) {
        QLabel* label =
            PlaceLabel(this, QLatin1String(name), TwipsRect(240, top, 6120, 330), font, QString());
        label->setProperty(kHeading, QString::fromUtf8(spoken));
        label->setAccessibleName(QString::fromUtf8(spoken));
        // Reachable by Tab, so that a screen reader can be walked through
        // the board line by line.
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
        return label;
    };
    m_lblTEBAN = line("lblTEBAN", 180, heading, "手番");
    m_lblSAI = line("lblSAI", 600, text, "振るサイコロ");
    m_lblPOKA = line("lblPOKA", 960, text, "点にならない確率");
    m_lblYAME = line("lblYAME", 1320, text, "やめて取ると");
    m_lblFURU = line("lblFURU", 1680, text, "振り続けると");
    m_lblMEIJIN = line("lblMEIJIN", 2040, text, "名人なら");
    m_lblMEIJIN->setGeometry(TwipsRect(240, 2040, 6120, 600));
    m_lblMEIJIN->setWordWrap(true);
    m_lblKEKKA = line("lblKEKKA", 2760, text, "直前の結果");

    m_cmdTOJIRU = controls::Place<QPushButton>(this, QStringLiteral("cmdTOJIRU"),
                                               TwipsRect(5160, 3240, 1200, 435), text);
    m_cmdTOJIRU->setText(QStringLiteral("閉じる(&C)"));
    m_cmdTOJIRU->setAccessibleName(QStringLiteral("作戦ボードを閉じる"));
    connect(m_cmdTOJIRU, &QPushButton::clicked, this, &QWidget::close);

    ShowNothingToAdvise(QStringLiteral("ゲームが始まるのを待っています"));
    Say(m_lblKEKKA, QString());
    CentreOnScreen(this);
    // Of use only while the dice can be seen: beside the table, where the
    // screen has room.
    if (parent) PlaceBeside(this, parent);
}

void SAKUSEN::Say(QLabel* label, const QString& text) {
    label->setText(text);
    const QString heading = label->property(kHeading).toString();
    label->setAccessibleName(text.isEmpty() ? heading : heading + QStringLiteral(": ") + text);
}

void SAKUSEN::GameStarted() {
    m_stopped = false;
    Say(m_lblKEKKA, QString());
    RefreshSoon();
}

void SAKUSEN::TurnStarted(int) {
    RefreshSoon();
}
void SAKUSEN::ThrowJudged(int, RollOutcome) {
    RefreshSoon();
}
void SAKUSEN::DiceTaken(int) {
    RefreshSoon();
}
void SAKUSEN::AwaitingPerson(int) {
    RefreshSoon();
}

void SAKUSEN::TurnEnded(int seat, TurnEnd how, std::int32_t amount) {
    Say(m_lblKEKKA,
        TurnEndText(m_settings.PlayerName[static_cast<std::size_t>(seat)], how, amount));
    RefreshSoon();
}

// Whatever was shown belonged to a game that is over; the last result stays.
void SAKUSEN::PlayStopped() {
    m_stopped = true;
    RefreshSoon();
}

void SAKUSEN::RefreshSoon() {
    if (m_refreshQueued || !isVisible()) return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        Refresh();
    });
}

void SAKUSEN::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void SAKUSEN::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void SAKUSEN::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SAKUSEN::Refresh() {
    const GameState& s = m_game.State();
    const int seat = s.CurrentPlayer;
    if (m_stopped || seat < 1 || seat > kSeats || s.TurnNo == 0) {
        ShowNothingToAdvise(QStringLiteral("ゲームが始まるのを待っています"));
        return;
    }
    const std::size_t at = static_cast<std::size_t>(seat);
    const QString name = Q(m_settings.PlayerName[at]);
    if (m_settings.PlayKind[at] != Manual) {
        ShowNothingToAdvise(name + QStringLiteral("の番です（コンピュータ）"));
        return;
    }
    Say(m_lblTEBAN, name + QStringLiteral("の番です"));
    if (!m_game.AwaitingPerson() || m_game.Shaking()) {
        ShowNothingToAdvise(name + QStringLiteral("の番です"));
        return;
    }
    if (m_game.AwaitingChoice()) {
        ShowPersonsChoice(seat);
    } else {
        ShowPersonsThrow(seat);
    }
}

void SAKUSEN::ShowNothingToAdvise(const QString& why) {
    Say(m_lblTEBAN, why);
    for (QLabel* label : {m_lblSAI, m_lblPOKA, m_lblYAME, m_lblFURU, m_lblMEIJIN})
        Say(label, QString());
}

// Before a throw: at the turn's start, or six dice again after an all-through.
void SAKUSEN::ShowPersonsThrow(int seat) {
    const GameState& s = m_game.State();
    const std::size_t at = static_cast<std::size_t>(seat);
    const bool opened = s.Opened(seat);
    const TurnValues& values =
        m_expert.ValuesFor(m_settings.CheatLevel[at], opened, s.RoundScore[at]);
    const int dice = 6 - s.TakenCount;
    const bool first = s.FreshTurn == kTrue;
    Say(m_lblSAI, QStringLiteral("振るサイコロ：%1個").arg(dice));
    QString poka =
        QStringLiteral("点にならない確率：") + Percent(values.Chances().NothingChance(dice));
    if (first && opened && dice == 6) poka += QStringLiteral("（ワンポカ －1000点）");
    Say(m_lblPOKA, poka);
    Say(m_lblYAME, QStringLiteral("やめて取る：まだできません（振る番です）"));
    const double value = first ? values.Turn() : values.Throw(dice, s.TurnSubtotal);
    Say(m_lblFURU, QStringLiteral("振ったときの期待値：") + PointsText(value));
    Say(m_lblMEIJIN, QStringLiteral("名人なら：サイコロを振る（期待値") + PointsText(value) +
                         QStringLiteral("）"));
}

// After a scoring throw, while the person takes dice and decides.
void SAKUSEN::ShowPersonsChoice(int seat) {
    const GameState& s = m_game.State();
    const std::optional<ThrowOnTable> table = TableOf(s);
    if (!table) {
        ShowNothingToAdvise(Q(m_settings.PlayerName[static_cast<std::size_t>(seat)]) +
                            QStringLiteral("の番です"));
        return;
    }
    const std::size_t at = static_cast<std::size_t>(seat);
    const TurnValues& values =
        m_expert.ValuesFor(m_settings.CheatLevel[at], s.Opened(seat), s.RoundScore[at]);
    const Advice advice = values.Advise(*table);

    if (table->anyTaken) {
        const int dice = table->diceOnTable;
        Say(m_lblSAI, QStringLiteral("振るサイコロ：%1個").arg(dice));
        Say(m_lblPOKA,
            QStringLiteral("点にならない確率：") + Percent(values.Chances().NothingChance(dice)));
        Say(m_lblFURU, QStringLiteral("このまま振ったときの期待値：") +
                           PointsText(values.Throw(dice, table->subtotal)));
    } else {
        Say(m_lblSAI,
            QStringLiteral("振るサイコロ：取った残り（いま%1個）").arg(table->diceOnTable));
        Say(m_lblPOKA, QStringLiteral("点にならない確率：取るサイコロで決まります"));
        Say(m_lblFURU, QStringLiteral("振り続けるには：1個以上取ってください"));
    }
    QString stop = QStringLiteral("やめて取る：") + Points(advice.banks);
    if (!advice.mayStop) stop += QStringLiteral("（500点未満なのでまだ取れません）");
    Say(m_lblYAME, stop);

    QString expert;
    if (advice.stop) {
        expert = QStringLiteral("やめて取る");
    } else {
        const int rest = table->diceOnTable - (advice.take.set ? table->left.setCount : 0) -
                         advice.take.ones - advice.take.fives;
        expert = advice.take.Empty()
                     ? QStringLiteral("このまま")
                     : TakeText(table->left, advice.take) + QStringLiteral("取って、");
        expert += QStringLiteral("残り%1個を振る").arg(rest);
    }
    Say(m_lblMEIJIN, QStringLiteral("名人なら：") + expert + QStringLiteral("（期待値") +
                         PointsText(advice.value) + QStringLiteral("）"));
}

}  // namespace koroda
