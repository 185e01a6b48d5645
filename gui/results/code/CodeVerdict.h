// The design values of one design situation and its checks, and one
// verdict over every situation analysed.  A situation's run gives the
// effects of the (possibly factored) actions; a situation that factors the
// effects multiplies the moments, shears and anchor forces by gamma_G.  The
// resistances are divided by the situation's factors: the earth
// resistance in the limit equilibrium of the design soil, the wall's
// moment capacity by gamma_M0, an anchor's capacity by gamma_a.  The
// deflection is a serviceability check, made in the characteristic and
// serviceability situations only.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Anchors.h"
#include "DesignCheck.h"
#include "DesignCriteria.h"
#include "FactoredProject.h"
#include "LimitEquilibrium.h"
#include "PartialFactors.h"
#include "Verdict.h"

namespace ramvex {

struct TSituationRun {
  TSituation Situation;
  TFactoring Factoring;
  TCaseResult Run;  // as the engine gave it, in the summary's units
  // The limit equilibrium of the design soil with the passive resistance
  // divided by gamma_R;e.
  TLEResult Embedment;
  // The tieback rows of each problem (AnchorDataOf), for a capacity from
  // the tendon.
  std::vector<std::vector<TAnchorData>> Anchors;
};

// The factor the limit equilibrium of the situation's soil must reach on
// the passive resistance: gamma_R;e, times gamma_G when the factors act on
// the effects (E_d = gamma_G E_k <= R_k / gamma_R;e).
double RequiredEarthFactor(const TSituation& s);

struct TDesignValues {
  TExtreme Moment, Shear;
  std::vector<TCaseTieback> Tiebacks;
  double TopDeflection = 0;
};
TDesignValues DesignValuesOf(const TSituationRun& run);

// excavation: the deepest excavation in the results' depth unit.
TVerdict SituationVerdict(const TSituationRun& run, const TDesignCriteria& criteria, int units, double excavation);

// Per situation: its key, how the run ended, the design moment, shear,
// largest anchor force, the embedment factor achieved against gamma_R;e,
// the top deflection and its verdict.
TTextTable SituationTable(const std::vector<TSituationRun>& runs, const TDesignCriteria& criteria, int units,
                          double excavation);

// Per check, the situation that governs it (the largest utilisation) and
// whether every situation passed; the last line the verdict over all.
std::string GoverningText(const std::vector<TSituationRun>& runs, const TDesignCriteria& criteria, int units,
                          double excavation, bool& pass);

// The table of the situations as CSV: the first line names the unit
// system, the second the columns with their units; and back.  A file that
// does not fit raises std::runtime_error naming the line.
void WriteSituationCsv(std::ostream& out, const TTextTable& table, int units);
TTextTable ReadSituationCsv(std::istream& in, int& units);

}  // namespace ramvex
