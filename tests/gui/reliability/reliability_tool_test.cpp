// The reliability study of the design tool against separate runs: a study
// is reproducible from its seed, every sample's data file holds the sampled
// values, a sample that fails is counted and never dropped, and a study
// whose jobs ran elsewhere (GNU parallel, plain sh) collects to the same
// printout and CSV byte for byte.  A known answer: one normal friction angle
// and a deflection limit met exactly at an angle found by a separate run,
// so that the probability of failure is the normal distribution function
// there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramData.h"
#include "ProjectInputs.h"
#include "ReliabilityStudy.h"
#include "DefinedTables.h"
#include "ResultsCsv.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";
const fs::path kSand = kExamples / "sand_generated.rv5d";

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// A shell command in `folder`, its output kept.
TRun RunShell(const fs::path& folder, const std::string& command) {
  const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
  const std::string line = "cd '" + folder.string() + "' && " + command + " >'" + out.string() + "' 2>'" +
                           err.string() + "'";
  const int raw = std::system(line.c_str());
  TRun r;
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = test::readTextFile(out);
  r.Err = test::readTextFile(err);
  return r;
}

TRun Design(const fs::path& folder, const std::string& arguments) {
  return RunShell(folder, "'" + (kBin / "ramvex-design").string() + "' " + arguments);
}

std::vector<std::vector<std::string>> CsvRows(const fs::path& path) {
  std::istringstream in(test::readTextFile(path));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) cells.emplace_back();
      else if (c != '\r') cells.back() += c;
    }
    rows.push_back(cells);
  }
  return rows;
}

size_t Column(const std::vector<std::string>& heading, const std::string& name) {
  for (size_t k = 0; k < heading.size(); ++k) {
    if (heading[k] == name) return k;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

class ReliabilityTool : public test::ScratchDirTest {
 protected:
  fs::path Here() const { return scratch_.path(); }
  std::string Sand() const { return "'" + kSand.string() + "'"; }

  // The local study of the sand wall, 20 samples of seed 7, into `name`.txt
  // and `name`.csv.
  TRun Local(const std::string& name, const std::string& more = "") {
    return Design(Here(), "reliability --samples 20 --seed 7 -j 2 --csv " + name + ".csv " + more + Sand());
  }
};

TEST_F(ReliabilityTool, TheLocalStudyIsReproducible) {
  const TRun a = Local("a"), b = Local("b");
  ASSERT_EQ(a.Status, 0) << a.Err;
  ASSERT_EQ(b.Status, 0) << b.Err;
  EXPECT_EQ(a.Out, b.Out);
  EXPECT_EQ(test::readTextFile(Here() / "a.csv"), test::readTextFile(Here() / "b.csv"));
  const auto rows = CsvRows(Here() / "a.csv");
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_NE(a.Out.find("Samples: 20 analysed, 20 closed, 0 did not close"), std::string::npos) << a.Out;
  EXPECT_NE(a.Err.find("[20/20] sample"), std::string::npos) << a.Err;
  // The inputs of the CSV are the plan's samples, in full precision.
  TStudyPlan plan;
  plan.Samples = 20;
  plan.Seed = 7;
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  project.OpenProject(kSand);
  plan.Spec = DefaultInputs(project);
  const TSampleMatrix values = StudySamples(plan);
  const std::vector<std::string> names = plan.Spec.Names();
  ASSERT_EQ(names.size(), 3u);  // unit weight, friction angle, k
  for (size_t k = 0; k < names.size(); ++k) {
    const size_t c = Column(rows[0], names[k]);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(std::stod(rows[i + 1][c]), values.Values[k][i]) << names[k];
  }
  // A different seed, a different study.
  const TRun other = Design(Here(), "reliability --samples 20 --seed 8 -j 2 " + Sand());
  ASSERT_EQ(other.Status, 0) << other.Err;
  EXPECT_NE(other.Out, a.Out);
}

TEST_F(ReliabilityTool, EverySampleDataFileCarriesItsSampledValues) {
  const std::string vary = "layer 1 friction angle = normal mean 32 cov 0.1 min 20 max 45\n"
                           "layer 1 unit weight = uniform 110 130\n"
                           "correlate layer 1 friction angle, layer 1 unit weight = 0.6\n";
  SaveTextFile(Here() / "vary.txt", vary);
  const TRun emit = Design(Here(), "reliability --samples 12 --seed 3 --vary vary.txt --emit-jobs jobs " + Sand());
  ASSERT_EQ(emit.Status, 0) << emit.Err;
  const TStudyPlan plan = ParseStudyText(test::readTextFile(Here() / "jobs" / "study.txt"));
  EXPECT_EQ(plan.Samples, 12);
  EXPECT_EQ(plan.Seed, 3u);
  EXPECT_EQ(plan.DataName, "sand_generated.rv5d");
  EXPECT_EQ(plan.Spec, ParseVaryFile(vary));
  const TSampleMatrix values = StudySamples(plan);
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("sample " + std::to_string(i + 1));
    project.NewProject();
    project.OpenProject(Here() / "jobs" / SampleFolderName(i + 1) / "sand_generated.rv5d");
    const TGridTable* parameters = project.Tables().NewSoil->Nested(kLayerParameters, 0);
    ASSERT_NE(parameters, nullptr);
    for (int row = 0; row < 2; ++row) {
      // The file keeps the friction angle and the unit weight (pcf shown,
      // lb/in^3 stored) to the digits of its records.
      EXPECT_NEAR(static_cast<double>(parameters->Float(kSandFriction, row)), values.Values[0][size_t(i)], 1e-4);
      EXPECT_NEAR(static_cast<double>(parameters->Float(kSandUnitWeight, row)), values.Values[1][size_t(i)], 1e-2);
    }
    // Everything else is the project as given: the p-y modulus.
    EXPECT_NEAR(static_cast<double>(parameters->Float(kSandK, 0)), 90, 1e-9);
  }
  // One job a sample, each a ramvex-run of its own folder.
  const std::string jobs = test::readTextFile(Here() / "jobs" / "jobs.txt");
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 12);
  EXPECT_NE(jobs.find("ramvex-run' -o '" + (Here() / "jobs" / "sample-00012").string() + "'"), std::string::npos);
  EXPECT_NE(emit.Out.find("sbatch --array=1-12 "), std::string::npos) << emit.Out;
  EXPECT_NE(emit.Out.find("parallel --jobs 2 < "), std::string::npos) << emit.Out;
  EXPECT_TRUE(fs::is_regular_file(Here() / "jobs" / "slurm.sh"));
}

// Without --vary the study takes the project's own inputs, the vary lines
// of its criteria file; --vary still wins, and without either the defaults.
TEST_F(ReliabilityTool, TheProjectsStoredInputsWithoutVary) {
  const std::string vary = "layer 1 friction angle = normal mean 31 cov 0.08 min 20 max 45\n"
                           "layer 1 unit weight = uniform 110 130\n"
                           "correlate layer 1 friction angle, layer 1 unit weight = 0.4\n";
  fs::create_directories(Here() / "wall");
  fs::copy_file(kSand, Here() / "wall" / "sand_generated.rv5d");
  TDesignCriteria criteria;
  criteria.OtherLines = {"factor DA2 tan phi = 1.1"};
  SetCriteriaInputs(criteria, ParseVaryFile(vary));
  SaveTextFile(Here() / "wall" / "sand_generated.rv5c", DesignCriteriaText(criteria));
  const TRun stored = Design(Here(), "reliability --samples 4 --seed 3 --emit-jobs a wall/sand_generated.rv5d");
  ASSERT_EQ(stored.Status, 0) << stored.Err;
  const TStudyPlan a = ParseStudyText(test::readTextFile(Here() / "a" / "study.txt"));
  EXPECT_EQ(a.Spec, ParseVaryFile(vary));
  EXPECT_EQ(a.InputsFrom, kProjectInputsSource);

  SaveTextFile(Here() / "vary.txt", "water backfill = uniform 2 4\n");
  const TRun given =
      Design(Here(), "reliability --samples 4 --seed 3 --vary vary.txt --emit-jobs b wall/sand_generated.rv5d");
  ASSERT_EQ(given.Status, 0) << given.Err;
  const TStudyPlan b = ParseStudyText(test::readTextFile(Here() / "b" / "study.txt"));
  EXPECT_EQ(b.Spec, ParseVaryFile("water backfill = uniform 2 4\n"));
  EXPECT_EQ(b.InputsFrom, "vary.txt");

  // The local study's printout says where its inputs came from.
  const TRun local = Design(Here(), "reliability --samples 3 --seed 3 -j 2 wall/sand_generated.rv5d");
  ASSERT_EQ(local.Status, 0) << local.Err;
  EXPECT_NE(local.Out.find(std::string("Inputs (from ") + kProjectInputsSource), std::string::npos) << local.Out;

  // A wrong vary line: the criteria file and its line are named.
  criteria.OtherLines.push_back("vary surcharge = uniform 20 10");
  const std::string text = DesignCriteriaText(criteria);
  SaveTextFile(Here() / "wall" / "sand_generated.rv5c", text);
  const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const TRun wrong = Design(Here(), "reliability --samples 4 --seed 3 --emit-jobs c wall/sand_generated.rv5d");
  EXPECT_EQ(wrong.Status, 3);
  EXPECT_NE(wrong.Err.find("sand_generated.rv5c, line " + std::to_string(line) + ": "), std::string::npos)
      << wrong.Err;

  fs::remove(Here() / "wall" / "sand_generated.rv5c");
  const TRun none = Design(Here(), "reliability --samples 4 --seed 3 --emit-jobs d wall/sand_generated.rv5d");
  ASSERT_EQ(none.Status, 0) << none.Err;
  EXPECT_EQ(ParseStudyText(test::readTextFile(Here() / "d" / "study.txt")).InputsFrom, kDefaultInputsSource);
}

TEST_F(ReliabilityTool, ASampleThatFailsCountsAsAClosureFailure) {
  // Friction angles down to 8 degrees: the weakest samples go beyond the
  // allowable deflection.
  SaveTextFile(Here() / "vary.txt", "layer 1 friction angle = uniform 8 34\n");
  const TRun run =
      Design(Here(), "reliability --samples 20 --seed 3 -j 2 --vary vary.txt --csv s.csv " + Sand());
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto rows = CsvRows(Here() / "s.csv");
  ASSERT_EQ(rows.size(), 21u);
  const size_t outcome = Column(rows[0], "Outcome"), closes = Column(rows[0], "p-y analysis closes"),
               embedment = Column(rows[0], "Embedment, limit equilibrium"), top = Column(rows[0], "Top deflection (in)");
  int failed = 0, embedmentMade = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const bool closed = rows[i][outcome] == "closed";
    failed += closed ? 0 : 1;
    EXPECT_EQ(rows[i][closes], closed ? "pass" : "FAIL");
    // No outputs and no other check for a sample that did not close.
    if (!closed) {
      EXPECT_EQ(rows[i][top], "");
      EXPECT_EQ(rows[i][embedment], "");
    }
    embedmentMade += rows[i][embedment].empty() ? 0 : 1;
  }
  ASSERT_GT(failed, 0);
  ASSERT_LT(failed, 20);
  EXPECT_EQ(embedmentMade, 20 - failed);
  const std::string closedLine = "Samples: 20 analysed, " + std::to_string(20 - failed) + " closed, " +
                                 std::to_string(failed) + " did not close";
  EXPECT_NE(run.Out.find(closedLine), std::string::npos) << run.Out;
  const TCheckStatistics st = CheckStatistics(failed, 20);
  std::ostringstream row;
  row << "p-y analysis closes                20  " << std::setw(8) << failed;
  EXPECT_NE(run.Out.find(row.str()), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(NumberText(st.PfInterval.Low) + " to " + NumberText(st.PfInterval.High)), std::string::npos)
      << run.Out;
}

// Emits the study of Local(), runs its jobs by `command` and collects.
void EmitRunCollect(const fs::path& here, const std::string& sand, const std::string& command) {
  const TRun emit = Design(here, "reliability --samples 20 --seed 7 --emit-jobs 'far dir' " + sand);
  ASSERT_EQ(emit.Status, 0) << emit.Err;
  const TRun jobs = RunShell(here, command);
  ASSERT_EQ(jobs.Status, 0) << jobs.Err;
  const TRun collect = Design(here, "reliability --collect 'far dir' --csv far.csv");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  const TRun local = Design(here, "reliability --samples 20 --seed 7 -j 2 --csv near.csv " + sand);
  ASSERT_EQ(local.Status, 0) << local.Err;
  EXPECT_EQ(collect.Out, local.Out);
  EXPECT_EQ(test::readTextFile(here / "far.csv"), test::readTextFile(here / "near.csv"));
  EXPECT_FALSE(test::readTextFile(here / "near.csv").empty());
}

TEST_F(ReliabilityTool, JobsRunByGnuParallelCollectToTheLocalStudy) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed (the Debian package parallel)";
  }
  EmitRunCollect(Here(), Sand(), "parallel --jobs 2 < 'far dir/jobs.txt'");
}

TEST_F(ReliabilityTool, JobsRunBySh) {
  EmitRunCollect(Here(), Sand(), "sh 'far dir/jobs.txt'");
}

TEST_F(ReliabilityTool, AJobThatNeverRanIsCountedAndNamed) {
  const TRun emit = Design(Here(), "reliability --samples 5 --seed 2 --emit-jobs d " + Sand());
  ASSERT_EQ(emit.Status, 0) << emit.Err;
  // Sample 3's job is lost; sample 4's data file is gone, so its runner fails.
  const std::string jobs = test::readTextFile(Here() / "d" / "jobs.txt");
  std::istringstream in(jobs);
  std::string kept;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (++n != 3) kept += line + "\n";
  }
  SaveTextFile(Here() / "d" / "jobs.txt", kept);
  fs::remove(Here() / "d" / "sample-00004" / "sand_generated.rv5d");
  ASSERT_EQ(RunShell(Here(), "sh d/jobs.txt").Status, 0);
  const TRun collect = Design(Here(), "reliability --collect d --csv d.csv");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_NE(collect.Out.find("Samples: 5 analysed, 3 closed, 2 did not close"), std::string::npos) << collect.Out;
  EXPECT_NE(collect.Out.find("sample 3: not run: no report: the sample's job has not run"), std::string::npos)
      << collect.Out;
  EXPECT_NE(collect.Out.find("sample 4: not run: no such data file"), std::string::npos) << collect.Out;
  EXPECT_EQ(collect.Out.find(Here().string()), std::string::npos) << collect.Out;
  EXPECT_EQ(CsvRows(Here() / "d.csv").size(), 6u);
}

TEST_F(ReliabilityTool, WrongCommandLinesAndFiles) {
  EXPECT_EQ(Design(Here(), "reliability --seed 1 " + Sand()).Status, 2);
  EXPECT_EQ(Design(Here(), "reliability --samples 0 --seed 1 " + Sand()).Status, 2);
  EXPECT_EQ(Design(Here(), "reliability --samples 5 --seed -1 " + Sand()).Status, 2);
  EXPECT_EQ(Design(Here(), "length --samples 5 --from 20 --to 30 --step 5 " + Sand()).Status, 2);
  EXPECT_EQ(Design(Here(), "reliability --samples 5 --seed 1 --vary missing.txt " + Sand()).Status, 3);
  SaveTextFile(Here() / "bad.txt", "layer 1 friction angle = normal mean 32\n");
  const TRun bad = Design(Here(), "reliability --samples 5 --seed 1 --vary bad.txt " + Sand());
  EXPECT_EQ(bad.Status, 2);
  EXPECT_NE(bad.Err.find("bad.txt, line 1: "), std::string::npos) << bad.Err;
  EXPECT_EQ(Design(Here(), "reliability --collect nowhere").Status, 3);
  fs::create_directories(Here() / "full");
  SaveTextFile(Here() / "full" / "x", "x");
  const TRun full = Design(Here(), "reliability --samples 5 --seed 1 --emit-jobs full " + Sand());
  EXPECT_EQ(full.Status, 5);
  EXPECT_NE(full.Err.find("already holds files"), std::string::npos) << full.Err;
}

// The top deflection of the sand wall falls as its friction angle grows.
// With the limit set to the top deflection of a separate run at 32.5
// degrees, a sample fails exactly when its angle is below 32.5, so that
// Pf = Phi((32.5 - 32) / 3.2) for an angle normal with mean 32 and cov 0.1.
TEST_F(ReliabilityTool, OneNormalFrictionAngleAgainstADeflectionLimit) {
  // The data file at 32.5 degrees, its two layer rows written by hand.
  std::string text = test::readTextFile(kSand);
  const std::string row = "0.0694\t0\t32\t0\t90\t0";
  for (size_t at; (at = text.find(row)) != std::string::npos;) text.replace(at, row.size(), "0.0694\t0\t32.5\t0\t90\t0");
  fs::create_directories(Here() / "at");
  SaveTextFile(Here() / "at" / "sand_generated.rv5d", text);
  const TRun single = RunShell(Here() / "at", "'" + (kBin / "ramvex-run").string() + "' --csv sand_generated.rv5d");
  ASSERT_EQ(single.Status, 0) << single.Err;
  const auto results = CsvRows(Here() / "at" / "sand_generated-results.csv");
  ASSERT_GT(results.size(), 2u);
  const double limit = std::stod(results[1][2]);  // the top node's deflection, inches
  ASSERT_GT(limit, 0.5);

  fs::create_directories(Here() / "wall");
  fs::copy_file(kSand, Here() / "wall" / "sand_generated.rv5d");
  SaveTextFile(Here() / "wall" / "sand_generated.rv5c",
                      "RAMVEX design criteria 1\ndeflection limit = " + CsvNumber(limit) + " in\n");
  SaveTextFile(Here() / "vary.txt", "layer 1 friction angle = normal mean 32 cov 0.1\n");
  const TRun run =
      Design(Here(), "reliability --samples 200 --seed 11 -j 2 --vary vary.txt --csv s.csv wall/sand_generated.rv5d");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto rows = CsvRows(Here() / "s.csv");
  ASSERT_EQ(rows.size(), 201u);
  const size_t angle = Column(rows[0], "layer 1 friction angle"), deflection = Column(rows[0], "Deflection");
  int failures = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const bool fails = rows[i][deflection] == "FAIL";
    failures += fails ? 1 : 0;
    // Each sample on its side of the threshold, but for a hair's breadth.
    const double phi = std::stod(rows[i][angle]);
    if (std::fabs(phi - 32.5) > 1e-3) {
      EXPECT_EQ(fails, phi < 32.5) << "angle " << phi;
    }
  }
  const TCheckStatistics st = CheckStatistics(failures, 200);
  const double expected = NormalCdf(0.5 / 3.2);  // 0.562
  EXPECT_LE(st.PfInterval.Low, expected);
  EXPECT_GE(st.PfInterval.High, expected);
  // A Latin hypercube of 200 strata puts the estimate within a stratum or
  // two of the exact value.
  EXPECT_NEAR(st.Pf, expected, 0.011);
}

// Runs ramvex-design with `arguments` and TMPDIR `tmp`, and sends it `signo`
// once `ready` holds of its standard error so far (asked as each piece of it
// comes, and every millisecond).  Status -1 when it did not end by itself
// after the signal, or ended before `ready` held.
TRun StopWhen(const std::vector<std::string>& arguments, const fs::path& tmp,
              const std::function<bool(const std::string& err)>& ready, int signo,
              const std::function<void()>& afterSignal = {}, const fs::path& out = {}) {
  TRun r;
  int errPipe[2];
  if (pipe(errPipe) != 0) return r;
  const std::string tool = (kBin / "ramvex-design").string();
  std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    if (!out.empty()) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
    }
    setenv("TMPDIR", tmp.c_str(), 1);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  char buf[256];
  bool shown = false;
  while (!(shown = ready(r.Err))) {
    pollfd fd{errPipe[0], POLLIN, 0};
    if (poll(&fd, 1, 1) == 0) continue;
    const ssize_t n = read(errPipe[0], buf, sizeof buf);
    if (n <= 0) break;
    r.Err.append(buf, static_cast<size_t>(n));
  }
  kill(pid, signo);
  if (afterSignal) afterSignal();
  int status = 0;
  const bool ended = waitpid(pid, &status, 0) == pid;
  for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) r.Err.append(buf, static_cast<size_t>(n));
  close(errPipe[0]);
  if (shown && ended && WIFEXITED(status)) r.Status = WEXITSTATUS(status);
  if (!out.empty()) r.Out = test::readTextFile(out);
  return r;
}

// The same, once its standard error shows `seen`.
TRun StopWhenSeen(const std::vector<std::string>& arguments, const fs::path& tmp, const std::string& seen,
                  int signo, const fs::path& out = {}) {
  return StopWhen(arguments, tmp, [&](const std::string& err) { return err.find(seen) != std::string::npos; },
                  signo, {}, out);
}

// Ctrl-C in the middle of a study: the running samples are stopped and the
// study's temporary folder, with every sample's folder, is gone.
TEST_F(ReliabilityTool, CancelLeavesNoTemporaryFolder) {
  const fs::path tmp = Here() / "tmp";
  fs::create_directories(tmp);
  const TRun run = StopWhenSeen({"reliability", "--samples", "2000", "--seed", "1", "-j", "2", kSand.string()}, tmp,
                                "[3/2000] sample", SIGINT);
  EXPECT_EQ(run.Status, 130) << run.Err;
  EXPECT_NE(run.Err.find("cancelled"), std::string::npos) << run.Err;
  EXPECT_TRUE(fs::is_empty(tmp));
}

// A stop while --collect reads a study back ends it before the next
// sample: nothing printed, no CSV, the folder as it was, status 130, and
// the same command run again collects the study.  The order of events, not
// the time: sample 5's run.err is a pipe, so the collecting waits there
// until the test, having sent the signal, closes its end.
TEST_F(ReliabilityTool, AStopWhileCollectingEndsTheCollecting) {
  const TRun emit = Design(Here(), "reliability --samples 8 --seed 3 --emit-jobs d " + Sand());
  ASSERT_EQ(emit.Status, 0) << emit.Err;
  ASSERT_EQ(RunShell(Here(), "head -n 3 d/jobs.txt | sh").Status, 0);
  const fs::path pipe = Here() / "d" / SampleFolderName(5) / "run.err";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  int writer = -1;
  for (int signo : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signo);
    const TRun run = StopWhen(
        {"reliability", "--collect", (Here() / "d").string(), "--csv", (Here() / "c.csv").string()}, Here(),
        [&](const std::string& err) {
          if (err.find("collecting the study of") == std::string::npos) return false;
          // Opened once the collecting reads sample 5.
          writer = open(pipe.c_str(), O_WRONLY);
          return writer >= 0;
        },
        signo, [&] { close(writer); }, Here() / "out.txt");
    EXPECT_EQ(run.Status, 130) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(fs::exists(Here() / "c.csv"));
    EXPECT_NE(run.Err.find("collecting was stopped"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("run the same command again to collect the study"), std::string::npos) << run.Err;
  }
  fs::remove(pipe);
  const TRun again = Design(Here(), "reliability --collect d --csv c.csv");
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_NE(again.Out.find("Samples: 8 analysed, 3 closed, 5 did not close"), std::string::npos) << again.Out;
  EXPECT_TRUE(fs::exists(Here() / "c.csv"));
}

// The same stop after a study has run here, while its results are read
// back: the window's Cancel sends SIGTERM then.  The kept folder keeps every
// sample run and collects to the whole study afterwards.
TEST_F(ReliabilityTool, AStopWhileAStudyIsCollectedEndsIt) {
  constexpr int kSamples = 600;
  const std::string n = std::to_string(kSamples);
  const fs::path tmp = Here() / "tmp", kept = Here() / "kept";
  fs::create_directories(tmp);
  const TRun run = StopWhenSeen({"reliability", "--samples", n, "--seed", "2", "-j", "2", "--study", kept.string(),
                                 "--csv", (Here() / "c.csv").string(), kSand.string()},
                                tmp, "collecting their results", SIGTERM, Here() / "out.txt");
  EXPECT_EQ(run.Status, 130) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(fs::exists(Here() / "c.csv"));
  EXPECT_NE(run.Err.find("[" + n + "/" + n + "] samples run; collecting their results"), std::string::npos);
  EXPECT_NE(run.Err.find("cancelled while the samples' results were collected.  " + kept.string() +
                         " keeps every sample run: 'ramvex-design reliability --collect " + kept.string() +
                         "' collects the study"),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(fs::is_empty(tmp));
  const TRun collect = Design(Here(), "reliability --collect kept");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_NE(collect.Out.find("Samples: " + n + " analysed, " + n + " closed"), std::string::npos)
      << collect.Out.substr(0, 2000);
}

// Every entry under `folder` with its size, one a line, sorted.
std::string Listing(const fs::path& folder) {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    lines.push_back(fs::relative(e.path(), folder).string() + " " +
                    (e.is_regular_file() ? std::to_string(e.file_size()) : std::string("dir")));
  }
  std::sort(lines.begin(), lines.end());
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Collecting only reads the study folder, which may lie on a read-only
// share: a staged study (whose samples are opened and judged stage by
// stage) collects from a folder made read-only without a file added or
// changed in any sample's folder, to the printout of a writable copy.
// (Run as root, the permissions hold nothing back; the listing still
// shows any file written.)
TEST_F(ReliabilityTool, CollectingAStagedStudyOnlyReadsItsFolder) {
  const fs::path staged = kExamples / "three_stages.rv5d";
  SaveTextFile(Here() / "vary.txt", "wall EI = normal mean 4e9 cov 0.1 min 1e9\n");
  const TRun emit =
      Design(Here(), "reliability --samples 4 --seed 6 --vary vary.txt --emit-jobs ro '" + staged.string() + "'");
  ASSERT_EQ(emit.Status, 0) << emit.Err;
  ASSERT_EQ(RunShell(Here(), "sh ro/jobs.txt").Status, 0);
  fs::copy(Here() / "ro", Here() / "rw", fs::copy_options::recursive);
  const std::string before = Listing(Here() / "ro");
  ASSERT_NE(before.find("sample-00004/three_stages.rv5o"), std::string::npos) << before;
  ASSERT_EQ(before.find(".st1"), std::string::npos) << before;
  ASSERT_EQ(RunShell(Here(), "chmod -R a-w ro").Status, 0);
  const TRun ro = Design(Here(), "reliability --collect ro");
  RunShell(Here(), "chmod -R u+w ro");
  ASSERT_EQ(ro.Status, 0) << ro.Err;
  EXPECT_EQ(Listing(Here() / "ro"), before);
  const TRun rw = Design(Here(), "reliability --collect rw");
  ASSERT_EQ(rw.Status, 0) << rw.Err;
  EXPECT_EQ(ro.Out, rw.Out);
  EXPECT_NE(ro.Out.find("Samples: 4 analysed, 4 closed"), std::string::npos) << ro.Out;
  EXPECT_NE(ro.Out.find("Tieback force Stage 3 T1"), std::string::npos) << ro.Out;
  EXPECT_EQ(Listing(Here() / "rw"), before);
}

// The names of the entries of a folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// --study lays the folder out as --emit-jobs does, runs it here and prints
// the local study; --collect of the kept folder prints it again, byte for
// byte.
TEST_F(ReliabilityTool, AKeptStudyCollectsToTheSamePrintout) {
  // A folder whose name holds blanks and a quote.
  const std::string name = "kept it's here";
  const TRun study = Local("study", "--study 'kept it'\\''s here' ");
  ASSERT_EQ(study.Status, 0) << study.Err;
  EXPECT_NE(study.Err.find("[20/20] sample"), std::string::npos) << study.Err;
  const TRun local = Local("local");
  ASSERT_EQ(local.Status, 0) << local.Err;
  EXPECT_EQ(study.Out, local.Out);
  EXPECT_EQ(test::readTextFile(Here() / "study.csv"), test::readTextFile(Here() / "local.csv"));

  const TRun collect = Design(Here(), "reliability --collect 'kept it'\\''s here' --csv collect.csv");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_EQ(collect.Out, study.Out);
  EXPECT_EQ(test::readTextFile(Here() / "collect.csv"), test::readTextFile(Here() / "study.csv"));
  EXPECT_NE(study.Out.find("Samples: 20 analysed, 20 closed, 0 did not close"), std::string::npos) << study.Out;

  // The layout of --emit-jobs, every sample run in its own folder and
  // nothing of the runner left behind.
  const fs::path kept = Here() / name;
  std::vector<std::string> expected = {"jobs.txt", "sand_generated.rv5d", "slurm.sh", "study.txt"};
  for (int k = 1; k <= 20; ++k) expected.push_back(SampleFolderName(k));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(kept), expected);
  EXPECT_EQ(ParseStudyText(test::readTextFile(kept / "study.txt")).Samples, 20);
  const std::string jobs = test::readTextFile(kept / "jobs.txt");
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 20);
  for (int k = 1; k <= 20; ++k) {
    const std::vector<std::string> files = Entries(kept / SampleFolderName(k));
    EXPECT_EQ(files, (std::vector<std::string>{"run.err", "run.out", "sand_generated.rv5d", "sand_generated.rv5o",
                                               "sand_generated.rv5p", "sand_generated.rv5r"}))
        << SampleFolderName(k);
  }
  // The core's collection is what the tool prints.
  std::ostringstream report;
  WriteStudyReport(report, CollectStudy(kept));
  EXPECT_EQ(report.str(), study.Out);
}

// --run-only runs the samples of --study and ends there, printing nothing:
// the folder is the one --study keeps, every sample run, and --collect of
// it prints the study --study prints, byte for byte.
TEST_F(ReliabilityTool, ARunOnlyStudyRunsTheSamplesAndLeavesTheCollectingToCollect) {
  const TRun run = Design(Here(), "reliability --samples 20 --seed 7 -j 2 --study kept --run-only " + Sand());
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("[20/20] sample"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("ramvex-design: [20/20] samples run; 'ramvex-design reliability --collect kept' collects "
                         "the study\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(run.Err.find("collecting their results"), std::string::npos) << run.Err;
  for (int k = 1; k <= 20; ++k) {
    EXPECT_TRUE(fs::is_regular_file(Here() / "kept" / SampleFolderName(k) / "sand_generated.rv5o")) << k;
  }
  const TRun collect = Design(Here(), "reliability --collect kept --csv collect.csv");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  const TRun study = Local("study", "--study whole ");
  ASSERT_EQ(study.Status, 0) << study.Err;
  EXPECT_EQ(collect.Out, study.Out);
  EXPECT_EQ(test::readTextFile(Here() / "collect.csv"), test::readTextFile(Here() / "study.csv"));
  EXPECT_NE(collect.Out.find("Samples: 20 analysed, 20 closed, 0 did not close"), std::string::npos) << collect.Out;
}

// --run-only belongs to --study: alone, with --emit-jobs, with --collect or
// outside a reliability study it is refused, and with --csv, which it would
// never write; nothing is written then.
TEST_F(ReliabilityTool, RunOnlyIsRefusedWithoutAStudyToRun) {
  for (const std::string& line :
       {"reliability --samples 2 --seed 1 --run-only " + Sand(),
        "reliability --samples 2 --seed 1 --emit-jobs a --run-only " + Sand(),
        "reliability --samples 2 --seed 1 --study a --run-only --csv a.csv " + Sand(),
        std::string("reliability --collect a --run-only"), "mesh --run-only " + Sand(),
        "length --from 20 --to 30 --step 5 --study a --run-only " + Sand()}) {
    const TRun run = Design(Here(), line);
    EXPECT_EQ(run.Status, 2) << line;
    EXPECT_EQ(run.Out, "") << line;
    EXPECT_NE(run.Err.find("usage:"), std::string::npos) << line << run.Err;
  }
  EXPECT_NE(Design(Here(), "reliability --samples 2 --seed 1 --run-only " + Sand()).Err.find("--run-only runs the "
                                                                                              "samples of --study DIR"),
            std::string::npos);
  EXPECT_NE(Design(Here(), "reliability --samples 2 --seed 1 --study a --run-only --csv a.csv " + Sand())
                .Err.find("--run-only prints and writes nothing"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(Here() / "a"));
  EXPECT_FALSE(fs::exists(Here() / "a.csv"));
  const TRun help = Design(Here(), "--help");
  for (const char* text : {"[--emit-jobs DIR | --study DIR] [--run-only]", "--run-only          with --study: run the "
                                                                           "samples and end there"}) {
    EXPECT_NE(help.Out.find(text), std::string::npos) << text;
  }
}

TEST_F(ReliabilityTool, AKeptStudyIsWrittenIntoANewOrEmptyFolderOnly) {
  fs::create_directories(Here() / "full");
  SaveTextFile(Here() / "full" / "x", "x");
  const TRun full = Design(Here(), "reliability --samples 5 --seed 1 --csv s.csv --study full " + Sand());
  EXPECT_EQ(full.Status, 5);
  EXPECT_NE(full.Err.find("full already holds files"), std::string::npos) << full.Err;
  EXPECT_EQ(Entries(Here() / "full"), std::vector<std::string>{"x"});
  EXPECT_FALSE(fs::exists(Here() / "s.csv"));
  EXPECT_EQ(full.Out, "");

  SaveTextFile(Here() / "file", "x");
  const TRun file = Design(Here(), "reliability --samples 5 --seed 1 --study file " + Sand());
  EXPECT_EQ(file.Status, 5);
  EXPECT_NE(file.Err.find("file is not a folder"), std::string::npos) << file.Err;
  EXPECT_EQ(test::readTextFile(Here() / "file"), "x");

  // An empty folder is taken.
  fs::create_directories(Here() / "empty");
  EXPECT_EQ(Design(Here(), "reliability --samples 2 --seed 1 --study empty " + Sand()).Status, 0);
  EXPECT_TRUE(fs::is_regular_file(Here() / "empty" / SampleFolderName(2) / "sand_generated.rv5o"));

  // The engine reads its files' paths one a line.
  const TRun lineBreak = Design(Here(), "reliability --samples 2 --seed 1 --study 'a\nb' " + Sand());
  EXPECT_EQ(lineBreak.Status, 2);
  EXPECT_NE(lineBreak.Err.find("no line break in a folder's name"), std::string::npos) << lineBreak.Err;
  EXPECT_FALSE(fs::exists(Here() / "a\nb"));
  EXPECT_EQ(Design(Here(), "reliability --samples 5 --seed 1 --study a --emit-jobs b " + Sand()).Status, 2);
  EXPECT_EQ(Design(Here(), "reliability --collect empty --study a").Status, 2);
  EXPECT_EQ(Design(Here(), "length --from 20 --to 30 --step 5 --study a " + Sand()).Status, 2);
  EXPECT_FALSE(fs::exists(Here() / "a"));
  EXPECT_FALSE(fs::exists(Here() / "b"));
  const TRun help = Design(Here(), "--help");
  for (const char* text : {"[--emit-jobs DIR | --study DIR]", "--study DIR         write the samples",
                           "or --study cannot be written or already holds files"}) {
    EXPECT_NE(help.Out.find(text), std::string::npos) << text;
  }
}

// SIGTERM in the middle of a kept study: the running samples are stopped,
// the folder stays with the samples that finished (as many as the progress
// lines counted), the stopped ones leave nothing behind, and --collect counts
// every sample that did not finish as a failure of the closure check.
TEST_F(ReliabilityTool, AStoppedKeptStudyKeepsItsFinishedSamples) {
  constexpr int kSamples = 600;
  const fs::path tmp = Here() / "tmp";
  fs::create_directories(tmp);
  const std::string n = std::to_string(kSamples);
  const TRun run = StopWhenSeen({"reliability", "--samples", n, "--seed", "1", "-j", "2", "--study",
                                 (Here() / "kept").string(), kSand.string()},
                                tmp, "[5/" + n + "] sample", SIGTERM);
  const std::string& err = run.Err;
  EXPECT_EQ(run.Status, 130) << err;
  EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
  EXPECT_NE(err.find("keeps the samples that finished"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(tmp));

  // The finished samples are those the progress lines counted.
  std::vector<int> reported;
  for (size_t at = 0; (at = err.find("] sample ", at)) != std::string::npos;) {
    at += 9;
    reported.push_back(std::stoi(err.substr(at)));
  }
  std::sort(reported.begin(), reported.end());
  ASSERT_GE(reported.size(), 5u);
  ASSERT_LT(reported.size(), size_t(kSamples));
  std::vector<int> finished;
  for (int k = 1; k <= kSamples; ++k) {
    const fs::path folder = Here() / "kept" / SampleFolderName(k);
    ASSERT_TRUE(fs::is_regular_file(folder / "sand_generated.rv5d")) << k;
    if (fs::exists(folder / "sand_generated.rv5o")) {
      finished.push_back(k);
    } else {
      // Nothing half-written, nothing of the runner.
      EXPECT_EQ(Entries(folder), std::vector<std::string>{"sand_generated.rv5d"}) << k;
    }
  }
  EXPECT_EQ(finished, reported);

  const TRun collect = Design(Here(), "reliability --collect kept --csv c.csv");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  const int done = static_cast<int>(finished.size()), missing = kSamples - done;
  EXPECT_NE(collect.Out.find("Samples: " + std::to_string(kSamples) + " analysed, " + std::to_string(done) +
                             " closed, " + std::to_string(missing) + " did not close"),
            std::string::npos)
      << collect.Out;
  // The closure check's row: its samples and failures.
  const size_t at = collect.Out.find("\np-y analysis closes ");
  ASSERT_NE(at, std::string::npos) << collect.Out;
  std::istringstream row(collect.Out.substr(at + 21));
  int samples = 0, failures = 0;
  row >> samples >> failures;
  EXPECT_EQ(samples, kSamples);
  EXPECT_EQ(failures, missing);
  const int firstMissing = done < kSamples && finished.back() == done ? done + 1 : 0;
  if (firstMissing) {
    EXPECT_NE(collect.Out.find("sample " + std::to_string(firstMissing) +
                               ": not run: no report: the sample's job has not run"),
              std::string::npos);
  }
  const auto rows = CsvRows(Here() / "c.csv");
  ASSERT_EQ(rows.size(), size_t(kSamples + 1));
  const size_t closes = Column(rows[0], "p-y analysis closes");
  for (int k = 1; k <= kSamples; ++k) {
    const bool ran = std::binary_search(finished.begin(), finished.end(), k);
    EXPECT_EQ(rows[size_t(k)][closes], ran ? "pass" : "FAIL") << k;
  }
}

// SIGTERM while the samples of a large study are written, before any runs:
// the tool stops between two samples instead of writing them all first.  A
// kept study keeps the samples written, whole, with their jobs; --collect
// counts the others as not run and says they were never written.  A local
// study leaves no temporary folder.  The order of events, not the time:
// the signal came once sample 10 was written, and the writing ended before
// the last sample and before any run.
TEST_F(ReliabilityTool, AStopWhileTheSamplesAreWrittenEndsTheWriting) {
  constexpr int kSamples = 3000;
  const std::string n = std::to_string(kSamples);
  const fs::path tmp = Here() / "tmp", kept = Here() / "kept";
  fs::create_directories(tmp);
  const TRun run = StopWhen({"reliability", "--samples", n, "--seed", "1", "-j", "2", "--study", kept.string(),
                             kSand.string()},
                            tmp, [&](const std::string&) { return fs::exists(kept / SampleFolderName(11)); },
                            SIGTERM);
  EXPECT_EQ(run.Status, 130) << run.Err;
  EXPECT_NE(run.Err.find("cancelled while the samples were written"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("] sample "), std::string::npos) << run.Err;  // no sample ran
  EXPECT_TRUE(fs::is_empty(tmp));
  int written = 0;
  while (fs::exists(kept / SampleFolderName(written + 1))) ++written;
  EXPECT_GE(written, 10);
  EXPECT_LT(written, kSamples);
  EXPECT_NE(run.Err.find("keeps the " + std::to_string(written) + " samples written of " + n), std::string::npos)
      << run.Err;
  // Every folder written holds its whole sample and nothing of a run; none
  // beyond.
  for (int k = 1; k <= written; ++k) {
    EXPECT_EQ(Entries(kept / SampleFolderName(k)), std::vector<std::string>{"sand_generated.rv5d"}) << k;
  }
  size_t folders = 0;
  for (const auto& e : fs::directory_iterator(kept)) folders += e.path().filename().string().rfind("sample-", 0) == 0;
  EXPECT_EQ(folders, size_t(written));
  const std::string jobs = test::readTextFile(kept / "jobs.txt");
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), written);

  // Run the first three jobs, collect: a sample written whose job has not
  // run and one never written are both counted as not run, each named for
  // what it is.
  ASSERT_EQ(RunShell(Here(), "head -n 3 kept/jobs.txt | sh").Status, 0);
  const TRun collect = Design(Here(), "reliability --collect kept");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_NE(collect.Out.find("Samples: " + n + " analysed, 3 closed, " + std::to_string(kSamples - 3) +
                             " did not close"),
            std::string::npos)
      << collect.Out.substr(0, 2000);
  EXPECT_NE(collect.Out.find("sample 4: not run: no report: the sample's job has not run"), std::string::npos);
  EXPECT_NE(collect.Out.find("sample " + std::to_string(written + 1) +
                             ": not run: no data file: the study was stopped before the sample was written"),
            std::string::npos);

  // The local study, stopped alike, leaves nothing in TMPDIR.
  const TRun local = StopWhen({"reliability", "--samples", n, "--seed", "1", "-j", "2", kSand.string()}, tmp,
                              [&](const std::string&) {
                                for (const auto& e : fs::directory_iterator(tmp)) {
                                  if (fs::exists(e.path() / "study" / SampleFolderName(11))) return true;
                                }
                                return false;
                              },
                              SIGINT);
  EXPECT_EQ(local.Status, 130) << local.Err;
  EXPECT_NE(local.Err.find("cancelled while the samples were written"), std::string::npos) << local.Err;
  EXPECT_EQ(local.Err.find("] sample "), std::string::npos) << local.Err;
  EXPECT_TRUE(fs::is_empty(tmp));
}

// The runner processes of a study: the children of `parent`.
std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> pids;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::istringstream stat(test::readTextFile(e.path() / "stat"));
    std::string pid, comm, state;
    pid_t ppid = 0;
    // "pid (comm) state ppid": the runner's name has no blank.
    if (stat >> pid >> comm >> state >> ppid && ppid == parent && comm == "(ramvex-run)") {
      pids.push_back(std::stoi(pid));
    }
  }
  return pids;
}

// A runner process brought down in the middle of its batch fails the sample
// it was at, with the signal named, and the rest of its batch still runs:
// the study ends with every other sample closed.
TEST_F(ReliabilityTool, ARunnerBroughtDownFailsOneSampleOnly) {
  constexpr int kSamples = 120;  // one process: a batch of 30
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  const std::string tool = (kBin / "ramvex-design").string();
  const std::string dir = (Here() / "kept").string();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    const int out = open((Here() / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    execl(tool.c_str(), tool.c_str(), "reliability", "--samples", std::to_string(kSamples).c_str(), "--seed", "4",
          "-j", "1", "--study", dir.c_str(), kSand.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errPipe[1]);
  std::string err;
  char buf[256];
  while (err.find("[4/") == std::string::npos) {
    const ssize_t n = read(errPipe[0], buf, sizeof buf);
    if (n <= 0) break;
    err.append(buf, static_cast<size_t>(n));
  }
  const std::vector<pid_t> runners = Children(pid);
  ASSERT_EQ(runners.size(), 1u) << err;
  kill(runners[0], SIGKILL);
  for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
  close(errPipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << err;
  ASSERT_EQ(WEXITSTATUS(status), 0) << err;
  // Every sample told once.
  for (int k = 1; k <= kSamples; ++k) {
    const std::string told = "[" + std::to_string(k) + "/" + std::to_string(kSamples) + "] sample ";
    EXPECT_NE(err.find(told), std::string::npos) << told;
  }
  const std::string out = test::readTextFile(Here() / "out.txt");
  EXPECT_NE(out.find("Samples: " + std::to_string(kSamples) + " analysed, " + std::to_string(kSamples - 1) +
                     " closed, 1 did not close"),
            std::string::npos)
      << out << err;
  EXPECT_NE(out.find(": not run: ended by signal 9 (Killed)"), std::string::npos) << out;
  // The broken sample keeps no outputs, and of its messages only the
  // runner's: the engine's progress lines of the broken run are gone.
  int broken = 0;
  for (int k = 1; k <= kSamples; ++k) {
    const fs::path folder = Here() / "kept" / SampleFolderName(k);
    if (fs::exists(folder / "sand_generated.rv5o")) continue;
    ++broken;
    EXPECT_FALSE(fs::exists(folder / "sand_generated.rv5p"));
    EXPECT_EQ(test::readTextFile(folder / "run.err"), "ramvex-run: ended by signal 9 (Killed)\n");
  }
  EXPECT_EQ(broken, 1);
  // The kept folder collects to the same study.
  const TRun collect = Design(Here(), "reliability --collect kept");
  ASSERT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_EQ(collect.Out, out);
}

}  // namespace
}  // namespace ramvex
