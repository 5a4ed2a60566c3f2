#include "StrategyBoard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "Controls.h"
#include "Fonts.h"
#include "NumText.h"
#include "Twips.h"

namespace koroda {

using controls::PlaceLabel;

namespace {
// The board, in twips: wide and low, so that it fits under the table's
// frame on a 768-high screen (about 145 pixels are left there). A heading
// row, then two columns of short lines and one row across for the line of
// the round; each line that does not fit its place is drawn narrower.
constexpr int kWidth = 14700;
constexpr int kMargin = 180;
constexpr int kGap = 240;
constexpr int kTop = 60;
constexpr int kHeadingHeight = 330;
constexpr int kFirstLine = kTop + kHeadingHeight + 30;
constexpr int kLinePitch = 285;
constexpr int kRows = 4;
constexpr int kHeight = kFirstLine + kRows * kLinePitch + 60;
constexpr int kButtonWidth = 1200;
constexpr int kColumn = (kWidth - 2 * kMargin - kGap) / 2;

// A heading for screen readers, kept on the label: they hear heading and text.
const char* const kHeading = "korodaHeading";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Points(std::int64_t points) {
    return Q(NumText(points)) + QStringLiteral("点");
}

// What 定石 (the turn expert) does with a throw: "やめて取る", or the units
// it takes and the dice it throws on.
QString ExpertMoveText(const ThrowOnTable& table, const Advice& advice) {
    return MoveText(table, advice.stop, advice.take);
}

// Where playing for the round changes the advice: 名人's move and 定石's,
// each with what it is worth for the round, the expected settlement points
// in whole points as the table shows them.
QString RoundLine(const ThrowOnTable& table, const RoundAdvice& advice) {
    if (!advice.Differs()) return {};
    const RoundChoice& round = advice.choices[advice.best];
    const RoundChoice& turn = advice.choices[advice.turnBest];
    return QStringLiteral("回戦を考えると…名人なら") + MoveText(table, round.stop, round.take) +
           QStringLiteral("（勝ち点") + WholePointsText(round.roundWorth) +
           QStringLiteral("）。定石どおり") + MoveText(table, turn.stop, turn.take) +
           QStringLiteral("と勝ち点") + WholePointsText(turn.roundWorth);
}

bool SameMove(const RoundChoice& choice, bool stopped, const UnitsTaken& took) {
    return choice.stop ? stopped
                       : !stopped && choice.take.set == took.set && choice.take.ones == took.ones &&
                             choice.take.fives == took.fives;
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

int SAKUSEN::PanelHeight() {
    return Px(kHeight);
}

SAKUSEN::SAKUSEN(const Game& game, const Settings& settings, RoundExpertPolicy& meijin,
                 QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus),
      m_game(game),
      m_settings(settings),
      m_round(meijin) {
    setObjectName(QStringLiteral("SAKUSEN"));
    setWindowTitle(QStringLiteral("作戦ボード"));
    setAccessibleName(QStringLiteral("作戦ボード"));
    // Shown beside the table, it leaves the table active: the keys play on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Px(kWidth), PanelHeight());
    // The desktop's own colours, not the table's green: the board is no part
    // of the table the rules draw.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    setPalette(palette);
    setAutoFillBackground(true);
    // The table keeps the keyboard: nothing here takes the focus.
    setFocusPolicy(Qt::NoFocus);

    const QFont text = UiFont(kPGothic, 10.5);
    const QFont heading = UiFont(kPGothic, 10.5, true);
    // Column 0 or 1, or -1 for a line across the board.
    auto line = [&](const char* name, int row, int column, const char* spoken) {
        const int left = column == 1 ? kMargin + kColumn + kGap : kMargin;
        const int width = column < 0 ? kWidth - 2 * kMargin : kColumn;
        const QRect at =
            row == 0 ? TwipsRect(left, kTop, width, kHeadingHeight)
                     : TwipsRect(left, kFirstLine + (row - 1) * kLinePitch, width, kLinePitch);
        controls::Label* label =
            PlaceLabel(this, QLatin1String(name), at, row == 0 ? heading : text, QString());
        label->setProperty(kHeading, QString::fromUtf8(spoken));
        label->setAccessibleName(QString::fromUtf8(spoken));
        // Read, never selected: no text cursor, no focus.
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        return label;
    };
    m_lblTEBAN = line("lblTEBAN", 0, 0, "手番");
    m_lblKEKKA = line("lblKEKKA", 0, 1, "直前の結果");
    m_lblKEKKA->resize(Px(kColumn - kButtonWidth - kMargin), m_lblKEKKA->height());
    m_lblSAI = line("lblSAI", 1, 0, "振るサイコロ");
    m_lblPOKA = line("lblPOKA", 1, 1, "点にならない確率");
    m_lblYAME = line("lblYAME", 2, 0, "やめて取ると");
    m_lblFURU = line("lblFURU", 2, 1, "振り続けると");
    m_lblJOSEKI = line("lblJOSEKI", 3, 0, "定石なら");
    m_lblTE = line("lblTE", 3, 1, "コンピュータの手");
    // What the round changes, across the board under 定石's move.
    m_lblSEISAN = line("lblSEISAN", 4, -1, "回戦を考えると");

    m_cmdTOJIRU = controls::Place<QPushButton>(
        this, QStringLiteral("cmdTOJIRU"),
        TwipsRect(kWidth - kMargin - kButtonWidth, kTop, kButtonWidth, kHeadingHeight), text);
    m_cmdTOJIRU->setText(QStringLiteral("閉じる(&C)"));
    m_cmdTOJIRU->setAccessibleName(QStringLiteral("作戦ボードを閉じる"));
    m_cmdTOJIRU->setFocusPolicy(Qt::NoFocus);
    m_cmdTOJIRU->setAutoDefault(false);
    connect(m_cmdTOJIRU, &QPushButton::clicked, this, &SAKUSEN::closeRequested);

    ShowNothingToAdvise(QStringLiteral("ゲームが始まるのを待っています"));
    Say(m_lblKEKKA, QString());
}

void SAKUSEN::Say(controls::Label* label, const QString& text) {
    label->SetText(text);
    const QString heading = label->property(kHeading).toString();
    label->setAccessibleName(text.isEmpty() ? heading : heading + QStringLiteral(": ") + text);
}

bool SAKUSEN::IsComputer(int seat) const {
    return seat >= 1 && seat <= kSeats &&
           m_settings.PlayKind[static_cast<std::size_t>(seat)] != Manual;
}

void SAKUSEN::GameStarted() {
    m_stopped = false;
    m_deciding.reset();
    m_decided.reset();
    m_result.reset();
    RefreshSoon();
}

void SAKUSEN::TurnStarted(int) {
    m_deciding.reset();
    m_decided.reset();
    RefreshSoon();
}

void SAKUSEN::ThrowStarted(int seat) {
    // A computer that has taken dice from its throw throws the rest on.
    if (IsComputer(seat) && m_deciding && m_deciding->taken) {
        m_decided = m_deciding;
        m_deciding.reset();
        RefreshSoon();
    }
}

void SAKUSEN::ThrowJudged(int seat, RollOutcome) {
    m_deciding.reset();
    // A scoring throw of a computer's, on which it is to decide.
    if (IsComputer(seat) && TableOf(m_game.State())) {
        m_deciding = ComputerMove{m_game.State(), std::nullopt, false};
    }
    RefreshSoon();
}

void SAKUSEN::DiceTaken(int seat) {
    if (IsComputer(seat) && m_deciding) m_deciding->taken = m_game.State();
    RefreshSoon();
}

void SAKUSEN::AwaitingPerson(int) {
    RefreshSoon();
}

void SAKUSEN::TurnEnded(int seat, TurnEnd how, std::int32_t amount) {
    TurnResult result{seat, how, amount, std::nullopt};
    if (how == TurnEnd::Banked && IsComputer(seat) && m_deciding && m_deciding->taken) {
        m_deciding->stopped = true;
        m_decided = m_deciding;
        result.stop = m_deciding;
    }
    m_deciding.reset();
    m_result = std::move(result);
    RefreshSoon();
}

// Whatever was shown belonged to a game that is over; the last result stays.
void SAKUSEN::PlayStopped() {
    m_stopped = true;
    m_deciding.reset();
    m_decided.reset();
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
    QFrame::showEvent(event);
    Refresh();
}

void SAKUSEN::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

void SAKUSEN::Refresh() {
    ShowResult();
    const GameState& s = m_game.State();
    const int seat = s.CurrentPlayer;
    if (m_stopped || seat < 1 || seat > kSeats || s.TurnNo == 0) {
        ShowNothingToAdvise(QStringLiteral("ゲームが始まるのを待っています"));
        return;
    }
    const QString name = Q(m_settings.PlayerName[static_cast<std::size_t>(seat)]);
    if (IsComputer(seat)) {
        ShowNothingToAdvise(name + QStringLiteral("の番です（コンピュータ）"));
        ShowComputersMove(seat);
        return;
    }
    Say(m_lblTEBAN, name + QStringLiteral("の番です"));
    Say(m_lblTE, QString());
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
    for (controls::Label* label :
         {m_lblSAI, m_lblPOKA, m_lblYAME, m_lblFURU, m_lblJOSEKI, m_lblTE, m_lblSEISAN})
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
        QStringLiteral("点にならない確率：") + ChanceText(values.Chances().NothingChance(dice));
    if (first && opened && dice == 6) poka += QStringLiteral("（ワンポカ －1000点）");
    Say(m_lblPOKA, poka);
    Say(m_lblYAME, QStringLiteral("やめて取る：まだできません（振る番です）"));
    const double value = first ? values.Turn() : values.Throw(dice, s.TurnSubtotal);
    Say(m_lblFURU, QStringLiteral("振ったときの期待値：") + PointsText(value));
    Say(m_lblJOSEKI, QStringLiteral("定石なら：サイコロを振る（期待値") + PointsText(value) +
                         QStringLiteral("）"));
    Say(m_lblSEISAN, QString());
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
        Say(m_lblPOKA, QStringLiteral("点にならない確率：") +
                           ChanceText(values.Chances().NothingChance(dice)));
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
    Say(m_lblJOSEKI, QStringLiteral("定石なら：") + ExpertMoveText(*table, advice) +
                         QStringLiteral("（期待値") + PointsText(advice.value) +
                         QStringLiteral("）"));
    Say(m_lblSEISAN, RoundLine(*table, m_round.Consider(s, m_settings)));
}

const TurnValues& SAKUSEN::ValuesAt(int seat, const GameState& state) {
    const std::size_t at = static_cast<std::size_t>(seat);
    return m_expert.ValuesFor(m_settings.CheatLevel[at], state.Opened(seat), state.RoundScore[at]);
}

// A computer's last decision in this turn, beside the expert's on the same
// throw, each with what it is worth.
void SAKUSEN::ShowComputersMove(int seat) {
    if (!m_decided) return;
    const std::optional<ThrowOnTable> before = TableOf(m_decided->judged);
    const std::optional<ThrowOnTable> after = TableOf(*m_decided->taken);
    if (!before || !after) return;
    const TurnValues& values = ValuesAt(seat, m_decided->judged);
    const Advice advice = values.Advise(*before);

    UnitsTaken took;
    took.set = before->left.setCount > 0 && after->left.setCount == 0;
    took.ones = before->left.ones - after->left.ones;
    took.fives = before->left.fives - after->left.fives;
    QString move = TakeText(before->left, took) + QStringLiteral("取って、");
    double worth = advice.banks;
    if (m_decided->stopped) {
        move += QStringLiteral("やめて取る");
    } else {
        move += QStringLiteral("残り%1個を振る").arg(after->diceOnTable);
        worth = values.Throw(after->diceOnTable, after->subtotal);
    }
    const bool same = advice.stop
                          ? m_decided->stopped
                          : !m_decided->stopped && took.set == advice.take.set &&
                                took.ones == advice.take.ones && took.fives == advice.take.fives;
    const RoundAdvice round = m_round.Consider(m_decided->judged, m_settings);
    // A move that differs from 定石's for the round's sake, as 名人's does.
    const bool forTheRound =
        !same && round.Differs() && SameMove(round.choices[round.best], m_decided->stopped, took);
    // A 名人 seat is never compared with itself: its move for the round is
    // said to be one.
    const bool meijinSeat = m_game.SeatPolicyOf(seat) != nullptr;
    Say(m_lblTE, Q(m_settings.PlayerName[static_cast<std::size_t>(seat)]) +
                     QStringLiteral("の手：") + move + QStringLiteral("（期待値") +
                     PointsText(worth) + QStringLiteral("）") +
                     (same                        ? QStringLiteral("　定石と同じ")
                      : forTheRound && meijinSeat ? QStringLiteral("　回戦を考えた手")
                      : forTheRound               ? QStringLiteral("　名人と同じ")
                                                  : QString()));
    Say(m_lblSEISAN, RoundLine(*before, round));
    Say(m_lblJOSEKI, QStringLiteral("定石なら：") + ExpertMoveText(*before, advice) +
                         QStringLiteral("（期待値") + PointsText(advice.value) +
                         QStringLiteral("）"));
}

// How the last turn ended; a computer that stopped, with what the expert
// would have done on that throw, so that it can be read after the turn.
void SAKUSEN::ShowResult() {
    if (!m_result) {
        Say(m_lblKEKKA, QString());
        return;
    }
    const TurnResult& r = *m_result;
    QString text =
        TurnEndText(m_settings.PlayerName[static_cast<std::size_t>(r.seat)], r.how, r.amount);
    if (r.stop) {
        if (const std::optional<ThrowOnTable> table = TableOf(r.stop->judged)) {
            const Advice advice = ValuesAt(r.seat, r.stop->judged).Advise(*table);
            text += advice.stop ? QStringLiteral("（定石も取ります）")
                                : QStringLiteral("（定石なら") + ExpertMoveText(*table, advice) +
                                      QStringLiteral("）");
        }
    }
    Say(m_lblKEKKA, text);
}

}  // namespace koroda
