#pragma once
// How the strategy board and the hint write what they advise: numbers of
// points and chances, and a move on a throw as a player would say it.

#include <QString>

#include "TurnValues.h"

namespace koroda {

// A number of points with two decimals, its whole part through NumText.
QString PointsText(double points);
// A number of points in whole points, as the table shows every score.
QString WholePointsText(double points);
// A chance as a percentage with two decimals; one too small to show as
// 0.01% is shown as below it, never as 0.00%.
QString ChanceText(double chance);

// "1を2個、5を1個": the units taken.
QString TakeText(const ScoringUnits& units, const UnitsTaken& take);
// A move on the throw on the table: "やめて取る", or the units taken and the
// dice thrown on ("1を1個取って、残り5個を振る", "このまま残り3個を振る").
QString MoveText(const ThrowOnTable& table, bool stop, const UnitsTaken& take);

}  // namespace koroda
