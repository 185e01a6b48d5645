// The design criteria as a part of the project's state in the undo history
// (TProjectPart): taken as their file's text, put back from it, a change
// named by its first line ("Design criteria: tendon strength").
#pragma once

#include "DesignCriteria.h"
#include "ProjectHistory.h"

namespace ramvex {

// The part for the criteria held in `criteria`, which must outlive it.
// The text is made again only when the criteria changed, so that a step of
// an ordinary edit costs a comparison of a few numbers.
TProjectPart DesignCriteriaPart(TDesignCriteria& criteria);

}  // namespace ramvex
