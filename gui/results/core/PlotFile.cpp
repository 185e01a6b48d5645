#include "PlotFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "WordRead.h"

namespace ramvex {

namespace {

// The token reader's own text for a file that ends too early.
const char kIncomplete[] = "This file either invalid or incomplete.";

// Upper bound of the tokens of a text: runs of non-blank characters (the
// token reader splits on fewer characters, so it never finds more).  Blank
// is what isspace says in the current locale, asked once per character
// value rather than once per character.
long long CountTokens(const std::string& text) {
  bool blank[256];
  for (int c = 0; c < 256; ++c) blank[c] = std::isspace(c) != 0;
  long long n = 0;
  bool inToken = false;
  for (char c : text) {
    const bool b = blank[static_cast<unsigned char>(c)];
    n += !b && !inToken;
    inToken = !b;
  }
  return n;
}

// The token stream with a count of the tokens left, so that a count read
// from a damaged file (2147483647 curves) is refused before anything is
// allocated for it: a count whose records the rest of the file cannot hold
// can only end in the "incomplete" error anyway.
class TPlotTokens {
 public:
  explicit TPlotTokens(const std::string& text)
      : reader_(TWordReader::FromText(text)), total_(CountTokens(text)), left_(total_) {}

  long double Real() {
    Take();
    return reader_.ReadReal();
  }
  int Integer() {
    Take();
    return reader_.ReadInteger();
  }
  // A count of records of `size` tokens each; negative counts read as 0.
  int Count(int n, int size) {
    n = std::max(n, 0);
    Require(static_cast<long long>(n) * size);
    return n;
  }
  void Require(long long tokens) const {
    if (tokens > left_) throw EInOutError(kIncomplete);
  }
  // The graphs pad the curves of a graph to the longest one, so a graph
  // holds curves x points values whatever the file holds.  A real file has
  // at least as many tokens as its longest curve has points for every curve
  // of a graph; a damaged count that would ask for far more is refused.
  void RequireGrid(long long curves, long long points) const {
    if (curves > 0 && points > 0 && curves * points > 4 * total_ + 4096) throw EInOutError(kIncomplete);
  }

 private:
  void Take() {
    if (left_ > 0) --left_;
  }
  TWordReader reader_;
  long long total_;
  long long left_;
};

class TPlotParser {
 public:
  TPlotParser(TPlotFile& file, TPlotTokens& tokens) : f_(file), t_(tokens) {}

  void Read() {
    ReadBlock(1);
    for (int k = 2; k <= f_.BlockCount; ++k) ReadBlock(k);
  }

 private:
  void ReadBlock(int k) {
    TPlotBlock& b = f_.Blocks.emplace_back();
    b.PressureCount = t_.Count(t_.Integer(), 4);
    // The earth-pressure graph has a curve per block read so far.
    t_.RequireGrid(k, b.PressureCount);
    b.Read = TPlotPart::PressureCount;
    b.Pressure.reserve(static_cast<size_t>(b.PressureCount));
    for (int i = 0; i < b.PressureCount; ++i) {
      TPlotPressure p;
      p.Depth = t_.Real();
      p.Total = t_.Real();
      p.Soils = t_.Real();
      p.Surcharge = t_.Real();
      b.Pressure.push_back(p);
    }
    b.Read = TPlotPart::Pressure;
    b.Units = t_.Integer();
    b.Read = TPlotPart::Units;

    b.PYCount = t_.Count(t_.Integer(), 2);
    b.Read = TPlotPart::PYCount;
    for (int c = 0; c < b.PYCount; ++c) {
      const long double label = t_.Real();
      TPYCurve& curve = b.PYCurves.emplace_back();
      curve.Label = label;
      const int n = t_.Count(t_.Integer(), 2);
      t_.RequireGrid(b.PYCount, n);
      curve.PointCount = n;
      curve.Points.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        curve.CutY = t_.Real();
        const long double p = t_.Real();
        curve.Points.push_back({*curve.CutY, p});
        curve.CutY.reset();
      }
    }
    b.Read = TPlotPart::PYCurves;

    b.Sets = t_.Integer();
    if (k == 1) {
      // Every further block needs at least its six counts.
      const long long further = std::max(b.Sets, 1) - 1LL;
      t_.Require(further * 6);
      f_.BlockCount = static_cast<int>(further + 1);
      curves_ = f_.BlockCount;
    } else if (b.Sets > curves_) {
      // More sets than the first block announced: the graphs get the extra
      // (empty) curves, but only the announced blocks are read.  A count no
      // file could hold is a damaged file.
      t_.Require(static_cast<long long>(b.Sets) - curves_);
      t_.RequireGrid(b.Sets, f_.Blocks.front().NodeCount);
      curves_ = b.Sets;
    }
    b.Read = TPlotPart::Sets;
    b.NodeCount = t_.Count(t_.Integer(), 5);
    t_.RequireGrid(curves_, b.NodeCount);
    b.Read = TPlotPart::NodeCount;
    b.NodeUnits = t_.Integer();
    b.Read = TPlotPart::NodeUnits;
    b.Nodes.reserve(static_cast<size_t>(b.NodeCount));
    for (int i = 0; i < b.NodeCount; ++i) {
      TPlotNode n;
      n.Depth = t_.Real();
      n.Deflection = t_.Real();
      n.Moment = t_.Real();
      n.Shear = t_.Real();
      n.Reaction = t_.Real();
      b.Nodes.push_back(n);
    }
    b.Read = TPlotPart::Nodes;
  }

  TPlotFile& f_;
  TPlotTokens& t_;
  // Curves of a depth graph: the announced blocks, or more when a later
  // block announces more sets.
  long long curves_ = 0;
};

}  // namespace

int TPlotFile::Units() const {
  for (auto b = Blocks.rbegin(); b != Blocks.rend(); ++b)
    if (b->Has(TPlotPart::Units)) return b->Units;
  return 0;
}

TPlotFile ParsePlotFile(const std::string& text) {
  TPlotFile file;
  TPlotTokens tokens(text);
  try {
    TPlotParser(file, tokens).Read();
    file.Complete = true;
  } catch (const EInOutError& e) {
    file.Error = e.what();
  }
  return file;
}

TPlotFile LoadPlotFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) text = ReadStreamText(in);
  if (!in && !in.eof()) {
    TPlotFile file;
    file.Error = "Cannot open file " + path.string();
    return file;
  }
  return ParsePlotFile(text);
}

long double GraphDepth(long double depth, int units) { return units == 1 ? depth / 12 : depth; }

TNodeValues NodeValues(const TPlotNode& node, int units) {
  TNodeValues v = node;
  if (units == 1) {
    v.Depth /= 12;
    v.Moment /= 1000;
    v.Shear /= 1000;
  }
  return v;
}

TPlotValues PlotValues(const TPlotFile& plot) {
  TPlotValues v;
  for (size_t k = 0; k < plot.Blocks.size(); ++k) {
    const TPlotBlock& b = plot.Blocks[k];
    if (k == 0 && b.Has(TPlotPart::Pressure)) v.FirstBlockPressureCount = b.PressureCount;
    if (!b.Has(TPlotPart::Units)) break;
    std::vector<TPressureValues>& pressure = v.EarthPressure.emplace_back();
    for (const TPlotPressure& p : b.Pressure) pressure.push_back({GraphDepth(p.Depth, b.Units), p.Total});
    v.Units = b.Units;
    if (!b.Complete()) break;
    std::vector<TNodeValues>& nodes = v.Nodes.emplace_back();
    for (const TPlotNode& n : b.Nodes) nodes.push_back(NodeValues(n, b.Units));
  }
  return v;
}

std::vector<std::vector<TPYCurve>> PYCurves(const TPlotFile& plot) {
  std::vector<std::vector<TPYCurve>> curves;
  for (const TPlotBlock& b : plot.Blocks)
    if (b.Complete()) curves.push_back(b.PYCurves);
  return curves;
}

}  // namespace ramvex
