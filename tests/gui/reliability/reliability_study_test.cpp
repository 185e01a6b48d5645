// The rules of a reliability study without a run: its file, its job lines,
// how each sample counts in the outputs and checks, its CSV, and its
// collecting on a thread of its own, stopped or destroyed halfway.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "ProjectInputs.h"
#include "ReliabilityStudy.h"
#include "StudyCollection.h"
#include "UncertainInput.h"
#include "../../benchmarks/five_stage_job.h"
#include "golden.h"

namespace ramvex {
namespace {

TStudyPlan Plan() {
  TStudyPlan plan;
  plan.DataName = "wall one.rv5d";
  plan.Samples = 4;
  plan.Seed = 18446744073709551615ULL;
  plan.InputsFrom = "vary.txt";
  plan.Spec = ParseVaryFile(
      "layer 1 friction angle = normal mean 32 cov 0.1 min 20 max 45\n"
      "layer 1 unit weight = uniform 110 130\n"
      "correlate layer 1 friction angle, layer 1 unit weight = 0.5\n");
  return plan;
}

TEST(StudyFile, ReadsBackWhatItWrites) {
  const TStudyPlan plan = Plan();
  EXPECT_EQ(ParseStudyText(StudyText(plan)), plan);
}

TEST(StudyFile, NamesWhatIsWrong) {
  const std::string good = StudyText(Plan());
  struct TCase {
    std::string From, To, Message;
  };
  const std::vector<TCase> cases = {
      {"RAMVEX reliability study 1", "RAMVEX reliability study", "line 1: "},
      {"samples = 4", "samples = four", "line 3: the samples must be a whole number"},
      {"seed = 18446744073709551615", "seed = 18446744073709551616", "line 4: the seed must be a whole number"},
      {"seed = 18446744073709551615\n", "", "needs the data file, samples and seed"},
      {"inputs from = vary.txt", "inputs form = vary.txt", "line 5: \"inputs form\" is not"},
      {"samples = 4", "samples = 0", "1 to 99999 samples"},
      {"cov 0.1 min 20", "cov 0.1 mini 20", "the inputs after line 6, line 1: "},
  };
  for (const TCase& c : cases) {
    std::string text = good;
    ASSERT_NE(text.find(c.From), std::string::npos) << c.From;
    text.replace(text.find(c.From), c.From.size(), c.To);
    try {
      ParseStudyText(text);
      ADD_FAILURE() << "accepted: " << c.To;
    } catch (const EReliabilityError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

TEST(StudySamples, AreTheHypercubeThroughEachQuantileAndKeepTheirSeed) {
  TStudyPlan plan = Plan();
  plan.Spec.Correlations.clear();
  plan.Samples = 50;
  const TSampleMatrix values = StudySamples(plan);
  const TSampleMatrix uniforms = LatinHypercube(50, 2, plan.Seed);
  for (size_t k = 0; k < 2; ++k) {
    for (size_t i = 0; i < 50; ++i) {
      EXPECT_EQ(values.Values[k][i], plan.Spec.Inputs[k].Distribution.Quantile(uniforms.Values[k][i]));
    }
  }
  // The correlation reorders each column and keeps its values.
  const TSampleMatrix correlated = StudySamples([&] {
    TStudyPlan p = Plan();
    p.Samples = 50;
    return p;
  }());
  for (size_t k = 0; k < 2; ++k) {
    std::vector<double> a = values.Values[k], b = correlated.Values[k];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
  }
  EXPECT_GT(SpearmanCorrelation(correlated.Values[0], correlated.Values[1]), 0.4);
}

TEST(StudyJobs, QuoteEveryPathForTheShell) {
  const std::string line = SampleJobLine("/opt/it's/ramvex-run", "/data/a b", "w.rv5d", 7);
  EXPECT_EQ(line,
            "'/opt/it'\\''s/ramvex-run' -o '/data/a b/sample-00007' '/data/a b/sample-00007/w.rv5d' "
            ">'/data/a b/sample-00007/run.out' 2>'/data/a b/sample-00007/run.err'");
  EXPECT_EQ(SampleFolderName(12345), "sample-12345");
  EXPECT_NE(SlurmScriptText("/data/a b").find("sed -n \"${SLURM_ARRAY_TASK_ID}p\" '/data/a b/jobs.txt'"),
            std::string::npos);
}

TCaseCheck Check(const std::string& name, TCheckState state, double utilisation = 0, const std::string& note = "") {
  return {name, state, utilisation, note};
}

// A sample that closed with the given top deflection and checks.
TSampleResult Closed(int sample, double top, std::vector<TCaseCheck> checks) {
  TSampleResult r;
  r.Sample = sample;
  r.Case.Ran = true;
  r.Case.Outcome = TOutcome::Closed;
  r.Case.HasResults = true;
  r.Case.TopDeflection = -top;  // the magnitude counts
  r.Case.Moment = {true, 100.0 * sample, 5};
  r.Case.Shear = {true, -10.0 * sample, 6};
  r.Deflection = {true, top, 0};
  r.Case.Checks = std::move(checks);
  return r;
}

TEST(StudyResults, AFailedSampleFailsClosureAndLeavesTheOtherChecks) {
  TStudyPlan plan = Plan();
  std::vector<TSampleResult> samples;
  samples.push_back(Closed(1, 1.0, {Check("p-y analysis closes", TCheckState::Pass),
                                    Check("Deflection", TCheckState::Pass, 0.5),
                                    Check("Bending moment", TCheckState::NotChecked, 0, "no moment capacity set")}));
  // Not closed: a report, and the verdict's closure check failed.
  TSampleResult notClosed = Closed(2, 9.0, {Check("p-y analysis closes", TCheckState::Fail),
                                             Check("Deflection", TCheckState::Fail, 4.5)});
  notClosed.Case.Outcome = TOutcome::DeflectionExceeded;
  samples.push_back(notClosed);
  // Not run at all.
  TSampleResult lost;
  lost.Sample = 3;
  lost.Case.Message = "no report: the sample's job has not run";
  samples.push_back(lost);
  samples.push_back(Closed(4, 3.0, {Check("p-y analysis closes", TCheckState::Pass),
                                    Check("Deflection", TCheckState::Fail, 1.5),
                                    Check("Bending moment", TCheckState::NotChecked)}));
  TSampleMatrix inputs{4, {{30, 31, 32, 33}, {110, 115, 120, 125}}};
  const TStudyResults s = StudyResultsOf(plan, inputs, samples, "Wall", 1);
  EXPECT_EQ(s.Closed, 2);
  ASSERT_EQ(s.Checks.size(), 4u);
  EXPECT_EQ(s.Checks[0].Name, "p-y analysis closes");
  EXPECT_EQ(s.Checks[0].Samples, 4);
  EXPECT_EQ(s.Checks[0].Failures, 2);
  EXPECT_EQ(s.Checks[1].Name, "Deflection");
  EXPECT_EQ(s.Checks[1].Samples, 2);
  EXPECT_EQ(s.Checks[1].Failures, 1);
  EXPECT_EQ(s.Checks[2].Name, "Bending moment");
  EXPECT_EQ(s.Checks[2].Samples, 0);
  EXPECT_EQ(s.Checks[2].Note, "no moment capacity set");
  EXPECT_EQ(s.Checks[3].Name, kEveryCheck);
  EXPECT_EQ(s.Checks[3].Samples, 4);
  EXPECT_EQ(s.Checks[3].Failures, 3);
  // Outputs: magnitudes of the closed samples only; the utilisation of
  // the checks that give one.
  ASSERT_GE(s.Outputs.size(), 5u);
  EXPECT_EQ(s.Outputs[0].Name, "Top deflection");
  EXPECT_EQ(s.Outputs[0].Unit, "in");
  EXPECT_EQ(s.Outputs[0].Values[0], 1.0);
  EXPECT_TRUE(std::isnan(s.Outputs[0].Values[1]));
  EXPECT_TRUE(std::isnan(s.Outputs[0].Values[2]));
  EXPECT_EQ(s.Outputs[0].Values[3], 3.0);
  EXPECT_EQ(s.Outputs[3].Name, "Largest shear");
  EXPECT_EQ(s.Outputs[3].Values[3], 40.0);
  EXPECT_EQ(s.Outputs.back().Name, "Utilisation, Deflection");
  EXPECT_EQ(s.Outputs.back().Values[3], 1.5);

  std::ostringstream report;
  WriteStudyReport(report, s);
  const std::string text = report.str();
  EXPECT_NE(text.find("Samples: 4 analysed, 2 closed, 2 did not close\n"
                      "  sample 2: allowable deflection exceeded\n"
                      "  sample 3: not run: no report: the sample's job has not run\n"),
            std::string::npos)
      << text;
  const TCheckStatistics closure = CheckStatistics(2, 4);
  EXPECT_NE(text.find(NumberText(closure.PfInterval.Low) + " to " + NumberText(closure.PfInterval.High)),
            std::string::npos);
  EXPECT_NE(text.find("not checked: no moment capacity set"), std::string::npos);

  std::ostringstream csv;
  WriteStudyCsv(csv, s);
  std::istringstream lines(csv.str());
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            "Sample,layer 1 friction angle,layer 1 unit weight,Outcome,Top deflection (in),Largest deflection (in),"
            "Largest moment (in-kips),Largest shear (kips),\"Utilisation, Deflection\",p-y analysis closes,"
            "Deflection,Bending moment,Every check,Message\r");
  EXPECT_EQ(rows[1], "1,30,110,closed,1,1,100,10,0.5,pass,pass,,pass,\r");
  EXPECT_EQ(rows[2], "2,31,115,allowable deflection exceeded,,,,,,FAIL,,,FAIL,\r");
  EXPECT_EQ(rows[3], "3,32,120,not run,,,,,,FAIL,,,FAIL,no report: the sample's job has not run\r");
  EXPECT_EQ(rows[4], "4,33,125,closed,3,3,400,40,1.5,pass,FAIL,,FAIL,\r");
}

namespace fs = std::filesystem;

// A study folder of the sand wall, six samples of seed 5, whose jobs have
// not run.
class CollectStudyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path source = scratch.path() / "source" / "sand_generated.rv5d";
    fs::create_directories(source.parent_path());
    fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d", source);
    project.OpenProject(source);
    plan.DataName = "sand_generated.rv5d";
    plan.Samples = 6;
    plan.Seed = 5;
    plan.InputsFrom = kDefaultInputsSource;
    plan.Spec = DefaultInputs(project);
    values = StudySamples(plan);
    ASSERT_EQ(WriteStudyFolder(scratch.path() / "study", source, project, plan, values).size(), 6u);
  }
  test::ScratchDir scratch;
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TStudyPlan plan;
  TSampleMatrix values;
};

// CollectStudy draws the plan's samples again and counts every sample as
// not run.
TEST_F(CollectStudyTest, ReadsThePlanAndCountsSamplesThatHaveNotRun) {
  // A folder named relative to the current one (the scratch folder).
  const TStudyResults r = CollectStudy("study");
  EXPECT_EQ(r.Plan, plan);
  EXPECT_EQ(r.Inputs.Values, values.Values);
  EXPECT_EQ(r.Title, project.Title);
  EXPECT_EQ(r.Units, project.UnitSystem);
  ASSERT_EQ(r.Samples.size(), 6u);
  EXPECT_EQ(r.Closed, 0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(r.Samples[size_t(k)].Sample, k + 1);
    EXPECT_EQ(r.Samples[size_t(k)].Case.Message, "no report: the sample's job has not run");
  }
  ASSERT_FALSE(r.Checks.empty());
  EXPECT_EQ(r.Checks.front().Name, "p-y analysis closes");
  EXPECT_EQ(r.Checks.front().Failures, 6);
  EXPECT_EQ(r.Checks.back().Name, kEveryCheck);
  EXPECT_EQ(r.Checks.back().Failures, 6);
}

// The stop is asked before each sample, and once it says so the
// collecting ends there with EStudyStopped, whatever samples are left.
TEST_F(CollectStudyTest, AStopEndsTheCollectingBeforeTheNextSample) {
  for (int stopAt : {1, 4, 6}) {
    int asked = 0;
    EXPECT_THROW(CollectStudy("study", [&] { return ++asked == stopAt; }), EStudyStopped) << stopAt;
    EXPECT_EQ(asked, stopAt);
  }
  int asked = 0;
  EXPECT_EQ(CollectStudy("study", [&] { return ++asked > 6; }).Samples.size(), 6u);
  EXPECT_EQ(asked, 6);
}

// The progress is told after each sample read, of the study's samples,
// and not for a sample the stop ended the collecting before.
TEST_F(CollectStudyTest, TellsTheSamplesReadAfterEachOne) {
  std::vector<std::pair<int, int>> told;
  const auto tell = [&](int read, int samples) { told.emplace_back(read, samples); };
  CollectStudy("study", {}, tell);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
  told.clear();
  int asked = 0;
  EXPECT_THROW(CollectStudy("study", [&] { return ++asked == 4; }, tell), EStudyStopped);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}}));
}

// A collection on its own thread, watched as a window watches it: each
// news is waited for, then the state polled, until it has ended.
class StudyCollectionTest : public CollectStudyTest {
 protected:
  std::function<void()> News() {
    return [this] {
      const std::lock_guard hold(lock);
      ++news;
      told.notify_all();
    };
  }
  // The states polled after each news until `until` holds of one.
  std::vector<TStudyCollection::TState> Watch(TStudyCollection& c,
                                              const std::function<bool(const TStudyCollection::TState&)>& until) {
    std::vector<TStudyCollection::TState> states;
    for (int seen = 0;;) {
      {
        std::unique_lock hold(lock);
        told.wait(hold, [&] { return news > seen; });
        seen = news;
      }
      states.push_back(c.Poll());
      if (until(states.back())) return states;
    }
  }
  static bool Ended(const TStudyCollection::TState& s) { return s.Ended; }
  // Sample 5's run.err made a pipe: reading it back waits there until a
  // writer has opened and closed it.
  fs::path Pipe() {
    const fs::path pipe = fs::absolute("study") / SampleFolderName(5) / "run.err";
    EXPECT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    return pipe;
  }
  // Waits until the collecting has opened the pipe (only then can a writer
  // open it without waiting) and keeps it open: the collecting is then
  // inside sample 5, past its check for a stop, and stays there until
  // Release.  A collecting that never gets there fails the test rather
  // than leaving it waiting.
  static int HoldInsideSample(const fs::path& pipe) {
    for (int k = 0; k < 20000; ++k) {
      const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) return writer;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the collecting never opened " << pipe;
    return -1;
  }
  static void Release(int writer) {
    if (writer >= 0) close(writer);
  }
  std::mutex lock;
  std::condition_variable told;
  int news = 0;
};

// The study collected beside the caller is the study CollectStudy gives,
// printout for printout; the samples read are told in order, and the end.
TEST_F(StudyCollectionTest, CollectsTheStudyCollectStudyGives) {
  TStudyCollection c(fs::absolute("study"), News());
  const std::vector<TStudyCollection::TState> states = Watch(c, Ended);
  const TStudyCollection::TState& last = states.back();
  EXPECT_EQ(last.Read, 6);
  EXPECT_EQ(last.Samples, 6);
  for (size_t k = 1; k < states.size(); ++k) EXPECT_GE(states[k].Read, states[k - 1].Read);
  TCollectionOutcome outcome = c.TakeOutcome();
  EXPECT_FALSE(outcome.Stopped);
  EXPECT_EQ(outcome.Error, "");
  ASSERT_TRUE(outcome.Results);
  std::ostringstream got, expected;
  WriteStudyReport(got, *outcome.Results);
  WriteStudyReport(expected, CollectStudy("study"));
  EXPECT_EQ(got.str(), expected.str());
}

// A stop is heard before the next sample: held at sample 5, the
// collecting stops after it and says it was stopped.
TEST_F(StudyCollectionTest, AStopEndsItBeforeTheNextSample) {
  const fs::path pipe = Pipe();
  TStudyCollection c(fs::absolute("study"), News());
  const int writer = HoldInsideSample(pipe);
  c.Stop();
  Release(writer);
  const TStudyCollection::TState last = Watch(c, Ended).back();
  EXPECT_EQ(last.Read, 5);
  const TCollectionOutcome outcome = c.TakeOutcome();
  EXPECT_TRUE(outcome.Stopped);
  EXPECT_FALSE(outcome.Results);
}

// Destroyed while it reads a sample, it waits for that sample and stops
// there: the news is not told after it has gone.
TEST_F(StudyCollectionTest, DestroyedWhileItReadsItStopsAndWaits) {
  const fs::path pipe = Pipe();
  auto c = std::make_unique<TStudyCollection>(fs::absolute("study"), News());
  const int writer = HoldInsideSample(pipe);
  // Released once the destruction waits for the thread.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Release(writer);
  });
  c.reset();
  release.join();
  const int after = [&] {
    const std::lock_guard hold(lock);
    return news;
  }();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::lock_guard hold(lock);
  EXPECT_EQ(news, after);
}

// A folder that holds no study ends the collecting with the reason, as
// CollectStudy names it.
TEST_F(StudyCollectionTest, AFolderWithoutAStudyEndsWithTheReason) {
  TStudyCollection c("nowhere", News());
  EXPECT_EQ(Watch(c, Ended).back().Samples, 0);
  const TCollectionOutcome outcome = c.TakeOutcome();
  EXPECT_FALSE(outcome.Results);
  EXPECT_FALSE(outcome.Stopped);
  EXPECT_EQ(outcome.Error, "nowhere holds no study.txt: give the folder that --emit-jobs or --study wrote");
}

// The study written from one project opened once writes every sample's
// data file byte for byte as the project reopened for each sample does
// (the way the study was written before): a sample never carries anything
// of the one before it, in an unstaged wall and in every stage of a staged
// one.
struct TWrittenStudy {
  fs::path Source, Folder;
  TStudyPlan Plan;
  TSampleMatrix Values;
  std::vector<int> Written;
};

TWrittenStudy WriteStudy(const fs::path& scratch, const std::string& name, const std::string& text,
                         const std::string& vary, int samples, const std::function<bool()>& stop = {}) {
  TWrittenStudy w;
  w.Source = scratch / "source" / name;
  fs::create_directories(w.Source.parent_path());
  SaveTextFile(w.Source, text);
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  project.OpenProject(w.Source);
  w.Plan.DataName = name;
  w.Plan.Samples = samples;
  w.Plan.Seed = 11;
  w.Plan.InputsFrom = vary.empty() ? kDefaultInputsSource : "vary.txt";
  w.Plan.Spec = vary.empty() ? DefaultInputs(project) : ParseVaryFile(vary);
  w.Values = StudySamples(w.Plan);
  w.Folder = scratch / "study";
  w.Written = WriteStudyFolder(w.Folder, w.Source, project, w.Plan, w.Values, stop);
  return w;
}

// Sample k as each sample was written before: the project opened afresh
// from a copy of the source in a folder of its own (a staged project's
// stage files go beside it) and rewritten by the sample.
std::string ReopenedSample(const TWrittenStudy& w, const fs::path& scratch, int k) {
  const fs::path copy = scratch / ("reopened-" + std::to_string(k)) / w.Plan.DataName;
  fs::create_directories(copy.parent_path());
  fs::copy_file(w.Source, copy);
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  project.OpenProject(copy);
  std::vector<double> values;
  for (const std::vector<double>& column : w.Values.Values) values.push_back(column[size_t(k - 1)]);
  ApplySample(project, w.Plan.Spec.Inputs, values);
  return project.AnalysisText();
}

TEST(WriteStudyFolder, EverySampleIsWhatReopeningTheProjectWrites) {
  std::string fiveStages;
  for (int k = 1; k <= 5; ++k) fiveStages += bench::FiveStageJobStage(k, 5, 96.0 + 24.0 * k);
  const std::string sand = test::readTextFile(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d");
  const std::string threeStages =
      test::readTextFile(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "three_stages.rv5d");
  struct TCase {
    std::string Name, Text, Vary;
  };
  for (const TCase& c : {TCase{"sand_generated.rv5d", sand, ""},
                         TCase{"sand_generated.rv5d", sand,
                               "layer 1 friction angle = normal mean 32 cov 0.1 min 20 max 45\n"
                               "water backfill = uniform 100 300\n"
                               "wall EI = lognormal mean 5e10 cov 0.2\n"},
                         TCase{"five stages.rv5d", fiveStages,
                               "wall EI = lognormal mean 5.336e9 cov 0.2\n"},
                         TCase{"three_stages.rv5d", threeStages, "wall EI = normal mean 4e9 cov 0.1 min 1e9\n"}}) {
    SCOPED_TRACE(c.Name + " " + c.Vary);
    test::ScratchDir scratch;
    const TWrittenStudy w = WriteStudy(scratch.path(), c.Name, c.Text, c.Vary, 8);
    ASSERT_EQ(w.Written, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::string first;
    for (int k = 1; k <= 8; ++k) {
      const std::string written = test::readTextFile(w.Folder / SampleFolderName(k) / c.Name);
      EXPECT_EQ(written, ReopenedSample(w, scratch.path(), k)) << "sample " << k;
      // Each sample differs from the others: the comparison is not of the
      // project as given.
      if (k == 1) first = written;
      else EXPECT_NE(written, first) << "sample " << k;
    }
    EXPECT_NE(first, c.Text);
  }
}

// A stop asked for while the samples are written ends the writing before
// the next sample: the samples written so far are whole, no later folder
// is made.
TEST(WriteStudyFolder, AStopEndsTheWritingBetweenSamples) {
  test::ScratchDir scratch;
  const std::string sand = test::readTextFile(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d");
  int asked = 0;
  const TWrittenStudy w = WriteStudy(scratch.path(), "sand_generated.rv5d", sand, "", 50, [&] { return ++asked > 3; });
  EXPECT_EQ(w.Written, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(asked, 4);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(test::readTextFile(w.Folder / SampleFolderName(k) / "sand_generated.rv5d"),
              ReopenedSample(w, scratch.path(), k));
  }
  EXPECT_FALSE(fs::exists(w.Folder / SampleFolderName(4)));
  EXPECT_TRUE(fs::is_regular_file(w.Folder / kStudyFileName));
}

TEST(CollectStudy, NamesAFolderThatHoldsNoReadableStudy) {
  test::ScratchDir scratch;
  auto message = [](const fs::path& folder) {
    try {
      CollectStudy(folder);
    } catch (const EReliabilityError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(message("nowhere"), "nowhere holds no study.txt: give the folder that --emit-jobs or --study wrote");
  fs::create_directories("empty");
  EXPECT_EQ(message("empty"), "empty holds no study.txt: give the folder that --emit-jobs or --study wrote");
  fs::create_directories("wrong");
  SaveTextFile("wrong/study.txt", "a study\n");
  EXPECT_EQ(message("wrong").rfind("wrong/study.txt does not read, line 1: ", 0), 0u) << message("wrong");
  // The plan reads, its project is missing.
  fs::create_directories("lost");
  SaveTextFile("lost/study.txt", StudyText(Plan()));
  EXPECT_EQ(message("lost").rfind("the study's project lost/wall one.rv5d cannot be read: ", 0), 0u)
      << message("lost");
}

}  // namespace
}  // namespace ramvex
