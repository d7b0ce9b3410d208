#pragma once
// The names and descriptions a screen reader reads for the game window's pictures and
// status labels, which show no text of their own or a bare number ("02"), in the game's
// language.
#include <QString>

#include "PlayerKind.h"
#include "Side.h"

class QWidget;

// Descriptions of the status labels and names of the logos (again after a change of
// language).
void DescribeWindowControls(QWidget* window);
// The name of a side's player-kind icon: the kind of player.
QString PlayerKindAccessibleName(TPlayerKind kind);
// The name of the turn marker: which side is to move.
QString TurnMarkAccessibleName(TSide side);
