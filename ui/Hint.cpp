#include "Hint.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "AdviceText.h"
#include "Controls.h"
#include "ExpertPolicy.h"
#include "Fonts.h"
#include "ScreenReaderShow.h"
#include "Twips.h"

namespace koroda {

namespace {
// Where the hint goes, in twips as the table is laid out: the marks in the
// strip between the thrown dice and the throw's message, the line between
// that message and the subtotal, the worths to the left of the two buttons
// under a line that says what they count (期待値, points of the turn, or
// 勝ち点, the round's expected settlement), and under the stop button why
// stopping banks nothing yet. The strips between texts of the table are
// placed again below those texts as the font draws them (Show).
constexpr int kMarkTop = 3030;
constexpr int kMarkHeight = 195;
constexpr QRect kLine{600, 3645, 4860, 375};
constexpr QRect kUnit{60, 4485, 3000, 300};
constexpr QRect kThrowWorth{60, 4800, 1080, 495};
constexpr QRect kStopWorth{60, 5520, 1080, 495};
constexpr QRect kWhyNot{60, 6045, 3000, 390};

const QColor kHintBackground(200, 230, 255);
const QColor kMarkColour(200, 0, 0);

// A mark under a die to take: a triangle pointing up at it.
class DieMark : public QWidget {
  public:
    explicit DieMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the width, but no more than 1.4 times the height, so a flat mark keeps its shape.
        // At 495 by 195 twips the limits are 247.5 and 273, so half the width decides.
        const qreal w = std::min<qreal>(width() * 0.5, height() * 1.4);
        const qreal left = (width() - w) / 2;
        QPainterPath triangle;
        triangle.moveTo(left, height() - 1);
        triangle.lineTo(left + w, height() - 1);
        triangle.lineTo(width() / 2.0, 1);
        triangle.closeSubpath();
        painter.fillPath(triangle, kMarkColour);
    }
};

controls::Label* HintLabel(QWidget* table, const char* name, const QRect& twips, const char* spoken,
                           Qt::Alignment alignment, double points = 10.5) {
    // Hidden from the start, so that its font is loaded when a hint first
    // shows, not before the table's first picture.
    auto* label = new controls::Label(table);
    label->hide();
    label->setObjectName(QLatin1String(name));
    label->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setFont(UiFont(kPGothic, points));
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kHintBackground);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAccessibleName(QString::fromUtf8(spoken));
    return label;
}

// The text goes into the accessible name as well, since the name set at creation holds the heading
// alone.
void Say(controls::Label* label, const QString& heading, const QString& text) {
    label->SetText(text);
    label->setAccessibleName(heading + QStringLiteral(": ") + text.trimmed());
}
}  // namespace

Hint::Hint(const Game& game, const Settings& settings, const Board& board,
           RoundExpertPolicy& meijin, QWidget* table, QObject* parent)
    : QObject(parent),
      m_game(game),
      m_settings(settings),
      m_board(board),
      m_meijin(meijin),
      m_table(table) {
    m_lblHINT = HintLabel(table, "lblHINT", kLine, "ヒント", Qt::AlignLeft | Qt::AlignVCenter);
    m_lblHINTTANI =
        HintLabel(table, "lblHINTTANI", kUnit, "ヒントの数字", Qt::AlignLeft | Qt::AlignBottom, 9);
    m_lblHINTRIYUU = HintLabel(table, "lblHINTRIYUU", kWhyNot, "ヒント：やめて取れない理由",
                               Qt::AlignLeft | Qt::AlignTop, 9);
    m_lblHINTFURU = HintLabel(table, "lblHINTFURU", kThrowWorth, "ヒント：振り続けると",
                              Qt::AlignRight | Qt::AlignVCenter);
    m_lblHINTYAME = HintLabel(table, "lblHINTYAME", kStopWorth, "ヒント：やめて取ると",
                              Qt::AlignRight | Qt::AlignVCenter);
    for (int k = 0; k < 6; ++k) {
        auto* mark = new DieMark(table);
        mark->setObjectName(controls::Indexed("picHINT", k));
        mark->setGeometry(TwipsRect(960 + 600 * k, kMarkTop, 495, kMarkHeight));
        mark->setAccessibleName(QStringLiteral("ヒント：サイコロ%1を取る").arg(k + 1));
        mark->hide();
        m_marks[static_cast<std::size_t>(k)] = mark;
    }
}

bool Hint::MayAsk() const {
    return m_game.AwaitingChoice() && TableOf(m_game.State()).has_value();
}

// Bit p - 1 stands for position p. With four dice thrown and the second taken, bits 0, 2 and 3 are
// set, giving 13.
std::uint8_t Hint::DiceOnTable() const {
    std::uint8_t onTable = 0;
    for (int p = 1; p <= m_game.State().DiceToRoll && p <= 6; ++p) {
        if (!m_board.IsDieSlotEmpty(p - 1))
            onTable = static_cast<std::uint8_t>(onTable | 1u << (p - 1));
    }
    return onTable;
}

void Hint::Show() {
    Clear();
    if (!MayAsk()) return;
    const GameState& s = m_game.State();
    const std::optional<ThrowOnTable> table = TableOf(s);
    const RoundAdvice advice = m_meijin.Consider(s, m_settings);
    if (!table || advice.choices.empty()) return;

    const bool forRound = advice.basis != RoundBasis::TurnOnly;
    auto worth = [forRound](const RoundChoice& c) { return forRound ? c.roundWorth : c.turnWorth; };
    const RoundChoice& best = advice.choices[advice.best];
    // The worth of throwing on is that of the best way to throw on, the
    // worth of stopping that of banking, where the opening rule allows it.
    const RoundChoice* on = best.stop ? nullptr : &best;
    const RoundChoice* stop = nullptr;
    for (const RoundChoice& c : advice.choices) {
        if (c.stop) {
            stop = &c;
        } else if (!on || worth(c) > worth(*on)) {
            on = &c;
        }
    }

    const QString heading = forRound ? QStringLiteral("ヒント（回戦）") : QStringLiteral("ヒント");
    // In whole points, as the table shows every score: the values carry no
    // second decimal a player could act on.
    Say(m_lblHINT, heading,
        heading + QStringLiteral("：") + MoveText(*table, best.stop, best.take));
    Say(m_lblHINTFURU, QStringLiteral("ヒント：振り続けると"),
        on ? WholePointsText(worth(*on)) : QString());
    Say(m_lblHINTYAME, QStringLiteral("ヒント：やめて取ると"),
        stop ? WholePointsText(worth(*stop)) : QStringLiteral("500点未満"));
    Say(m_lblHINTTANI, QStringLiteral("ヒントの数字"),
        forRound ? QStringLiteral("勝ち点：この回戦の精算の見込み")
                 : QStringLiteral("期待値：この手番で得る点の見込み"));
    Say(m_lblHINTRIYUU, QStringLiteral("ヒント：やめて取れない理由"),
        QStringLiteral("最初に取るには500点以上が必要"));
    PlaceBelowTheTexts();
    controls::SetVisibleForScreenReaders(m_lblHINT, true);
    controls::SetVisibleForScreenReaders(m_lblHINTTANI, true);
    controls::SetVisibleForScreenReaders(m_lblHINTFURU, on != nullptr);
    controls::SetVisibleForScreenReaders(m_lblHINTYAME, true);
    controls::SetVisibleForScreenReaders(m_lblHINTRIYUU, stop == nullptr);
    if (!best.stop) {
        const DiceTake take = TakeOf(s.DieValue, s.DiceToRoll, best.take, DiceOnTable());
        std::uint8_t positions = 0;
        for (int i = 0; i < take.count; ++i)
            positions |= take.steps[static_cast<std::size_t>(i)].positions;
        for (int k = 0; k < 6; ++k)
            m_marks[static_cast<std::size_t>(k)]->setVisible(positions >> k & 1);
    }
    m_showing = true;
}

// Fonts differ in how low they draw a line, and the table's labels grow
// downwards to hold their characters (Noto CJK reaches lower than the IPA
// fonts): a strip between two texts of the table starts below the one
// above it as it is drawn, and ends above the one below, so that it covers
// no text with any font.
void Hint::PlaceBelowTheTexts() {
    const auto bottomOf = [this](const char* name) {
        const QWidget* w = m_table->findChild<QWidget*>(QLatin1String(name));
        return w ? w->geometry().bottom() + 1 : 0;
    };
    const auto topOf = [this](const char* name, int otherwise) {
        const QWidget* w = m_table->findChild<QWidget*>(QLatin1String(name));
        return w ? w->geometry().top() : otherwise;
    };
    const auto place = [](controls::Label* part, const QRect& twips, int top, int bottom) {
        const QRect r = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
        top = std::max(r.top(), top);
        bottom = std::min(r.bottom() + 1, bottom);
        part->setGeometry(r.x(), top, r.width(), std::max(1, bottom - top));
    };
    place(m_lblHINT, kLine, bottomOf("lblMESSAGE3"), topOf("Label1", Px(4080)));
    place(m_lblHINTTANI, kUnit, std::max(bottomOf("Label1"), bottomOf("lblSYOUKEI")),
          topOf("cmdSAIFURU", Px(4800)));
    place(m_lblHINTRIYUU, kWhyNot, bottomOf("cmdYAMETORI") + 1, m_table->height());
}

void Hint::Clear() {
    m_showing = false;
    for (controls::Label* part :
         {m_lblHINT, m_lblHINTTANI, m_lblHINTFURU, m_lblHINTYAME, m_lblHINTRIYUU}) {
        part->hide();
    }
    for (QWidget* mark : m_marks) mark->hide();
}

// The new answer is stored before the signal goes out, so a slot that leads back here does not
// emit it twice.
void Hint::Moved() {
    if (m_showing) Clear();
    const bool mayAsk = MayAsk();
    if (mayAsk != m_mayAsk) {
        m_mayAsk = mayAsk;
        emit mayAskChanged(mayAsk);
    }
}

}  // namespace koroda
