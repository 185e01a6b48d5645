#include "Verdict.h"

#include <algorithm>
#include <cmath>

#include "ProgramData.h"

namespace ramvex {

namespace {

// The results' units for the criteria's SI values: US results give
// deflections in inches, moments in inch-kips and forces in kips.
struct TToResults {
  double Length, Moment, Force;
};

TToResults ToResults(int units) {
  if (units == 1) return {1 / kMetresPerInch, 1 / kKNmPerInchKip, 1 / kKNPerKip};
  return {1, 1, 1};
}

void Compare(TCheck& c, double demand, double capacity) {
  c.Utilisation = capacity > 0 ? demand / capacity : 0;
  c.State = demand <= capacity ? TCheckState::Pass : TCheckState::Fail;
}

std::string Where(const TGoverning& g, const std::string& depthUnit) {
  return g.Problem + " at " + NumberText(g.Depth) + " " + depthUnit;
}

bool SectionChosen(const TDesignCriteria& criteria) {
  return !criteria.WallSection.Empty() || !criteria.RowSections.empty();
}

// One check of the section: its governing station's demand against the
// resistance there.
TCheck SectionCheck(const char* name, const TStructuralGoverning& g, const std::string& unit,
                    const std::string& depthUnit, const char* without) {
  TCheck c{name, "", "", 0, TCheckState::NotChecked, without};
  if (!g.Valid) return c;
  c.Demand = NumberText(g.Demand) + " " + unit;
  c.Capacity = NumberText(g.Capacity) + " " + unit;
  c.Utilisation = g.Utilisation;
  c.State = g.Utilisation <= 1 ? TCheckState::Pass : TCheckState::Fail;
  c.Note = g.Problem + " at " + NumberText(g.Depth) + " " + depthUnit + ", " + g.Section;
  return c;
}

}  // namespace

bool TVerdict::Pass() const {
  for (const TCheck& c : Checks) {
    if (c.State == TCheckState::Fail) return false;
  }
  return true;
}

const char* CheckStateText(TCheckState state) {
  switch (state) {
    case TCheckState::Pass: return "pass";
    case TCheckState::Fail: return "FAIL";
    case TCheckState::NotChecked: return "not checked";
  }
  return "";
}

TVerdict VerdictOf(const TDesignCriteria& criteria, const TResultsSummary& summary, const TEnvelope& envelope,
                   const TEmbedmentReport& embedment, double excavation, const TStructuralCheck* structural) {
  TVerdict v;
  const TSummaryUnits& u = summary.Labels;
  const TToResults to = ToResults(summary.Units);

  // The p-y analysis itself.
  {
    TCheck c{"p-y analysis closes", "", "", 0, TCheckState::Pass, ""};
    int closed = 0;
    for (const TProblemSummary& p : summary.Problems) {
      if (p.Outcome == TOutcome::Closed) {
        ++closed;
      } else if (c.Note.empty()) {
        c.Note = p.Name + ": " + OutcomeText(p.Outcome);
      }
    }
    c.Demand = std::to_string(summary.Problems.size()) + " problems";
    c.Capacity = std::to_string(closed) + " closed";
    if (!summary.AllClosed() || summary.Problems.empty()) {
      c.State = TCheckState::Fail;
      if (c.Note.empty()) c.Note = summary.ReportRead ? "the run ended early" : "no report";
    }
    v.Checks.push_back(c);
  }

  // Embedment by limit equilibrium: the factor achieved against the one
  // asked.
  {
    TCheck c{"Embedment, limit equilibrium", "factor " + NumberText(criteria.PassiveFactor), "", 0,
             TCheckState::NotChecked, ""};
    const TLEResult& r = embedment.Result;
    if (!r.Valid) {
      c.Note = r.Message.empty() ? "the method does not apply" : r.Message;
    } else if (!r.AchievedFactor) {
      c.State = TCheckState::Fail;
      c.Capacity = "below 1";
      c.Note = r.AchievedMessage;
    } else {
      c.Capacity = "factor " + NumberText(*r.AchievedFactor);
      c.Utilisation = criteria.PassiveFactor / *r.AchievedFactor;
      c.State = *r.AchievedFactor >= criteria.PassiveFactor ? TCheckState::Pass : TCheckState::Fail;
      c.Note = embedment.Of;
    }
    v.Checks.push_back(c);
  }

  // Serviceability: the largest deflection.
  {
    TCheck c{"Deflection", "", "", 0, TCheckState::NotChecked, "no limit set"};
    if (envelope.Deflection.Valid) c.Demand = NumberText(std::fabs(envelope.Deflection.Value)) + " " + u.Deflection;
    double limit = -1;
    if (criteria.DeflectionKind == TDeflectionLimit::Absolute) {
      limit = criteria.Deflection * to.Length;
    } else if (criteria.DeflectionKind == TDeflectionLimit::ExcavationRatio && criteria.Deflection > 0) {
      // H in feet for US results; deflections in inches.
      limit = excavation * (summary.Units == 1 ? 12 : 1) / criteria.Deflection;
    }
    if (limit >= 0 && envelope.Deflection.Valid) {
      c.Capacity = NumberText(limit) + " " + u.Deflection;
      Compare(c, std::fabs(envelope.Deflection.Value), limit);
      c.Note = Where(envelope.Deflection, u.Depth);
    }
    v.Checks.push_back(c);
  }

  // The section's steel, when one is chosen and can be checked.
  if (SectionChosen(criteria) && structural && structural->Missing.empty()) {
    const bool results = !structural->Problems.empty();
    const char* noMoment = results ? "the section gives no moment resistance" : "no results";
    v.Checks.push_back(SectionCheck("Bending, section", structural->Bending, u.Moment, u.Depth, noMoment));
    v.Checks.push_back(SectionCheck("Shear, section", structural->Shear, u.Shear, u.Depth,
                                    results ? "the section gives no shear area" : "no results"));
    v.Checks.push_back(
        SectionCheck("Bending with shear and axial force", structural->Interaction, u.Moment, u.Depth, noMoment));
  } else {
    if (SectionChosen(criteria)) {
      v.Checks.push_back({"Section", "", "", 0, TCheckState::NotChecked,
                          structural ? structural->Missing : "the section is not checked here"});
    }
    // Bending of the wall against the moment capacity given.
    TCheck c{"Bending moment", "", "", 0, TCheckState::NotChecked, "no moment capacity set"};
    if (envelope.Moment.Valid) c.Demand = NumberText(std::fabs(envelope.Moment.Value)) + " " + u.Moment;
    if (criteria.MomentCapacity > 0 && envelope.Moment.Valid) {
      const double capacity = criteria.MomentCapacity * to.Moment;
      c.Capacity = NumberText(capacity) + " " + u.Moment;
      Compare(c, std::fabs(envelope.Moment.Value), capacity);
      c.Note = Where(envelope.Moment, u.Depth);
    }
    v.Checks.push_back(c);
  }

  // Tiebacks: the largest force per tieback over every problem.
  {
    TCheck c{"Tieback force", "", "", 0, TCheckState::NotChecked, "no tieback capacity set"};
    double largest = -1;
    std::string where;
    for (const TProblemSummary& p : summary.Problems) {
      for (const TTiebackForce& t : p.Tiebacks) {
        if (std::fabs(t.Force) > largest) {
          largest = std::fabs(t.Force);
          where = p.Name + ", tieback " + std::to_string(t.Number) + " at " + NumberText(t.Depth) + " " + u.Depth;
        }
      }
    }
    if (largest < 0) {
      c.Note = "no tiebacks";
    } else {
      c.Demand = NumberText(largest) + " " + u.TiebackForce;
      if (criteria.TiebackCapacity > 0) {
        const double capacity = criteria.TiebackCapacity * to.Force;
        c.Capacity = NumberText(capacity) + " " + u.TiebackForce;
        Compare(c, largest, capacity);
        c.Note = where;
      }
    }
    v.Checks.push_back(c);
  }
  return v;
}

TVerdict ProjectVerdict(TProgramData& project, const TResultsSummary& summary, const TPlotFile& plot,
                        const TDesignCriteria& criteria, TEmbedmentReport* embedmentOut,
                        const TSectionLibrary& library) {
  TLEOptions le;
  le.Factor = criteria.PassiveFactor;
  const TEmbedmentReport embedment = EmbedmentReportOf(project, plot, summary, le);
  // The deepest excavation of the job, in the results' depth unit (the
  // data file holds inches in a US project).
  double excavation = 0;
  for (const TPYProblem& p : PYProblemsOf(project)) excavation = std::max(excavation, p.Excavation);
  if (project.UnitSystem != kSIUnits) excavation /= 12;
  if (embedmentOut) *embedmentOut = embedment;
  const TEnvelope envelope = EnvelopeOf(summary);
  const TStructuralCheck structural =
      StructuralCheckOf(WallDesignOf(project, criteria, library), summary, envelope);
  return VerdictOf(criteria, summary, envelope, embedment, excavation, &structural);
}

TTextTable VerdictTable(const TVerdict& v) {
  TTextTable t;
  t.Heading = {"Check", "Demand", "Capacity", "Utilisation", "Verdict", "Where"};
  t.Units = {"", "", "", "", "", ""};
  for (const TCheck& c : v.Checks) {
    t.Rows.push_back({c.Name, c.Demand, c.Capacity, c.Utilisation > 0 ? NumberText(c.Utilisation, 3) : "",
                      CheckStateText(c.State), c.Note});
  }
  return t;
}

}  // namespace ramvex
