// The result graphs filled from the plot data file as read.  US blocks are
// in inches, pounds and pound-inches; the depth graphs show feet, kips and
// in-kips.
//
// The graphs take the blocks part by part in the order of the file, so that
// after a fault they show what was read before it, as far as the file went.
#include <algorithm>
#include <optional>

#include "ProgramData.h"
#include "ResultGraphs.h"
#include "SoilTypes.h"

namespace ramvex {

const char kPlotReadError[] = "An error occured in running the main program.";

std::string BlockName(bool longTerm, int block) {
  if (longTerm) return block == 0 ? "Short-Term" : "Long-Term";
  return "Stage: " + std::to_string(block + 1);
}

namespace {

constexpr TCurveList P1 = TCurveList::Panel1;

// Pads every curve of the list to the longest one by repeating its own last
// point, so that every curve can be drawn and exported over the same rows.
void ExtendCurves(TGraphPlot& g, TCurveList list) {
  size_t longest = 0;
  for (const auto& line : g.Lines(list)) longest = std::max(longest, line->Points.size());
  for (int i = 0; i < g.CurveCount(list); ++i) {
    auto& pts = g.Curve(list, i).Points;
    pts.resize(longest, pts.empty() ? TFloatPoint{} : pts.back());
  }
}

// Copies the curves of `from`'s panel 1 (points, names, labels) into a panel
// of the three-panel graph.
void CopyPanel(const TGraphPlot& from, TGraphPlot& to, TCurveList list) {
  to.SetCurveCount(list, from.CurveCount());
  for (int i = 0; i < from.CurveCount(); ++i) {
    const TLine& src = from.Curve(P1, i);
    TLine& dst = to.Curve(list, i);
    dst.Points = src.Points;
    dst.Name = src.Name;
    dst.LabelValue = src.LabelValue;
  }
}

// The value of a node that a depth graph draws; nothing for the graphs
// that draw no node values of their own.
std::optional<long double> NodeQuantity(const TNodeValues& v, TGraphQuantity q) {
  switch (q) {
    case TGraphQuantity::Deflection: return v.Deflection;
    case TGraphQuantity::Moment: return v.Moment;
    case TGraphQuantity::Shear: return v.Shear;
    case TGraphQuantity::Reaction: return v.Reaction;
    case TGraphQuantity::PYCurves:
    case TGraphQuantity::EarthPressure:
    case TGraphQuantity::DeflectionMomentShear:
    case TGraphQuantity::EarthPressureParts:
    case TGraphQuantity::Envelope: break;
    case TGraphQuantity::Utilisation: break;
  }
  return std::nullopt;
}

class TGraphFiller {
 public:
  TGraphFiller(TResultGraphs& g, const TProgramData& project, const TPlotFile& plot)
      : g_(g), project_(project), plot_(plot), usProject_(project.UnitSystem == 1) {}

  void Fill() {
    // A file that could not be read leaves the emptied graphs as they are.
    if (plot_.Blocks.empty()) return;
    for (size_t k = 0; k < plot_.Blocks.size(); ++k) {
      const bool whole = k == 0 ? FirstBlock(plot_.Blocks[0]) : Block(static_cast<int>(k), plot_.Blocks[k]);
      if (!whole) break;
    }
    if (plot_.Complete) {
      Finish();
    } else {
      SyncThreePanels();
    }
  }

 private:
  // The graphs of one node value each, one curve per block.
  std::vector<TGraphPlot*> DepthGraphs() {
    std::vector<TGraphPlot*> graphs;
    for (const TGraphRow& r : kGraphRows) {
      if (NodeQuantity({}, r.Quantity)) graphs.push_back(&g_.Graph(r.Graph));
    }
    return graphs;
  }

  // Keeps the three-panel graph a copy of the graphs it shows, also when a
  // read stopped half way.
  void SyncThreePanels() {
    CopyPanel(g_.pltDef, g_.pltDMS, TCurveList::Panel1);
    CopyPanel(g_.pltMom, g_.pltDMS, TCurveList::Panel2);
    CopyPanel(g_.pltShear, g_.pltDMS, TCurveList::Panel3);
  }

  // Each returns whether the block was read whole.
  bool FirstBlock(const TPlotBlock& b) {
    g_.pltLD.SetCurveCount(P1, 1);
    g_.PltCombine.SetCurveCount(P1, 3);
    if (!b.Has(TPlotPart::PressureCount)) return false;
    g_.PltCombine.SetPointCount(P1, b.PressureCount);
    // PltCombine's depths follow the project's unit system, pltLD's the
    // block's; both are feet for a US project run by this program.
    const long double combineDepth = usProject_ ? 12 : 1;
    Pressure(0, b);
    for (size_t i = 0; i < b.Pressure.size(); ++i) {
      const TPlotPressure& p = b.Pressure[i];
      const int at = static_cast<int>(i);
      g_.PltCombine.Point(P1, 0, at) = {p.Total, p.Depth / combineDepth};
      g_.PltCombine.Point(P1, 1, at) = {p.Soils, p.Depth / combineDepth};
      g_.PltCombine.Point(P1, 2, at) = {p.Surcharge, p.Depth / combineDepth};
    }
    if (!b.Has(TPlotPart::Pressure)) return false;
    g_.PltCombine.Curve(P1, 0).Name = OfBlock(0) + "Total Earth Pressure";
    g_.PltCombine.Curve(P1, 1).Name = OfBlock(0) + "from Soils ";
    g_.PltCombine.Curve(P1, 2).Name = OfBlock(0) + "from Surcharge Loads";
    if (!Units(0, b) || !PYCurves(0, b)) return false;

    if (!b.Has(TPlotPart::Sets)) return false;
    for (TGraphPlot* g : DepthGraphs()) g->SetCurveCount(P1, plot_.BlockCount);
    if (!b.Has(TPlotPart::NodeCount)) return false;
    for (TGraphPlot* g : DepthGraphs()) g->SetPointCount(P1, b.NodeCount);
    if (!b.Has(TPlotPart::NodeUnits)) return false;
    g_.pltDMS.ShowThree = true;
    Nodes(0, b);
    if (!b.Complete()) return false;
    BuildSoilLines();
    SyncThreePanels();
    return true;
  }

  bool Block(int c, const TPlotBlock& b) {
    g_.pltLD.SetCurveCount(P1, std::max(c + 1, g_.pltLD.CurveCount()));
    if (!b.Has(TPlotPart::PressureCount)) return false;
    Pressure(c, b);
    if (!b.Has(TPlotPart::Pressure) || !Units(c, b) || !PYCurves(c, b)) return false;

    if (!b.Has(TPlotPart::Sets)) return false;
    // More sets than the first block announced: the graphs get the extra
    // (empty) curves, but only the announced blocks are read.
    if (b.Sets > g_.pltDef.CurveCount()) {
      for (TGraphPlot* g : DepthGraphs()) g->SetCurveCount(P1, b.Sets);
    }
    // The earth pressure of every block is drawn as well: its curves are
    // named alike.
    std::vector<TGraphPlot*> named = DepthGraphs();
    named.push_back(&g_.pltLD);
    for (TGraphPlot* g : named) {
      if (project_.LongTermAnalysis) {
        g->Curve(P1, 0).Name = BlockName(true, 0);
        if (g->CurveCount() > 1) g->Curve(P1, 1).Name = BlockName(true, 1);
      } else {
        g->Curve(P1, 0).Name = BlockName(false, 0);
        if (c < g->CurveCount()) g->Curve(P1, c).Name = BlockName(false, c);
      }
    }
    if (!b.Has(TPlotPart::NodeUnits)) return false;
    for (TGraphPlot* g : DepthGraphs()) g->Curve(P1, c).Points.assign(static_cast<size_t>(b.NodeCount), TFloatPoint{});
    Nodes(c, b);
    if (!b.Complete()) return false;
    SyncThreePanels();
    return true;
  }

  void Pressure(int curve, const TPlotBlock& b) {
    auto& pts = g_.pltLD.Curve(P1, curve).Points;
    pts.assign(static_cast<size_t>(b.PressureCount), TFloatPoint{});
    for (size_t i = 0; i < b.Pressure.size(); ++i) pts[i] = {b.Pressure[i].Total, b.Pressure[i].Depth};
  }

  // The block's unit code; a US block's earth-pressure depths become feet.
  bool Units(int curve, const TPlotBlock& b) {
    if (!b.Has(TPlotPart::Units)) return false;
    units_ = b.Units;
    for (TFloatPoint& p : g_.pltLD.Curve(P1, curve).Points) p.Y = GraphDepth(p.Y, units_);
    return true;
  }

  // The graph shows the p-y curves of one block, the last read; with
  // several blocks its legend says which.
  bool PYCurves(int block, const TPlotBlock& b) {
    if (!b.Has(TPlotPart::PYCount)) return false;
    g_.pltPY.CurveName = OfBlock(block) + GraphRow(TGraph::pltPY).CurveName;
    g_.pltPY.SetCurveCount(P1, b.PYCount);
    for (size_t c = 0; c < b.PYCurves.size(); ++c) {
      const TPYCurve& curve = b.PYCurves[c];
      TLine& line = g_.pltPY.Curve(P1, static_cast<int>(c));
      line.LabelValue = curve.Label;
      if (curve.PointCount < 0) break;
      line.Points.assign(static_cast<size_t>(curve.PointCount), TFloatPoint{});
      for (size_t i = 0; i < curve.Points.size(); ++i) line.Points[i] = {curve.Points[i].Y, curve.Points[i].P};
      if (curve.CutY) line.Points[curve.Points.size()].X = *curve.CutY;
    }
    if (!b.Has(TPlotPart::PYCurves)) return false;
    ExtendCurves(g_.pltPY, P1);
    return true;
  }

  // The block's name and ", " before a legend text when the file has
  // several blocks; nothing for a single analysis.
  std::string OfBlock(int block) const {
    return plot_.BlockCount > 1 ? BlockName(project_.LongTermAnalysis, block) + ", " : std::string();
  }

  void Nodes(int curve, const TPlotBlock& b) {
    for (size_t i = 0; i < b.Nodes.size(); ++i) {
      const TNodeValues v = NodeValues(b.Nodes[i], units_);
      const int at = static_cast<int>(i);
      for (const TGraphRow& r : kGraphRows) {
        if (const auto x = NodeQuantity(v, r.Quantity)) g_.Graph(r.Graph).Point(P1, curve, at) = {*x, v.Depth};
      }
    }
  }

  void BuildSoilLines() {
    const TGridTable& soil = *project_.Tables().NewSoil;
    const int layers = soil.RowCount();
    TGraphPlot& dms = g_.pltDMS;
    dms.SetCurveCount(TCurveList::Layers, layers + 2);
    for (int r = 0; r < layers; ++r) {
      TLine& line = dms.Curve(TCurveList::Layers, r);
      const TSoilTypeRow* kind = SoilTypeRow(soil.Int(kLayerType, r));
      // The table holds layer depths in feet or metres already.
      line.Points.assign(1, TFloatPoint{static_cast<long double>(kind ? kind->StripFill : 0),
                                        soil.Float(kLayerBottom, r)});
      line.Name = kind ? kind->StripName : "LAYER " + std::to_string(r + 1);
    }
    dms.WallLineCount = layers;
    const long double foot = usProject_ ? 12 : 1;
    TLine& wall = dms.Curve(TCurveList::Layers, layers);
    wall.Points.assign(1, TFloatPoint{0, project_.IncrementCount * project_.IncrementLength / foot});
    wall.Name = "PILE";
    TLine& free = dms.Curve(TCurveList::Layers, layers + 1);
    free.Points.assign(1, TFloatPoint{0, project_.FreeHeight / foot});
    free.Name = "PILE";
  }

  void Finish() {
    ExtendCurves(g_.pltLD, P1);
    ExtendCurves(g_.PltCombine, P1);
    for (TGraphPlot* g : DepthGraphs()) ExtendCurves(*g, P1);
    SyncThreePanels();

    if (units_ == 1 || units_ == 2) {
      const bool us = units_ == 1;
      for (TGraphPlot* g : {&g_.pltDef, &g_.pltMom, &g_.pltShear, &g_.pltSoil, &g_.pltLD}) {
        g->YCaption = us ? "Depth (ft)" : "Depth (m)";
      }
      g_.pltMom.XCaption = us ? "Bending Moment (in-kips)" : "Bending Moment (m-kN)";
      g_.pltShear.XCaption = us ? "Shear (kips)" : "Shear (kN)";
    }
    ThreePanelCaptions(g_.pltDMS);
    FillEnvelope();
    for (TGraphPlot* g : g_.All()) g->SetUnits(units_);
  }

  // A three-panel graph of deflection, moment and shear takes the captions
  // of the three single graphs.
  void ThreePanelCaptions(TGraphPlot& three) {
    three.XCaption = g_.pltDef.XCaption;
    three.YCaption = g_.pltDef.YCaption;
    three.XUnits = g_.pltDef.XUnits;
    three.XCaption2 = g_.pltMom.XCaption;
    three.YCaption2 = g_.pltMom.YCaption;
    three.XUnits2 = g_.pltMom.XUnits;
    three.XCaption3 = g_.pltShear.XCaption;
    three.YCaption3 = g_.pltShear.YCaption;
    three.XUnits3 = g_.pltShear.XUnits;
  }

  // The envelope of a file of several blocks, read whole: per panel the
  // largest and the least value at every node, named as the depth graphs
  // name their curves.
  void FillEnvelope() {
    const std::vector<std::vector<TNodeValues>>& blocks = g_.Values.Nodes;
    if (blocks.size() < 2) return;
    std::vector<std::vector<TNodeResult>> nodes(blocks.size());
    std::vector<TEnvelopeProblem> problems;
    for (size_t k = 0; k < blocks.size(); ++k) {
      for (const TNodeValues& v : blocks[k]) {
        TNodeResult n;
        n.Depth = static_cast<double>(v.Depth);
        n.Deflection = static_cast<double>(v.Deflection);
        n.Moment = static_cast<double>(v.Moment);
        n.Shear = static_cast<double>(v.Shear);
        n.Reaction = static_cast<double>(v.Reaction);
        nodes[k].push_back(n);
      }
      problems.push_back({BlockName(project_.LongTermAnalysis, static_cast<int>(k)), &nodes[k]});
    }
    TEnvelope e = EnvelopeOf(problems);
    for (auto& problem : problems) problem.Nodes = nullptr;
    if (e.Problems.size() < 2) return;
    TGraphPlot& env = g_.pltEnv;
    const TEnvelopeQuantity quantities[] = {TEnvelopeQuantity::Deflection, TEnvelopeQuantity::Moment,
                                            TEnvelopeQuantity::Shear};
    for (int panel = 0; panel < 3; ++panel) {
      const TCurveList list = PanelList(panel);
      env.SetCurveCount(list, 2);
      for (int c = 0; c < 2; ++c) {
        const bool largest = c == 0;
        TLine& line = env.Curve(list, c);
        line.Name = largest ? "Largest" : "Least";
        line.Points.clear();
        for (const TEnvelopeNode& n : e.Nodes) {
          line.Points.push_back({EnvelopeValue(n, quantities[panel], largest), n.Depth});
        }
      }
    }
    env.ShowThree = true;
    ThreePanelCaptions(env);
    g_.Envelope = std::move(e);
  }

  TResultGraphs& g_;
  const TProgramData& project_;
  const TPlotFile& plot_;
  const bool usProject_;
  int units_ = 0;
};

}  // namespace

bool TResultGraphs::Fill(const TPlotFile& plot, const TProgramData& project, const TMessageSink& errors) {
  for (TGraphPlot* g : All()) {
    for (TCurveList list : {TCurveList::Panel1, TCurveList::Layers, TCurveList::Panel2, TCurveList::Panel3}) {
      g->SetPointCount(list, 0);
    }
  }
  // Legend names belong to the file they were read from: a single analysis
  // read after a staged one must not show "Stage: 1".  A file that could not
  // be read at all leaves them.
  if (!plot.Blocks.empty()) {
    for (TGraphPlot* g : {&pltDef, &pltMom, &pltShear, &pltSoil, &pltDMS, &pltLD}) {
      for (TCurveList list : {TCurveList::Panel1, TCurveList::Panel2, TCurveList::Panel3}) {
        for (int i = 0; i < g->CurveCount(list); ++i) g->Curve(list, i).Name.clear();
      }
    }
  }
  pltPY.CurveName = GraphRow(TGraph::pltPY).CurveName;
  Values = PlotValues(plot);
  Envelope = {};
  TGraphFiller(*this, project, plot).Fill();
  if (!plot.Complete && errors) errors(kPlotReadError);
  return plot.Complete;
}

bool TResultGraphs::ReadPlotText(const std::string& text, const TProgramData& project, const TMessageSink& errors) {
  return Fill(ParsePlotFile(text), project, errors);
}

bool TResultGraphs::ReadPlotFile(const std::filesystem::path& path, const TProgramData& project,
                                 const TMessageSink& errors) {
  return Fill(LoadPlotFile(path), project, errors);
}

}  // namespace ramvex
