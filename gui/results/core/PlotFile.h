// The plot data file (".rv5p") as the engine wrote it, block by block.
//
// The file is a sequence of blocks, one per analysed set (a single
// analysis, short- and long-term, or each construction stage):
//   nEP, nEP x (depth, total, soils, surcharge), units,
//   nPY, nPY x (label, n, n x (y, p)),
//   nSets, nNodes, units, nNodes x (depth, deflection, moment, shear, reaction)
// The values are taken as one stream of tokens; the line layout does not
// matter.  This is the only reader of the file: the result graphs, the
// summary, the CSV files and the calculation report are views of what it
// returns.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ramvex {

// One earth-pressure point as written (US blocks in inches and pounds per
// inch, SI blocks in metres and kN per metre).
struct TPlotPressure {
  long double Depth = 0;
  long double Total = 0;
  long double Soils = 0;
  long double Surcharge = 0;
};

struct TPYPoint {
  long double Y = 0;
  long double P = 0;
};

// One p-y curve of a block: its label (the depth of a generated curve, the
// node of a user curve), the number of points the file announces and the
// (y, p) pairs read.  After a fault the last curve holds what was read of
// it: the count is -1 when the read stopped right after the label, and the y
// of a pair whose p is missing is kept apart.
struct TPYCurve {
  long double Label = 0;
  int PointCount = -1;
  std::vector<TPYPoint> Points;
  std::optional<long double> CutY;
};

// One wall node as written (US: inches, pound-inches, pounds).
struct TPlotNode {
  long double Depth = 0;
  long double Deflection = 0;
  long double Moment = 0;
  long double Shear = 0;
  long double Reaction = 0;
};

// The parts of a block in the order of the file.  A block records the last
// part it holds whole; an earth-pressure point or a node is kept only when
// all its values were read.
enum class TPlotPart { Nothing, PressureCount, Pressure, Units, PYCount, PYCurves, Sets, NodeCount, NodeUnits, Nodes };

struct TPlotBlock {
  int PressureCount = 0;  // as announced; a negative count reads as 0
  std::vector<TPlotPressure> Pressure;
  int Units = 0;  // 1 US customary, 2 SI
  int PYCount = 0;
  std::vector<TPYCurve> PYCurves;
  int Sets = 0;  // result sets in the file, as written
  int NodeCount = 0;
  int NodeUnits = 0;  // the unit code again
  std::vector<TPlotNode> Nodes;
  TPlotPart Read = TPlotPart::Nothing;

  bool Has(TPlotPart part) const { return Read >= part; }
  bool Complete() const { return Read == TPlotPart::Nodes; }
};

struct TPlotFile {
  // The blocks begun, in the order of the file; after a fault the last one
  // holds what was read of it.
  std::vector<TPlotBlock> Blocks;
  // Blocks to read: the first block's set count, at least 1; 0 until the
  // first block has given it.  Tokens after the last of them are ignored.
  int BlockCount = 0;
  // Every announced block was read.
  bool Complete = false;
  // Why the read stopped (the token reader's message), empty when complete.
  std::string Error;

  // Unit code of the last block that gives one; 0 when none does.
  int Units() const;
};

// Reads plot data from text.  A value that is not a number, a count that
// the rest of the text cannot hold or an early end stops the read; what was
// read before the fault is kept.
TPlotFile ParsePlotFile(const std::string& text);
// As ParsePlotFile, from a file; a file that cannot be read gives no blocks
// and the reason.
TPlotFile LoadPlotFile(const std::filesystem::path& path);

// Results of one wall node as the graphs and the summary show them (depth
// in feet or metres, moment in in-kips or m-kN, shear in kips or kN for US
// blocks; deflection and reaction as written).
using TNodeValues = TPlotNode;
TNodeValues NodeValues(const TPlotNode& node, int units);
// Depth of a point of a block as the graphs show it (feet in US blocks).
long double GraphDepth(long double depth, int units);

// One earth-pressure point: depth and total lateral earth pressure.
struct TPressureValues {
  long double Depth = 0;
  long double Pressure = 0;
};

// The values of a plot file block by block, as converted for the graphs.
// Kept apart from the graphs because the graphs pad shorter curves to a
// common length, while these keep each block's true counts.
struct TPlotValues {
  // Per block whose unit code was read.
  std::vector<std::vector<TPressureValues>> EarthPressure;
  // Per block read whole.
  std::vector<std::vector<TNodeValues>> Nodes;
  // Earth-pressure points of the first block.
  int FirstBlockPressureCount = 0;
  // Unit code of the last block read (1 US, 2 SI).
  int Units = 0;
  void Clear() { *this = TPlotValues{}; }
};
TPlotValues PlotValues(const TPlotFile& plot);

// The p-y curves of every block read whole, each curve unpadded.
std::vector<std::vector<TPYCurve>> PYCurves(const TPlotFile& plot);

}  // namespace ramvex
