// The Design Criteria window (Options menu): the factor of safety asked of
// the embedment, the deflection limit and the capacities of the wall and of
// a tieback (entered, or from its tendon's area, strength and a factor),
// shown in the project's units.  The values live in the design criteria
// file beside the data file, saved with the project.
#pragma once

#include "DesignCriteria.h"

class QWidget;

namespace ramvex {

// Shows the window over parent; true with the new criteria in `criteria`
// when the user pressed OK.
bool EditDesignCriteria(QWidget* parent, TDesignCriteria& criteria, int unitSystem);

}  // namespace ramvex
