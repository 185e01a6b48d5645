// The envelope of a job: at every node of the wall, the largest and the
// smallest deflection, moment and shear over all the problems that have
// results (the stages of a staged job, the short- and long-term problems),
// and for each quantity the governing value with its problem and depth.
// The checks of a wall are made on it: a stage that is not the last may
// govern.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ResultsSummary.h"

namespace ramvex {

struct TEnvelopeNode {
  double Depth = 0;
  double MinDeflection = 0, MaxDeflection = 0;
  double MinMoment = 0, MaxMoment = 0;
  double MinShear = 0, MaxShear = 0;
  // The problem that gives each of the six values, as an index into
  // TEnvelope::Problems (the first of equal values).
  int MinDeflectionOf = 0, MaxDeflectionOf = 0;
  int MinMomentOf = 0, MaxMomentOf = 0;
  int MinShearOf = 0, MaxShearOf = 0;
};

// The value of largest magnitude of a quantity, where and in which problem.
struct TGoverning {
  bool Valid = false;
  double Value = 0;
  double Depth = 0;
  std::string Problem;
};

struct TEnvelope {
  // The problems the envelope is taken over, by name.
  std::vector<std::string> Problems;
  // Problems left out: without results, or with nodes at other depths.
  std::vector<std::string> LeftOut;
  std::vector<TEnvelopeNode> Nodes;
  TGoverning Deflection, Moment, Shear;
};

// Problems are matched node by node; a problem whose node depths are not
// those of the first problem with results is left out and named.
TEnvelope EnvelopeOf(const TResultsSummary& summary);

// The same rule over named node lists (an empty list is a problem without
// results): the graphs take the envelope of the plot file's blocks so.
struct TEnvelopeProblem {
  std::string Name;
  const std::vector<TNodeResult>* Nodes = nullptr;
};
TEnvelope EnvelopeOf(const std::vector<TEnvelopeProblem>& problems);

// One of the six curves of the envelope: the least or the largest of a
// quantity at every node.
enum class TEnvelopeQuantity { Deflection, Moment, Shear };
double EnvelopeValue(const TEnvelopeNode& node, TEnvelopeQuantity quantity, bool largest);
int EnvelopeProblem(const TEnvelopeNode& node, TEnvelopeQuantity quantity, bool largest);

// Per quantity: the governing value, its problem and depth.
TTextTable EnvelopeTable(const TEnvelope& envelope, const TSummaryUnits& units);

// One row per node: depth and the least and largest of each quantity.
void WriteEnvelopeCsv(std::ostream& out, const TEnvelope& envelope, const TSummaryUnits& units);

}  // namespace ramvex
