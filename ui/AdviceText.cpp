/*
 * Turns expected points, chances and moves into the Japanese wording shown to the player. Numbers
 * are rounded before any text is made, so sign, whole part and decimals come from the same value.
 * MoveText builds on TakeText and adds what happens to the dice that remain.
 */
#include "AdviceText.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "NumText.h"
#include "RollJudging.h"

namespace koroda {

QString PointsText(double points) {
    const long long cents = std::llround(points * 100);
    // Division cuts toward zero: 12.5 gives 1250 cents, so 12 and "50"; -0.25 gives -25, so whole
    // is 0 and the sign must come from cents.
    const long long whole = cents / 100;
    // NumText of a whole part of 0 has no sign; -0.25 still needs one.
    const QString head =
        cents < 0 && whole == 0 ? QStringLiteral("-0") : QString::fromStdString(NumText(whole));
    return head + QStringLiteral(".%1点").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

QString WholePointsText(double points) {
    return QString::fromStdString(NumText(std::llround(points))) + QStringLiteral("点");
}

QString ChanceText(double chance) {
    const double percent = 100 * chance;
    // Below 0.005 % two decimals would round to 0.00 %: a chance that is
    // there, however small, is not shown as none.
    if (percent < 0.005) return QStringLiteral("0.01%未満");
    return QString::number(percent, 'f', 2) + QStringLiteral("%");
}

QString TakeText(const ScoringUnits& units, const UnitsTaken& take) {
    QStringList parts;
    if (take.set) {
        parts << QStringLiteral("%1を%2個").arg(FaceOf(units.setValue)).arg(units.setCount);
    }
    if (take.ones > 0) parts << QStringLiteral("1を%1個").arg(take.ones);
    if (take.fives > 0) parts << QStringLiteral("5を%1個").arg(take.fives);
    return parts.join(QStringLiteral("、"));
}

QString MoveText(const ThrowOnTable& table, bool stop, const UnitsTaken& take) {
    if (stop) return QStringLiteral("やめて取る");
    // A set uses up setCount dice, a single 1 or 5 one each: with six dice, a set of three and one
    // 5 leave two.
    const int left =
        table.diceOnTable - (take.set ? table.left.setCount : 0) - take.ones - take.fives;
    const QString taking = take.Empty() ? QStringLiteral("このまま")
                                        : TakeText(table.left, take) + QStringLiteral("取って、");
    return taking + QStringLiteral("残り%1個を振る").arg(left);
}

}  // namespace koroda
