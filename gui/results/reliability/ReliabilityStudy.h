// A reliability study of a wall: its plan (inputs, seed, samples), the
// folders its samples are written to, the outcome of each sample's run as
// read back from its folder, and the statistics and printout of the study.
//
// A study is laid out the same way whether it runs on one machine or is
// spread over many: a folder holds study.txt (what the study is), the
// project as given and one folder per sample (sample-00001 ...) with the
// sample's data file and the design criteria beside it; each sample's run
// writes its report and plot data into its own folder.  The statistics are
// made from those folders alone, so a study run here and one whose jobs
// ran elsewhere give the same printout and CSV.  No processes here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesignCheck.h"
#include "DesignCriteria.h"
#include "Sampling.h"
#include "StudyStatistics.h"
#include "UncertainInput.h"

namespace ramvex {

class TProgramData;

struct TStudyPlan {
  std::string DataName;  // the data file's name, "wall.rv5d"
  int Samples = 0;
  std::uint64_t Seed = 0;
  // Where the inputs come from: a file's name, or kDefaultInputsSource.
  std::string InputsFrom;
  TVaryFile Spec;
  bool operator==(const TStudyPlan&) const = default;
};
inline constexpr char kDefaultInputsSource[] = "the defaults of every layer";
inline constexpr int kMaxSamples = 99999;

// Raises EReliabilityError when the plan cannot be studied: no input, a
// sample count outside 1..kMaxSamples.
void CheckPlan(const TStudyPlan& plan);

// The sampled values, Values[k][i] sample i of input k: the seeded Latin
// hypercube, the inputs' rank correlations imposed when any are given, each
// column mapped through its input's quantile function.
TSampleMatrix StudySamples(const TStudyPlan& plan);

// "sample-00001" for sample 1.
std::string SampleFolderName(int sample);
// The file of the study, study.txt: a heading, "name = value" lines and
// the inputs as their file writes them; read back by ParseStudyText.
inline constexpr char kStudyFileName[] = "study.txt";
std::string StudyText(const TStudyPlan& plan);
TStudyPlan ParseStudyText(const std::string& text);

// Writes the study into `folder` (made if missing, which must hold nothing
// yet): study.txt, the project as given under its own name, and each
// sample's folder with the project opened once from `source`, put back as
// opened and rewritten by the sample (ApplySample) and saved, and the design criteria file of `source`
// beside it when it has one.  A sample the project cannot take leaves its
// folder without a data file and its reason in run.err; when the first
// sample cannot be written the study is refused (EReliabilityError), since
// then no sample could.  `stop`, asked before each sample, ends the writing
// there: a study of thousands of samples can be cancelled while it is
// written.  Returns the samples written.
std::vector<int> WriteStudyFolder(const std::filesystem::path& folder, const std::filesystem::path& source,
                                  TProgramData& project, const TStudyPlan& plan, const TSampleMatrix& values,
                                  const std::function<bool()>& stop = {});

// One command line of jobs.txt: the runner on the sample's data file,
// outputs and messages into the sample's folder.  Paths are quoted for sh.
std::string SampleJobLine(const std::filesystem::path& runner, const std::filesystem::path& folder,
                          const std::string& dataName, int sample);
// jobs.txt for the samples written, and slurm.sh reading line
// $SLURM_ARRAY_TASK_ID of it.
std::string JobsText(const std::filesystem::path& runner, const std::filesystem::path& folder,
                     const std::string& dataName, const std::vector<int>& samples);
std::string SlurmScriptText(const std::filesystem::path& folder);
// What to do with the jobs: GNU parallel here and over ssh, a Slurm array,
// plain sh, then --collect.
std::string JobsInstructions(const std::filesystem::path& folder, int jobs, const TStudyPlan& plan);

// What one sample gave.
struct TSampleResult {
  int Sample = 0;  // 1-based
  // The case as the design studies read it: how the run ended, the top
  // deflection, moment, shear and tiebacks, the checks of the verdict.
  TCaseResult Case;
  TExtreme Deflection;  // the largest deflection over the problems
  std::optional<double> EmbedmentFactor;
};

// The sample from its run's summary and plot data, judged on its own
// project with the criteria (ProjectVerdict).
TSampleResult JudgeSample(TProgramData& sampleProject, const TResultsSummary& summary, const TPlotFile& plot,
                          const TDesignCriteria& criteria);
// The sample from its folder: its data file, the criteria file beside it,
// the report and plot data of its run.  A folder without a report is a
// sample that did not run, with the runner's messages of run.err (the
// folder's path taken out) or, without them, that its job has not run, or
// without its data file that the study was stopped before writing it.
// Nothing is written into the study folder: a staged sample is opened
// from a copy in `privateFolder` (opening and judging it write its stage
// files beside the data file).
TSampleResult CollectSample(const std::filesystem::path& studyFolder, const std::string& dataName, int sample,
                            TProgramData& scratch, const std::filesystem::path& privateFolder);

// Whether the sample's p-y analysis closed in every problem with results:
// only such samples have outputs and are judged by the other checks.
bool SampleClosed(const TSampleResult& r);

// One output of the study, a magnitude per sample; NaN where a sample has
// none (it did not close, or the output does not apply to it).
struct TStudyOutput {
  std::string Name, Unit;
  std::vector<double> Values;
};
// One check: failures over the samples it was made on.  The closure check
// is made on every sample (one that did not run or close fails it); every
// other check only on the samples that closed and where the verdict made it.
struct TStudyCheck {
  std::string Name;
  int Failures = 0, Samples = 0;
  std::string Note;  // why it was never made
};
inline constexpr char kEveryCheck[] = "Every check";

struct TStudyResults {
  int Units = 1;
  std::string Title;
  TStudyPlan Plan;
  TSampleMatrix Inputs;
  std::vector<TSampleResult> Samples;
  int Closed = 0;
  std::vector<TStudyOutput> Outputs;
  std::vector<TStudyCheck> Checks;
};

// The outputs in their order: top deflection, largest deflection, largest
// moment and shear, each tieback's force, the embedment factor by limit
// equilibrium, then the utilisation of every check that gives one; each
// output that any sample has.  The checks in the verdict's order, then
// "Every check" (a sample fails it when it fails any check or does not
// close).
TStudyResults StudyResultsOf(const TStudyPlan& plan, const TSampleMatrix& inputs,
                             std::vector<TSampleResult> samples, const std::string& title, int units);

// The study of a folder that WriteStudyFolder wrote (a study run here, or
// one whose jobs ran elsewhere): its plan read from study.txt, the samples
// drawn again from it, every sample collected from its own folder
// (CollectSample; one whose job has not run yet counts as not closing) and
// their statistics.  Raises EReliabilityError, naming the folder as given,
// when it holds no study.txt, when study.txt does not read or when the
// study's project beside it cannot be read.  The folder is only read (it
// may lie on a read-only share); a staged study is judged in a private
// temporary folder, removed at the end.  `stop`, asked before each sample,
// ends the collecting with EStudyStopped: thousands of samples take
// seconds to read back.  `progress` is told the samples read and the
// study's samples after each one.  Every project, table and file it reads
// is its own, so it may run on a thread of its own beside the program.
class EStudyStopped : public std::runtime_error {
 public:
  EStudyStopped() : std::runtime_error("the collecting of the study was stopped") {}
};
TStudyResults CollectStudy(const std::filesystem::path& folder, const std::function<bool()>& stop = {},
                           const std::function<void(int read, int samples)>& progress = {});

// The printout: the inputs and their distributions, the samples and those
// that did not close, the outputs' statistics, each check's probability of
// failure with its 95 % interval and reliability index, the sensitivity of
// each output to each input (largest first).
void WriteStudyReport(std::ostream& out, const TStudyResults& results);
// One row per sample: its inputs, how its run ended, its outputs, each
// check's pass or FAIL (empty where not made), the engine's message.
void WriteStudyCsv(std::ostream& out, const TStudyResults& results);

}  // namespace ramvex
