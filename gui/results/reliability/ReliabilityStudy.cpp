#include "ReliabilityStudy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

#include "DefinedTables.h"
#include "Envelope.h"
#include "LimitEquilibrium.h"
#include "PlotFile.h"
#include "ProgramData.h"
#include "ProjectHistory.h"
#include "ResultsCsv.h"
#include "ResultsSummary.h"
#include "StudyTables.h"
#include "Verdict.h"

namespace ramvex {

namespace fs = std::filesystem;

namespace {

constexpr char kStudyHeading[] = "RAMVEX reliability study 1";
constexpr char kInputsLine[] = "inputs";
constexpr char kClosureCheck[] = "p-y analysis closes";
// The correlations' shuffle draws from a seed of its own, apart from the
// hypercube's numbers.
constexpr std::uint64_t kCorrelationSeed = 0x9e3779b97f4a7c15ULL;

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A sample's data file.  Unlike a project the user saves, it can be written
// again from study.txt at any time, so it goes without SaveTextFile's wait
// for the disk, which takes longer than the sample's analysis.
void WriteSampleFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    throw std::runtime_error("Cannot write file " + path.string() + ": " + std::strerror(errno) + ".");
  }
}

// A folder of this process's own under the temporary folder, removed with
// everything in it when it goes.
struct TPrivateFolder {
  fs::path Path;
  TPrivateFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = (temp / "ramvex-collect-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      throw EReliabilityError("no private folder can be made in the temporary folder " + temp.string() + ": " +
                              (ec ? ec.message() : std::string(std::strerror(errno))) +
                              "; set TMPDIR to a writable folder");
    }
    Path = pattern;
  }
  ~TPrivateFolder() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;
};

void TakeLarger(TExtreme& into, const TExtreme& e) {
  if (e.Valid && (!into.Valid || std::fabs(e.Value) > std::fabs(into.Value))) into = e;
}

}  // namespace

void CheckPlan(const TStudyPlan& plan) {
  if (plan.Spec.Inputs.empty()) {
    throw EReliabilityError("the study varies no input: name them in a --vary file, or give the project soil layers");
  }
  if (plan.Samples < 1 || plan.Samples > kMaxSamples) {
    throw EReliabilityError("a study takes 1 to " + std::to_string(kMaxSamples) + " samples, not " +
                            std::to_string(plan.Samples));
  }
}

TSampleMatrix StudySamples(const TStudyPlan& plan) {
  CheckPlan(plan);
  const std::vector<TUncertainInput>& inputs = plan.Spec.Inputs;
  TSampleMatrix m = LatinHypercube(plan.Samples, static_cast<int>(inputs.size()), plan.Seed);
  if (!plan.Spec.Correlations.empty()) {
    ImposeRankCorrelation(m, plan.Spec.Correlation(), plan.Spec.Names(), plan.Seed ^ kCorrelationSeed);
  }
  for (size_t k = 0; k < inputs.size(); ++k) {
    for (double& u : m.Values[k]) u = inputs[k].Distribution.Quantile(u);
  }
  return m;
}

std::string SampleFolderName(int sample) {
  char name[32];
  std::snprintf(name, sizeof name, "sample-%05d", sample);
  return name;
}

std::string StudyText(const TStudyPlan& plan) {
  std::string s = std::string(kStudyHeading) + "\n";
  s += "data file = " + plan.DataName + "\n";
  s += "samples = " + std::to_string(plan.Samples) + "\n";
  s += "seed = " + std::to_string(plan.Seed) + "\n";
  s += "inputs from = " + plan.InputsFrom + "\n";
  s += std::string(kInputsLine) + "\n";
  return s + VaryFileText(plan.Spec);
}

TStudyPlan ParseStudyText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || Trim(line) != kStudyHeading) {
    throw EReliabilityError(std::string("line 1: the study file begins with \"") + kStudyHeading + "\"");
  }
  TStudyPlan plan;
  bool haveName = false, haveSamples = false, haveSeed = false;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty()) continue;
    if (line == kInputsLine) break;
    const std::string where = "line " + std::to_string(number) + ": ";
    const size_t eq = line.find('=');
    if (eq == std::string::npos) throw EReliabilityError(where + "expected \"name = value\", not \"" + line + "\"");
    const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    auto whole = [&](auto& into) {
      const auto r = std::from_chars(value.data(), value.data() + value.size(), into);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
        throw EReliabilityError(where + "the " + name + " must be a whole number, not \"" + value + "\"");
      }
    };
    if (name == "data file") {
      plan.DataName = value;
      haveName = !value.empty();
    } else if (name == "samples") {
      whole(plan.Samples);
      haveSamples = true;
    } else if (name == "seed") {
      whole(plan.Seed);
      haveSeed = true;
    } else if (name == "inputs from") {
      plan.InputsFrom = value;
    } else {
      throw EReliabilityError(where + "\"" + name + "\" is not a line of the study file");
    }
  }
  if (!haveName || !haveSamples || !haveSeed) {
    throw EReliabilityError("the study file needs the data file, samples and seed lines before \"inputs\"");
  }
  std::string rest;
  for (std::string l; std::getline(in, l);) rest += l + "\n";
  try {
    plan.Spec = ParseVaryFile(rest);
  } catch (const EReliabilityError& e) {
    throw EReliabilityError(std::string("the inputs after line ") + std::to_string(number) + ", " + e.what());
  }
  CheckPlan(plan);
  return plan;
}

std::vector<int> WriteStudyFolder(const fs::path& folder, const fs::path& source, TProgramData& project,
                                  const TStudyPlan& plan, const TSampleMatrix& values,
                                  const std::function<bool()>& stop) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
    throw EReliabilityError(folder.string() + " already holds files: a study is written into a new or empty folder");
  }
  fs::create_directories(folder);
  SaveTextFile(folder / kStudyFileName, StudyText(plan));
  const fs::path criteria = DesignCriteriaPath(source);
  const bool haveCriteria = fs::is_regular_file(criteria, ec);
  project.NewProject();
  project.OpenProject(source);
  SaveTextFile(folder / plan.DataName, project.AnalysisText());
  // Every sample from the project as given, never one on top of another:
  // the project as opened is put back before each sample, settings, tables
  // and stage files, which costs a fraction of reading it again.
  const TProjectSnapshot given = TakeSnapshot(project);
  std::vector<int> written;
  for (int i = 0; i < plan.Samples; ++i) {
    const int sample = i + 1;
    if (stop && stop()) break;
    const fs::path dir = folder / SampleFolderName(sample);
    fs::create_directories(dir);
    std::vector<double> sampleValues;
    for (const std::vector<double>& column : values.Values) sampleValues.push_back(column[static_cast<size_t>(i)]);
    try {
      if (i > 0) {
        RestoreSnapshot(project, given);
        // The snapshot holds the other stages' files; the stage shown is
        // in the tables, and its file, which the sample before rewrote, is
        // written from them.
        if (project.StageCount > 1) project.StoreStage();
      }
      ApplySample(project, plan.Spec.Inputs, sampleValues);
    } catch (const EReliabilityError& e) {
      if (written.empty() && sample == 1) throw EReliabilityError("sample 1: " + std::string(e.what()));
      SaveTextFile(dir / "run.err", std::string("sample ") + std::to_string(sample) + ": " + e.what() + "\n");
      continue;
    }
    WriteSampleFile(dir / plan.DataName, project.AnalysisText());
    if (haveCriteria) fs::copy_file(criteria, DesignCriteriaPath(dir / plan.DataName));
    written.push_back(sample);
  }
  return written;
}

std::string SampleJobLine(const fs::path& runner, const fs::path& folder, const std::string& dataName, int sample) {
  const fs::path dir = folder / SampleFolderName(sample);
  return ShellQuoted(runner.string()) + " -o " + ShellQuoted(dir.string()) + " " +
         ShellQuoted((dir / dataName).string()) + " >" + ShellQuoted((dir / "run.out").string()) + " 2>" +
         ShellQuoted((dir / "run.err").string());
}

std::string JobsText(const fs::path& runner, const fs::path& folder, const std::string& dataName,
                     const std::vector<int>& samples) {
  std::string s;
  for (int sample : samples) s += SampleJobLine(runner, folder, dataName, sample) + "\n";
  return s;
}

std::string SlurmScriptText(const fs::path& folder) {
  return "#!/bin/sh\n"
         "# One sample of the reliability study per task of a Slurm job array:\n"
         "#   sbatch --array=1-N " + ShellQuoted((folder / "slurm.sh").string()) + "\n"
         "# with N the number of lines of jobs.txt.  Task k runs line k.\n"
         "#SBATCH --job-name=ramvex-study\n"
         "#SBATCH --ntasks=1\n"
         "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " + ShellQuoted((folder / "jobs.txt").string()) + ")\n"
         "exec sh -c \"$line\"\n";
}

std::string JobsInstructions(const fs::path& folder, int jobs, const TStudyPlan& plan) {
  const std::string dir = ShellQuoted(folder.string());
  const std::string n = std::to_string(jobs);
  return "Wrote " + n + " of " + std::to_string(plan.Samples) + " samples of " + plan.DataName + " into " +
         folder.string() + ", one ramvex-run command a line in jobs.txt.\n"
         "\n"
         "Run them with GNU parallel on this machine:\n"
         "  parallel --jobs 2 < " + dir + "/jobs.txt\n"
         "or on several machines that see this folder at the same path and have ramvex-run where this one is\n"
         "(one ssh login a line in HOSTS):\n"
         "  parallel --sshloginfile HOSTS --jobs 2 < " + dir + "/jobs.txt\n"
         "or as a Slurm job array, one sample a task:\n"
         "  sbatch --array=1-" + n + " " + dir + "/slurm.sh\n"
         "or one after another:\n"
         "  sh " + dir + "/jobs.txt\n"
         "\n"
         "Then make the study's statistics:\n"
         "  ramvex-design reliability --collect " + dir + " [--csv FILE]\n";
}

TSampleResult JudgeSample(TProgramData& sampleProject, const TResultsSummary& summary, const TPlotFile& plot,
                          const TDesignCriteria& criteria) {
  TSampleResult r;
  r.Case = CaseFromSummary(summary);
  for (const TProblemSummary& p : summary.Problems) {
    if (p.HasResults) TakeLarger(r.Deflection, p.Deflection);
  }
  TEmbedmentReport embedment;
  SetCaseChecks(r.Case, ProjectVerdict(sampleProject, summary, plot, criteria, &embedment));
  if (embedment.Result.Valid && embedment.Result.AchievedFactor) r.EmbedmentFactor = *embedment.Result.AchievedFactor;
  return r;
}

TSampleResult CollectSample(const fs::path& studyFolder, const std::string& dataName, int sample,
                            TProgramData& scratch, const fs::path& privateFolder) {
  const fs::path dir = studyFolder / SampleFolderName(sample);
  const fs::path data = dir / dataName;
  const std::string stem = fs::path(dataName).stem().string();
  const fs::path report = dir / (stem + ".rv5o"), plot = dir / (stem + ".rv5p");
  std::error_code ec;
  TSampleResult r;
  r.Sample = sample;
  if (!fs::is_regular_file(report, ec)) {
    // The runner's own words, without the folder it ran in.
    std::istringstream in(ReadText(dir / "run.err"));
    std::string message;
    const std::string prefix = dir.string() + "/";
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("ramvex-run: ", 0) == 0) line.erase(0, 12);
      for (size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
      line = Trim(line);
      if (line.empty() || line.rfind("usage:", 0) == 0 || line.rfind("Try ", 0) == 0) continue;
      message += (message.empty() ? "" : "; ") + line;
    }
    if (message.empty()) {
      message = fs::exists(data, ec) ? "no report: the sample's job has not run"
                                     : "no data file: the study was stopped before the sample was written";
    }
    r.Case.Message = message;
    return r;
  }
  try {
    const TDesignCriteria criteria = LoadDesignCriteria(data);
    // The sample's file is the study's own and is read once: opening it
    // would read it twice, first on the side to keep an open project from
    // a file that does not read.  Only a staged one is opened, which
    // splits it into its stages, and the judging switches between them:
    // both write stage files beside the data file, so a staged sample is
    // opened from a copy in the private folder, never in the study's,
    // which may be read-only.
    scratch.NewProject();
    scratch.ReadProject(data, TProgramData::VersionOf(data));
    if (scratch.StageCount > 1) {
      if (privateFolder.empty()) throw EReliabilityError("a staged sample is judged in a private folder; none given");
      const fs::path copy = privateFolder / dataName;
      fs::copy_file(data, copy, fs::copy_options::overwrite_existing);
      scratch.NewProject();
      scratch.OpenProject(copy);
    }
    const TPlotFile plotFile = LoadPlotFile(plot);
    const TResultsSummary summary = SummarizeRun(scratch, plotFile, report);
    r = JudgeSample(scratch, summary, plotFile, criteria);
    r.Sample = sample;
  } catch (const std::exception& e) {
    // A sample that cannot be judged is counted, never dropped.
    std::string why = e.what();
    for (size_t at; (at = why.find(dir.string() + "/")) != std::string::npos;) why.erase(at, dir.string().size() + 1);
    std::replace(why.begin(), why.end(), '\n', ' ');
    r = TSampleResult{};
    r.Sample = sample;
    r.Case.Message = "its results cannot be read back: " + why;
  }
  return r;
}

bool SampleClosed(const TSampleResult& r) {
  if (!r.Case.Ran || r.Case.Outcome != TOutcome::Closed || !r.Case.HasResults) return false;
  for (const TCaseCheck& k : r.Case.Checks) {
    if (k.Name == kClosureCheck && k.State == TCheckState::Fail) return false;
  }
  return true;
}

namespace {

// An output's place among the outputs, found or added in order.
TStudyOutput& OutputNamed(std::vector<TStudyOutput>& outputs, const std::string& name, const std::string& unit,
                          size_t samples) {
  for (TStudyOutput& o : outputs) {
    if (o.Name == name) return o;
  }
  outputs.push_back({name, unit, std::vector<double>(samples, std::nan(""))});
  return outputs.back();
}

TStudyCheck& CheckNamed(std::vector<TStudyCheck>& checks, const std::string& name) {
  for (TStudyCheck& c : checks) {
    if (c.Name == name) return c;
  }
  checks.push_back({name, 0, 0, ""});
  return checks.back();
}

}  // namespace

TStudyResults StudyResultsOf(const TStudyPlan& plan, const TSampleMatrix& inputs,
                             std::vector<TSampleResult> samples, const std::string& title, int units) {
  TStudyResults s;
  s.Units = units;
  s.Title = title;
  s.Plan = plan;
  s.Inputs = inputs;
  s.Samples = std::move(samples);
  const TSummaryUnits u = SummaryUnits(units);
  const size_t n = s.Samples.size();
  // The fixed outputs first, whatever the samples give, so that the table
  // keeps its shape.
  for (auto [name, unit] : {std::pair{"Top deflection", u.Deflection}, {"Largest deflection", u.Deflection},
                            {"Largest moment", u.Moment}, {"Largest shear", u.Shear}}) {
    OutputNamed(s.Outputs, name, unit, n);
  }
  std::vector<TStudyOutput> tiebacks, utilisations;
  std::optional<TStudyOutput> embedment;
  CheckNamed(s.Checks, kClosureCheck);
  for (size_t i = 0; i < n; ++i) {
    const TSampleResult& r = s.Samples[i];
    const bool closed = SampleClosed(r);
    TStudyCheck& closure = CheckNamed(s.Checks, kClosureCheck);
    ++closure.Samples;
    if (!closed) {
      ++closure.Failures;
      continue;
    }
    ++s.Closed;
    s.Outputs[0].Values[i] = std::fabs(r.Case.TopDeflection);
    if (r.Deflection.Valid) s.Outputs[1].Values[i] = std::fabs(r.Deflection.Value);
    if (r.Case.Moment.Valid) s.Outputs[2].Values[i] = std::fabs(r.Case.Moment.Value);
    if (r.Case.Shear.Valid) s.Outputs[3].Values[i] = std::fabs(r.Case.Shear.Value);
    for (const TCaseTieback& t : r.Case.Tiebacks) {
      OutputNamed(tiebacks, "Tieback force " + t.Name, u.TiebackForce, n).Values[i] = std::fabs(t.Force);
    }
    if (r.EmbedmentFactor) {
      if (!embedment) embedment = TStudyOutput{"Embedment factor", "", std::vector<double>(n, std::nan(""))};
      embedment->Values[i] = *r.EmbedmentFactor;
    }
    for (const TCaseCheck& k : r.Case.Checks) {
      if (k.Name == kClosureCheck) continue;
      TStudyCheck& c = CheckNamed(s.Checks, k.Name);
      if (k.State == TCheckState::NotChecked) {
        if (c.Note.empty()) c.Note = k.Note;
        continue;
      }
      ++c.Samples;
      if (k.State == TCheckState::Fail) ++c.Failures;
      if (k.Utilisation > 0) OutputNamed(utilisations, kUtilisationOutput + k.Name, "", n).Values[i] = k.Utilisation;
    }
  }
  for (TStudyOutput& o : tiebacks) s.Outputs.push_back(std::move(o));
  if (embedment) s.Outputs.push_back(std::move(*embedment));
  for (TStudyOutput& o : utilisations) s.Outputs.push_back(std::move(o));
  TStudyCheck every{kEveryCheck, 0, static_cast<int>(n), ""};
  for (const TSampleResult& r : s.Samples) {
    bool fails = !SampleClosed(r);
    for (const TCaseCheck& k : r.Case.Checks) fails = fails || k.State == TCheckState::Fail;
    if (fails) ++every.Failures;
  }
  s.Checks.push_back(every);
  return s;
}

TStudyResults CollectStudy(const fs::path& folder, const std::function<bool()>& stop,
                           const std::function<void(int, int)>& progress) {
  std::error_code ec;
  const fs::path here = fs::absolute(folder, ec);
  const fs::path file = here / kStudyFileName;
  if (ec || !fs::is_regular_file(file, ec)) {
    throw EReliabilityError(folder.string() + " holds no " + kStudyFileName +
                            ": give the folder that --emit-jobs or --study wrote");
  }
  TStudyPlan plan;
  try {
    plan = ParseStudyText(ReadText(file));
  } catch (const EReliabilityError& e) {
    throw EReliabilityError((folder / kStudyFileName).string() + " does not read, " + e.what());
  }
  const TSampleMatrix values = StudySamples(plan);
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  try {
    // Read, not opened: opening a staged project writes its stage files.
    project.NewProject();
    project.ReadProject(here / plan.DataName, TProgramData::VersionOf(here / plan.DataName));
  } catch (const std::exception& e) {
    // The project reader separates its lines for a message box.
    std::string why = e.what();
    for (size_t at; (at = why.find_first_of("\r\n")) != std::string::npos;) {
      const size_t end = why.find_first_not_of("\r\n", at);
      why.replace(at, (end == std::string::npos ? why.size() : end) - at, ": ");
    }
    throw EReliabilityError("the study's project " + (folder / plan.DataName).string() + " cannot be read: " + why);
  }
  const std::string title = project.Title;
  const int units = project.UnitSystem;
  std::optional<TPrivateFolder> scratch;
  if (project.StageCount > 1) scratch.emplace();
  std::vector<TSampleResult> samples;
  for (int k = 1; k <= plan.Samples; ++k) {
    if (stop && stop()) throw EStudyStopped();
    samples.push_back(CollectSample(here, plan.DataName, k, project, scratch ? scratch->Path : fs::path()));
    if (progress) progress(k, plan.Samples);
  }
  return StudyResultsOf(plan, values, std::move(samples), title, units);
}

void WriteStudyReport(std::ostream& out, const TStudyResults& s) {
  const TStudyPlan& plan = s.Plan;
  const std::vector<std::string> names = plan.Spec.Names();
  out << s.Title << '\n';
  out << "Reliability study of " << plan.DataName << ": " << plan.Samples << " samples, Latin hypercube, seed "
      << plan.Seed << '\n';
  out << "\nInputs (from " << plan.InputsFrom << "; values in the units the project shows)\n\n";
  {
    WriteTextTable(out, StudyInputsTable(s));
    for (const TInputCorrelation& c : plan.Spec.Correlations) {
      out << "Rank correlation of " << names[static_cast<size_t>(c.First)] << " and "
          << names[static_cast<size_t>(c.Second)] << ": " << StudyNumber(c.Rho) << '\n';
    }
  }

  const int n = static_cast<int>(s.Samples.size());
  out << "\nSamples: " << n << " analysed, " << s.Closed << " closed, " << n - s.Closed << " did not close\n";
  for (const TSampleResult& r : s.Samples) {
    if (SampleClosed(r)) continue;
    std::string why = r.Case.Ran ? OutcomeText(r.Case.Outcome) : "not run";
    std::string message = r.Case.Message;
    std::replace(message.begin(), message.end(), '\n', ' ');
    if (!message.empty()) why += ": " + message;
    out << "  sample " << r.Sample << ": " << why << '\n';
  }
  out << "A sample that did not close fails \"" << kClosureCheck
      << "\"; the outputs and the other checks are over the samples that closed.\n";

  out << "\nOutputs\n\n";
  WriteTextTable(out, StudyOutputsTable(s));

  out << "\nChecks: probability of failure Pf with its 95 % Wilson interval, reliability index beta = -Phi^-1(Pf)\n\n";
  WriteTextTable(out, StudyChecksTable(s));

  out << "\nSensitivity: Spearman rank correlation of each input with each output, largest first\n\n";
  {
    TTextTable t;
    t.Heading = {"Output", "Input", "rho"};
    t.Units = {"", "", ""};
    for (size_t k = 0; k < s.Outputs.size(); ++k) {
      bool first = true;
      for (const TSensitivity& e : OutputSensitivity(s, k)) {
        t.Rows.push_back({first ? OutputLabel(s.Outputs[k]) : "", e.Input, NumberText(e.Rho, 3)});
        first = false;
      }
    }
    WriteTextTable(out, t);
  }
}

void WriteStudyCsv(std::ostream& out, const TStudyResults& s) {
  const std::vector<std::string> names = s.Plan.Spec.Names();
  std::vector<std::string> heading = {"Sample"};
  for (const std::string& name : names) heading.push_back(name);
  heading.push_back("Outcome");
  for (const TStudyOutput& o : s.Outputs) heading.push_back(OutputLabel(o));
  for (const TStudyCheck& c : s.Checks) heading.push_back(c.Name);
  heading.push_back("Message");
  for (size_t h = 0; h < heading.size(); ++h) out << (h ? "," : "") << CsvField(heading[h]);
  out << "\r\n";
  for (size_t i = 0; i < s.Samples.size(); ++i) {
    const TSampleResult& r = s.Samples[i];
    out << r.Sample;
    for (const std::vector<double>& column : s.Inputs.Values) out << ',' << CsvNumber(column[i]);
    out << ',' << CsvField(r.Case.Ran ? OutcomeText(r.Case.Outcome) : "not run");
    for (const TStudyOutput& o : s.Outputs) out << ',' << (std::isnan(o.Values[i]) ? "" : CsvNumber(o.Values[i]));
    const bool closed = SampleClosed(r);
    for (const TStudyCheck& c : s.Checks) {
      std::string state;
      if (c.Name == kClosureCheck) {
        state = closed ? "pass" : "FAIL";
      } else if (c.Name == kEveryCheck) {
        bool fails = !closed;
        for (const TCaseCheck& k : r.Case.Checks) fails = fails || k.State == TCheckState::Fail;
        state = fails ? "FAIL" : "pass";
      } else if (closed) {
        for (const TCaseCheck& k : r.Case.Checks) {
          if (k.Name == c.Name && k.State != TCheckState::NotChecked) state = CheckStateText(k.State);
        }
      }
      out << ',' << state;
    }
    std::string message = r.Case.Message;
    std::replace(message.begin(), message.end(), '\n', ' ');
    out << ',' << CsvField(message) << "\r\n";
  }
}

}  // namespace ramvex
