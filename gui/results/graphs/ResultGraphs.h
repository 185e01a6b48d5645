// The result graphs of the program, filled from the plot data file
// (".rv5p") as the results core reads it.
//
// The main window owns one TResultGraphs for its whole life; every read of
// a plot data file empties the graphs and refills them, so they always hold
// the last file read.  The graph windows, the spreadsheet export, the 3D
// view and the soil-profile view read the graphs from here.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Envelope.h"
#include "PlotFile.h"
#include "PltData.h"
#include "ResultGraphTable.h"
#include "ResultsSummary.h"

namespace ramvex {

class TProgramData;

// Receives a message for the user (shown in an information box by the main
// window; collected by tests).
using TMessageSink = std::function<void(const std::string&)>;

class TResultGraphs {
 public:
  // The graphs with their captions, curve-name prefixes and axes as their
  // rows in kGraphRows give them.
  TResultGraphs();
  TResultGraphs(const TResultGraphs&) = delete;
  TResultGraphs& operator=(const TResultGraphs&) = delete;

  TGraphPlot& Graph(TGraph graph);
  const TGraphPlot& Graph(TGraph graph) const;

  // One graph per graph row (kMembers gives each row its graph).
  TGraphPlot pltPY;       // one curve per p-y curve of the last block
  TGraphPlot pltDef;      // one curve per block
  TGraphPlot pltMom;
  TGraphPlot pltShear;
  TGraphPlot pltSoil;
  TGraphPlot pltLD;       // total pressure per block
  TGraphPlot pltDMS;      // three panels and the soil strip
  TGraphPlot PltCombine;  // total, soils and surcharge parts, first block
  TGraphPlot pltEnv;      // envelope over the blocks, three panels
  TGraphPlot pltUtil;     // structural utilisation (FillUtilisation)

  // Every graph, in the order of the graph rows (the Graphics menu's).
  std::vector<TGraphPlot*> All();

  // Gives every graph back the settings the Plot menu changes (caption,
  // legend, soil layers, wall, markers, font size, line width, legend texts
  // and the curves shown or listed) as a new program has them.  The curves
  // and their values stay.  Called when another project takes the program's
  // place; a run of the same project keeps what the user chose.
  void RestoreDesignedSettings();

  // Copies of the values read, for views that need them without the
  // padding of the graphs.
  TPlotValues Values;
  // The envelope of the blocks read whole, named as the depth graphs name
  // their curves; the envelope graph draws it and the workbook's
  // "Envelope" sheet lists it.  Empty unless the file has two blocks or
  // more and was read whole.
  TEnvelope Envelope;

  // Reads a plot data file into the graphs.  The project gives the unit
  // system, the long-term option, the soil layers, the wall length and the
  // free height.  Returns true when the whole file was read.  A file that
  // cannot be opened, a value that is not a number, a count that the rest of
  // the file cannot hold or an early end stops the read; when `errors` is
  // given it then receives "An error occured in running the main program."
  // (the caller shows it; nothing is shown when it is empty).  Whatever was
  // read before the fault stays in the graphs.
  bool ReadPlotFile(const std::filesystem::path& path, const TProgramData& project, const TMessageSink& errors = {});

  // As ReadPlotFile, from text in memory.
  bool ReadPlotText(const std::string& text, const TProgramData& project, const TMessageSink& errors = {});

  // As ReadPlotFile, from a file read already.
  bool Fill(const TPlotFile& plot, const TProgramData& project, const TMessageSink& errors = {});
};

// The summary of a project's last run from the values the graphs hold and
// the report beside the data file.
TResultsSummary SummarizeRun(const TProgramData& project, const TResultGraphs& graphs,
                             const std::filesystem::path& reportPath);

// The legend name of block `block` (0-based) of a run's plot data: the
// long-term option's "Short-Term" and "Long-Term", else "Stage: " and the
// stage number.  The depth and earth-pressure graphs name their curves so;
// the graphs that show one block of several (the p-y curves of the last,
// the combined earth pressure of the first) put it before their legend
// texts.
std::string BlockName(bool longTerm, int block);

// Message shown when a plot data file cannot be read after a run.
extern const char kPlotReadError[];

}  // namespace ramvex
