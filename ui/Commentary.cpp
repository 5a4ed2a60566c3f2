/*
 * Turns game events into sentences and places them in tiny notification widgets for a screen
 * reader. The event handlers build parts and hand them to Say, which gathers them until Flush
 * joins them and Show puts the line into the next widget. The requests made by keys bypass Say:
 * they flush what is waiting, then show their answer as a line of its own. ThrowJudged records the
 * faces thrown and DiceTaken compares them with the board, so the board must be up to date before
 * either is called.
 */
#include "Commentary.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "NumText.h"

namespace koroda {

namespace {

// Marks the one widget whose accessible role is a notification. The role is
// fixed when Qt first asks for the widget's interface, which it keeps: the
// mark is set before the widget has a parent, so before anything asks.
const char* const kNotificationMark = "korodaNotification";

// Heard as a notification whose name is its line, so that a screen reader
// reads the line once whether it goes by the name or by the text within.
class NotificationInterface : public QAccessibleWidget {
  public:
    explicit NotificationInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        // Only the name is replaced, and by the text of the frame's label at the moment of asking,
        // so it follows each setText without being stored twice.
        if (t == QAccessible::Name) {
            if (auto* line = widget()->findChild<QLabel*>()) return line->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// Qt offers every object to an installed factory. Null for all but marked widgets leaves the
// others to Qt's own interfaces, and the widget type is tested before the cast that relies on it.
QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(kNotificationMark).toBool()) {
        return new NotificationInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}

QString Number(std::int64_t n) {
    // Blanks at either end are cut, because the number lands in the middle of a sentence.
    return QString::fromStdString(NumText(n)).trimmed();
}

// A text of the game's as a sentence: its own "！" ends one too.
QString Sentence(const QString& text) {
    // Trimmed first, so that a blank after the mark does not hide it and lead to a second one.
    const QString t = text.trimmed();
    return t.endsWith(QStringLiteral("！")) || t.endsWith(QStringLiteral("。"))
               ? t
               : t + QStringLiteral("。");
}

QString Face(int face) {
    // The empty entry at 0 lets a face index its own digit; a value outside 1 to 6 gives an empty
    // text instead of reading past the array.
    static const char* const kDigits[] = {"", "１", "２", "３", "４", "５", "６"};
    return face >= 1 && face <= 6 ? QString::fromUtf8(kDigits[face]) : QString();
}

}  // namespace

Commentary::Commentary(const Game& game, const Settings& settings, const Board& board,
                       QWidget* table, QObject* parent)
    : QObject(parent), m_game(game), m_settings(settings), m_board(board) {
    // A static local runs this once per process, however many objects are made, so the factory is
    // not installed again for each.
    static const bool installed = [] {
        QAccessible::installFactory(NotificationFactory);
        return true;
    }();
    (void)installed;

    for (std::size_t k = 0; k < m_notices.size(); ++k) {
        Notice& notice = m_notices[k];
        notice.frame = new QFrame;
        notice.frame->setProperty(kNotificationMark, true);
        notice.frame->setObjectName(QStringLiteral("commentary_%1").arg(k));
        // From here the table owns the frame, and the frame its label; m_notices only points at
        // them, so nothing may be shown once the table is gone.
        notice.frame->setParent(table);
        notice.frame->setFocusPolicy(Qt::NoFocus);
        // The frame lies over the table's corner pixel; a click there still reaches the table.
        notice.frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A pixel in the table's corner, drawn in no colour: nothing of it shows.
        notice.frame->setGeometry(0, 0, 1, 1);
        notice.line = new QLabel(notice.frame);
        notice.line->setGeometry(0, 0, 1, 1);
        QPalette clear = notice.line->palette();
        clear.setColor(QPalette::WindowText, Qt::transparent);
        notice.line->setPalette(clear);
        // Starts hidden, so that the first show() is a real change that Qt reports to the reader.
        notice.frame->hide();
    }
}

QString Commentary::Name(int seat) const {
    // Seats count from 1. Other numbers give an empty name, which lets callers pass the current
    // player before it has been checked.
    if (seat < 1 || seat > kSeats) return QString();
    return QString::fromStdString(m_settings.PlayerName[static_cast<std::size_t>(seat)]);
}

bool Commentary::IsComputer(int seat) const {
    return seat >= 1 && seat <= kSeats &&
           m_settings.PlayKind[static_cast<std::size_t>(seat)] != Manual;
}

void Commentary::Say(const QString& part, bool now) {
    m_pending << part;
    // The current player, not the seat the part is about, decides whether it is kept for
    // RepeatComputerTurn.
    if (IsComputer(m_game.State().CurrentPlayer) && m_game.State().CurrentPlayer != 0) {
        m_computerTurn << part;
    }
    if (now) {
        Flush();
        return;
    }
    if (!m_flushQueued) {
        m_flushQueued = true;
        // A zero timer fires when control is back in the event loop, so parts from one run of
        // calls are joined: a TurnStarted followed by AwaitingPerson is heard as one line. With
        // this object as context, the timer is dropped if the object is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // When a Flush has come in between and nothing was said since, the flag is down and
            // there is nothing left to do.
            if (m_flushQueued) Flush();
        });
    }
}

void Commentary::Flush() {
    m_flushQueued = false;
    if (m_pending.isEmpty()) return;
    // No separator is needed, as each part ends with its own sentence mark.
    const QString line = m_pending.join(QString());
    // Emptied before Show, which emits spoken: a slot that calls Say then starts a new line and
    // does not add to this one.
    m_pending.clear();
    Show(line);
}

void Commentary::Show(const QString& line) {
    // Shown again, it is heard again, also when the line is the same.
    Notice& notice = m_notices[m_nextNotice];
    // With four notices the order is 0, 1, 2, 3, 0: the fifth line is the first to overwrite an
    // earlier one.
    m_nextNotice = (m_nextNotice + 1) % m_notices.size();
    // Calling show() on a visible widget changes nothing and is not reported; hiding first makes
    // each line a new appearance. The text is set in between, so it is in place when the reader is
    // told.
    notice.frame->hide();
    notice.line->setText(line);
    notice.frame->show();
    // Added before the signal, so LastLine() already gives this line inside a slot.
    m_shown << line;
    emit spoken(line);
}

QString Commentary::FacesOnTable() const {
    QStringList faces;
    for (int slot = 0; slot < 6; ++slot) {
        // A recorded face of 0 means no die was thrown in that slot or it has been taken; the
        // board is asked as well, since a die may have left it before DiceTaken clears the record.
        if (m_thrownFaces[static_cast<std::size_t>(slot)] != 0 && !m_board.IsDieSlotEmpty(slot)) {
            faces << Face(m_thrownFaces[static_cast<std::size_t>(slot)]);
        }
    }
    return faces.join(QLatin1Char(' '));
}

QString Commentary::ScoringPositions() const {
    const GameState& s = m_game.State();
    QStringList positions;
    // Positions and the game's arrays count from 1, board slots from 0, hence p - 1. If dice 1 and
    // 3 of four score and both still lie there, the result is "1番 3番".
    for (int p = 1; p <= s.DiceToRoll && p <= 6; ++p) {
        if (s.DieScorable[static_cast<std::size_t>(p)] != kFalse && !m_board.IsDieSlotEmpty(p - 1))
            positions << QStringLiteral("%1番").arg(p);
    }
    return positions.join(QLatin1Char(' '));
}

// --- what happens at the table ---

void Commentary::RoundStarted() {
    m_playing = true;
    m_thrownFaces.fill(0);
    Say(QStringLiteral("第%1回戦です。").arg(Number(m_game.State().RoundNo)));
}

void Commentary::TurnStarted(int seat) {
    m_thrownFaces.fill(0);
    // Stays set until the first throw, so AwaitingPerson can tell the turn's opening prompt from a
    // later one.
    m_freshTurn = true;
    // Cleared before Say, so that a computer's turn is recorded from its opening words on.
    m_computerTurn.clear();
    Say(Name(seat) + QStringLiteral("の番です。"));
}

void Commentary::ThrowStarted(int) {
    m_freshTurn = false;
}

void Commentary::ThrowJudged(int seat, RollOutcome outcome) {
    const GameState& s = m_game.State();
    // Slots beyond DiceToRoll must read 0, or faces of an earlier, larger throw would pass for
    // dice of this one.
    m_thrownFaces.fill(0);
    QStringList faces;
    for (int p = 1; p <= s.DiceToRoll && p <= 6; ++p) {
        const int face = FaceOf(s.DieValue[static_cast<std::size_t>(p)]);
        m_thrownFaces[static_cast<std::size_t>(p - 1)] = face;
        faces << Face(face);
    }
    m_takenBefore = s.TakenCount;
    QString line = Name(seat) + QStringLiteral(": ") + faces.join(QLatin1Char(' ')) +
                   QStringLiteral("。") +
                   Sentence(QString::fromStdString(OutcomeText(outcome, s.RollValue)));
    // A person takes dice by their positions; a computer's take follows.
    const bool choosing = s.AllThrough != kTrue && outcome != RollOutcome::Poka &&
                          outcome != RollOutcome::OnePoka && !IsComputer(seat);
    // Left out when all dice went through or the throw is a poka of either kind, since no die is
    // then to be chosen.
    if (choosing) line += QStringLiteral("点になるサイコロ: ") + ScoringPositions() + "。";
    Say(line);
}

void Commentary::DiceTaken(int seat) {
    QStringList faces;
    for (int slot = 0; slot < 6; ++slot) {
        int& face = m_thrownFaces[static_cast<std::size_t>(slot)];
        // A die that was recorded but is gone from the board is one just taken. Its record is set
        // to 0, so the next take in the same throw names only the dice taken after this one.
        if (face != 0 && m_board.IsDieSlotEmpty(slot)) {
            faces << Face(face);
            face = 0;
        }
    }
    // A person's own take is told without a name; a computer's needs one to show who moved.
    const QString who = IsComputer(seat) ? Name(seat) + QStringLiteral(": ") : QString();
    Say(who + faces.join(QLatin1Char(' ')) + QStringLiteral("を取りました。取り点 ") +
        Number(m_game.State().TurnSubtotal) + QStringLiteral("点。"));
}

void Commentary::AwaitingPerson(int) {
    // Silent while a choice of dice is awaited: ThrowJudged has already named the scoring dice to
    // the person.
    if (m_game.AwaitingChoice()) return;
    if (m_freshTurn) {
        Say(QStringLiteral("サイコロを振って下さい。"));
    } else {
        Say(QStringLiteral("ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。取り点 ") +
            Number(m_game.State().TurnSubtotal) + QStringLiteral("点。"));
    }
}

void Commentary::TurnEnded(int seat, TurnEnd how, std::int32_t amount) {
    const GameState& s = m_game.State();
    // Read once for all the endings, so the game must have settled the seat's round score before
    // it reports the turn's end.
    const QString score = QStringLiteral("得点 ") +
                          Number(s.RoundScore[static_cast<std::size_t>(seat)]) +
                          QStringLiteral("点。");
    switch (how) {
        case TurnEnd::Banked:
            Say(Name(seat) + QStringLiteral(": やめて取る、") + Number(amount) +
                QStringLiteral("点。") + score);
            // Tested on the round score and not on the amount banked, as it is the sum that
            // reaches kGoingOut.
            if (s.RoundScore[static_cast<std::size_t>(seat)] >= kGoingOut)
                Say(Name(seat) + QStringLiteral("が上がりです。"));
            break;
        case TurnEnd::Poka:
            Say(Name(seat) + QStringLiteral("はポカで終わりです。"));
            break;
        case TurnEnd::OnePoka:
            Say(Name(seat) + QStringLiteral("はワンポカで終わりです。") + score);
            break;
        case TurnEnd::CheatPenalty:
            Say(Name(seat) + QStringLiteral("はいかさまで") + score);
            break;
    }
    // Copied after the switch, so that closing words recorded by Say are in the copy. A person's
    // turn leaves the last computer turn as it was, ready to be repeated.
    if (IsComputer(seat)) m_lastComputerTurn = m_computerTurn;
    m_computerTurn.clear();
    m_thrownFaces.fill(0);
}

void Commentary::RoundSettled() {
    const GameState& s = m_game.State();
    QString line = QStringLiteral("第%1回戦　終了。").arg(Number(s.RoundNo));
    // A leader outside the seats means no winner is named; the scores follow all the same.
    if (s.RoundLeader >= 1 && s.RoundLeader <= kSeats) {
        line += Name(s.RoundLeader) + QStringLiteral("が勝ちました。");
    }
    for (int seat = 1; seat <= m_settings.PlayerCount && seat <= kSeats; ++seat) {
        line += Name(seat) + QStringLiteral(" ") +
                Number(s.RoundPoints[static_cast<std::size_t>(seat)]) +
                QStringLiteral("点、総得点 ") +
                Number(s.GameTotal[static_cast<std::size_t>(seat)]) + QStringLiteral("点。");
    }
    // The continue prompt takes the focus next: the line goes out before it.
    Say(line, true);
}

void Commentary::PlayStopped() {
    m_playing = false;
    // Parts not yet shown are dropped. A timer may still be waiting, but its Flush finds the list
    // empty and shows nothing.
    m_pending.clear();
    m_computerTurn.clear();
    m_thrownFaces.fill(0);
}

// --- asked for by keys ---

void Commentary::SpeakState() {
    // Parts still waiting go out first; left queued, they would follow the answer and cut it off.
    Flush();
    const GameState& s = m_game.State();
    const int seat = s.CurrentPlayer;
    // Covers a table where no round has begun. Past this test the seat is a valid index, and
    // m_playing alone separates a game that has stopped from one going on.
    if (s.RoundNo == 0 || seat < 1 || seat > kSeats) {
        Show(QStringLiteral("ゲームは始まっていません。"));
        return;
    }
    if (!m_playing) {
        QString totals =
            QStringLiteral("ゲームは終わりました。第%1回戦まで。").arg(Number(s.RoundNo));
        for (int i = 1; i <= m_settings.PlayerCount && i <= kSeats; ++i) {
            totals += Name(i) + QStringLiteral(": 総得点 ") +
                      Number(s.GameTotal[static_cast<std::size_t>(i)]) + QStringLiteral("点。");
        }
        Show(totals);
        return;
    }
    QString line = QStringLiteral("第%1回戦。").arg(Number(s.RoundNo)) + Name(seat) +
                   QStringLiteral("の番です。");
    if (const QString faces = FacesOnTable(); !faces.isEmpty()) {
        line += QStringLiteral("サイコロ: ") + faces + QStringLiteral("。");
        // Scoring dice are told only while the game waits for a choice among them; at other times
        // the faces stand alone.
        if (m_game.AwaitingChoice() && s.AllThrough != kTrue) {
            const QString scoring = ScoringPositions();
            line += scoring.isEmpty() ? QStringLiteral("点になるサイコロはありません。")
                                      : QStringLiteral("点になるサイコロ: ") + scoring + "。";
        }
    }
    line += QStringLiteral("取り点 ") + Number(s.TurnSubtotal) + QStringLiteral("点。");
    for (int i = 1; i <= m_settings.PlayerCount && i <= kSeats; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        line += Name(i) + QStringLiteral(": 得点 ") + Number(s.RoundScore[at]) +
                QStringLiteral("点、総得点 ") + Number(s.GameTotal[at]) + QStringLiteral("点、") +
                (s.Opened(i) ? QStringLiteral("スタート済み。")
                             : QStringLiteral("まだスタートしていません。"));
    }
    Show(line);
}

void Commentary::RepeatComputerTurn() {
    Flush();
    // Uses the last turn that ended, so asking during a computer's turn repeats the one before it.
    // Show is called directly, which keeps the repeat out of the turn being recorded.
    Show(m_lastComputerTurn.isEmpty() ? QStringLiteral("コンピュータの番はまだありません。")
                                      : m_lastComputerTurn.join(QString()));
}

void Commentary::SpeakHint(const QWidget* table) {
    // A label that is missing or not visible counts as empty, so each part of the hint is spoken
    // only while it can be seen.
    auto shown = [table](const char* name) {
        const auto* label = table->findChild<QLabel*>(QLatin1String(name));
        return label && label->isVisible() ? label->text().trimmed() : QString();
    };
    QString line = shown("lblHINT");
    // Without a hint nothing is said, and waiting parts keep to their own time because Flush has
    // not been called.
    if (line.isEmpty()) return;
    line = Sentence(line);
    const QString unit = shown("lblHINTTANI");
    if (const QString on = shown("lblHINTFURU"); !on.isEmpty())
        line += QStringLiteral("振り続けると ") + on + QStringLiteral("。");
    if (const QString stop = shown("lblHINTYAME"); !stop.isEmpty())
        line += QStringLiteral("やめて取ると ") + stop + QStringLiteral("。");
    if (!unit.isEmpty()) line += QStringLiteral("数字は") + unit + QStringLiteral("。");
    Flush();
    Show(line);
}

void Commentary::RefusedTake(int slot) {
    const GameState& s = m_game.State();
    // The key's slot counts from 0; the spoken position and DieValue count from 1, so slot 2 is
    // called die 3.
    const int p = slot + 1;
    QString why;
    switch (m_game.WhyNotTake(slot)) {
        case TakeRefusal::None:
            return;
        case TakeRefusal::NotAsked:
            // No die is being asked for, so the reason is the one a throw key would get.
            // RefusedThrow shows its own line, hence the return: going on would show an empty one.
            RefusedThrow();
            return;
        case TakeRefusal::Taken:
            why = QStringLiteral("サイコロ%1は取ってあります。").arg(p);
            break;
        case TakeRefusal::NoDie:
            why = QStringLiteral("サイコロ%1はありません。").arg(p);
            break;
        case TakeRefusal::AllThrough:
            why = QStringLiteral("ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。");
            break;
        case TakeRefusal::NotScoring:
            why = QStringLiteral("サイコロ%1（%2の目）は点になりません。")
                      .arg(p)
                      .arg(Face(FaceOf(s.DieValue[static_cast<std::size_t>(p)])));
            break;
    }
    Flush();
    Show(why);
}

void Commentary::RefusedThrow() {
    const GameState& s = m_game.State();
    const int seat = s.CurrentPlayer;
    QString why;
    // Whether a person is awaited at all is tested first; only then does it matter if dice must be
    // taken or thrown.
    if (s.RoundNo == 0 || seat < 1 || seat > kSeats || !m_game.AwaitingPerson()) {
        // The seat may be out of range here; IsComputer answers false for that, and the general
        // refusal is used.
        why = IsComputer(seat) && s.RoundNo != 0 ? Name(seat) + QStringLiteral("の番です。")
                                                 : QStringLiteral("今はできません。");
    } else if (m_game.AwaitingChoice()) {
        why = QStringLiteral("先にサイコロを取って下さい。") +
              ScoringPositions().prepend(QStringLiteral("点になるサイコロ: ")) +
              QStringLiteral("。");
    } else {
        // Also reached through RefusedTake, when a die key is pressed while the game waits for a
        // throw.
        why = QStringLiteral("サイコロを振って下さい。");
    }
    Flush();
    Show(why);
}

}  // namespace koroda
