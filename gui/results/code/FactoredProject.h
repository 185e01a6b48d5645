// A project rewritten for a design situation: what the situation factors
// before the analysis (the soil's strength, the earth pressure and the
// loads) is factored in the project's tables, so that the engine generates
// the earth pressure and the p-y curves from the factored soil.  What it
// factors after the analysis (the effects of the actions) is factored on
// the results by the caller (EffectFactor).  The project must be a copy:
// a staged project's stage files are rewritten.
#pragma once

#include <string>
#include <vector>

#include "PartialFactors.h"

namespace ramvex {

class TProgramData;

// One value the factoring changed, as the printout lists it: "Stage 2,
// Soil Layers, layer 1, top: friction angle 30 -> 24.79".
struct TFactoredValue {
  std::string Where;
  std::string What;
  double Characteristic = 0;
  double Design = 0;
};

struct TFactoring {
  std::vector<TFactoredValue> Values;
  // What the factoring leaves as it stands, and why: an optional
  // earth-pressure coefficient typed in, p-y curves typed in.
  std::vector<std::string> Notes;
};

// The design friction angle, degrees: atan(tan(phi) / gamma).
double DesignFrictionAngle(double degrees, double gamma);

// The factor on the variable loads the analysis takes: gamma_Q when the
// actions are factored before the analysis, gamma_Q / gamma_G when on the
// effects (the effects are multiplied by gamma_G afterwards).
double VariableInputFactor(const TSituation& s);
// The factor on the permanent loads the analysis takes (the earth
// pressure's modification factor is multiplied by it): gamma_G or 1.
double PermanentInputFactor(const TSituation& s);
// The factor on the moments, shears and anchor forces of the analysis:
// gamma_G when on the effects, otherwise 1.
double EffectFactor(const TSituation& s);

// Factors every problem of the project (each stage of a staged project;
// the short- and long-term soil of a long-term analysis) for the
// situation and returns what changed.  The characteristic situation
// changes nothing.
TFactoring FactorProject(TProgramData& project, const TSituation& s);

}  // namespace ramvex
