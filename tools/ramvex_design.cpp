// Design checks from the command line: the embedment sweep and the mesh
// check of a wall data file.
//
//   ramvex-design length --from L1 --to L2 --step DL [options] WALL.rv5d
//   ramvex-design mesh [options] WALL.rv5d
//   ramvex-design code --approach DA1|DA2|DA3|LRFD|all [options] WALL.rv5d
//   ramvex-design reliability --samples N --seed S [options] WALL.rv5d
//   ramvex-design reliability --study DIR [--run-only] --samples N --seed S [options] WALL.rv5d
//   ramvex-design reliability --collect DIR [--csv FILE]
//
// Every case is the project rewritten through the project object (wall
// length, or increment length with every node reference scaled), saved in a
// folder of its own and analysed by a separate ramvex-run process: the
// engine keeps its working files in the current directory and is not
// re-entrant, so parallel runs need separate processes and folders.  All
// folders live under one temporary folder, removed at the end and on
// SIGINT, SIGTERM or SIGHUP after the running cases have been stopped;
// only the study folder of --study is the user's and is kept.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CodeVerdict.h"
#include "DesignCheck.h"
#include "DesignCriteria.h"
#include "FactoredProject.h"
#include "LimitEquilibrium.h"
#include "PartialFactors.h"
#include "PlotFile.h"
#include "ProgramData.h"
#include "ProjectInputs.h"
#include "ReliabilityStudy.h"
#include "ResultsSummary.h"

namespace fs = std::filesystem;
using namespace ramvex;

namespace {

enum TExit {
  kDone = 0,
  kNoVerdict = 1,  // a mesh check whose runs did not both close
  kUsage = 2,
  kNoDataFile = 3,
  kNoRunner = 4,
  kNoWorkFolder = 5,
  kNoCsv = 7,
  kCheckFailed = 8,  // a design to a code whose verdict is a failure
  kCancelled = 130,
};

const char kUsageText[] =
    "usage: ramvex-design length --from L1 --to L2 --step DL [--max-deflection D]\n"
    "                            [--tolerance T] [-j N] [--csv FILE] WALL.rv5d\n"
    "       ramvex-design mesh [-j N] [--csv FILE] WALL.rv5d\n"
    "       ramvex-design code --approach DA1|DA2|DA3|LRFD|all [-j N] [--csv FILE] WALL.rv5d\n"
    "       ramvex-design reliability --samples N --seed S [-j N] [--csv FILE] [--vary FILE]\n"
    "                                 [--emit-jobs DIR | --study DIR] [--run-only] WALL.rv5d\n"
    "       ramvex-design reliability --collect DIR [--csv FILE]\n";

const char kHelpText[] =
    "\n"
    "Design checks of a wall by repeated analysis.\n"
    "\n"
    "length  analyses the wall at every length from L1 to L2 by DL (feet in US\n"
    "        projects, metres in SI ones; each a whole number of increments of the\n"
    "        project's increment length, at most 300).  Each row gives the length,\n"
    "        the embedment below the excavation, the top deflection, the largest\n"
    "        moment and shear with their depths, the tieback forces and how the\n"
    "        run ended; a length whose run fails keeps its row with the engine's\n"
    "        message.  Every length is held to the project's design checks (the\n"
    "        criteria file WALL.rv5c beside the data file, else the defaults):\n"
    "        the p-y analysis closes, the embedment reaches the factor of safety\n"
    "        by limit equilibrium, and the deflection, moment and tieback forces\n"
    "        stay within the limit and capacities given; the Checks column names\n"
    "        what fails.  Then the recommended length, the shortest that passes\n"
    "        every check (and keeps the top deflection within D when given), and\n"
    "        the critical length, from which on the top deflection differs by\n"
    "        less than T from the longest wall's.\n"
    "mesh    analyses the wall at h and at h/2 (or, beyond 300 increments, at 2h\n"
    "        and h when every node reference is even) and reports the change of\n"
    "        the top deflection, largest moment and shear and tieback forces: the\n"
    "        mesh is adequate when every change is under 2 %.\n"
    "        A staged project is studied whole: the wall of every stage takes the\n"
    "        length (or the mesh), the embedment is below the deepest excavation\n"
    "        of all stages, each case runs every stage and its checks hold in\n"
    "        every stage.  A length that a stage's rows cannot take keeps its row\n"
    "        with a message that names the stage.\n"
    "reliability  analyses N samples of the wall's uncertain inputs (a Latin\n"
    "        hypercube drawn with the seed S): the inputs of the --vary file, else\n"
    "        the project's own, the \"vary\" lines of WALL.rv5c (each \"vary \" and a\n"
    "        line of a --vary file, as the program's Reliability Study window\n"
    "        keeps them), else every parameter of every soil layer about its\n"
    "        value with the default spread; the printout says which.  Each sample is the project as given rewritten by the\n"
    "        sample and held to the design checks of WALL.rv5c.  It prints the\n"
    "        inputs, per output (top and largest deflection, largest moment and\n"
    "        shear, tieback forces, embedment factor, utilisations) the mean,\n"
    "        standard deviation and 5, 50 and 95 % percentiles, per check the\n"
    "        probability of failure Pf with its 95 % interval and the reliability\n"
    "        index beta, and the rank correlation of each input with each output.\n"
    "        A sample that does not close fails the check \"p-y analysis closes\";\n"
    "        the outputs and the other checks are over the samples that closed.\n"
    "        Each ramvex-run process analyses a batch of samples one after another\n"
    "        (N / (4 x j), at least 1), each with the engine loaded afresh.\n"
    "\n"
    "Options:\n"
    "  --from L1, --to L2, --step DL  the wall lengths of the sweep\n"
    "  --max-deflection D  largest acceptable top deflection (in for US projects,\n"
    "                      m for SI ones)\n"
    "  --approach A        the design approach of code: DA1, DA2, DA3, LRFD or all\n"
    "  --samples N         samples of a reliability study (1 to 99999)\n"
    "  --seed S            seed of its Latin hypercube (a whole number): the same\n"
    "                      seed gives the same samples on every machine\n"
    "  --vary FILE         the uncertain inputs, one a line:\n"
    "                        layer 1 friction angle = normal mean 32 cov 0.1 min 20 max 45\n"
    "                        layer 2 cohesion = lognormal mean 50 cov 0.3\n"
    "                        water backfill = uniform 2 4\n"
    "                        correlate layer 1 friction angle, layer 1 unit weight = 0.5\n"
    "  --emit-jobs DIR     write the samples into the new folder DIR with jobs.txt (one\n"
    "                      ramvex-run command a sample), slurm.sh and study.txt, and\n"
    "                      print how to run them with GNU parallel or Slurm\n"
    "  --study DIR         write the samples into the new folder DIR as --emit-jobs\n"
    "                      does, run them here and print the study; DIR is kept,\n"
    "                      also when the study is stopped, and --collect DIR later\n"
    "                      gives the same printout and CSV\n"
    "  --run-only          with --study: run the samples and end there, printing\n"
    "                      nothing; --collect DIR then makes the study's statistics\n"
    "                      (the program's Reliability Study window collects the\n"
    "                      folder itself, with its own progress and Cancel)\n"
    "  --collect DIR       the study's statistics from the runs of a DIR written by\n"
    "                      --emit-jobs or --study; a sample whose job has not run\n"
    "                      fails the check \"p-y analysis closes\"; DIR is only\n"
    "                      read, and a stop ends the collecting between samples\n"
    "  --tolerance T       change of the top deflection, in percent, below which\n"
    "                      a longer wall gains nothing (default 5)\n"
    "  -j N                cases analysed at once (default: the number of cores)\n"
    "  --csv FILE          write the cases to FILE as CSV\n"
    "  --help              print this text and exit\n"
    "\n"
    "Every case is a separate run of ramvex-run (found beside this program) on the\n"
    "project saved at that length or mesh, in a temporary folder of its own.  The\n"
    "runs are independent commands: for studies beyond one machine, save the\n"
    "project at each length and spread the 'ramvex-run --summary -o FOLDER\n"
    "WALL.rv5d' commands with GNU parallel or a cluster's scheduler.  Progress goes\n"
    "to standard error as '[k/n]' lines.  Ctrl-C stops the running cases and\n"
    "removes every temporary folder; the folder of --study is kept with the samples\n"
    "that finished.  A reliability study also stops between the samples it writes;\n"
    "the folder of --study or --emit-jobs then keeps those written, with their jobs.\n"
    "\n"
    "Exit status: 0 when the study was made (failed lengths are part of it); 1 when\n"
    "a mesh check has no verdict because a run did not close; 2 for a wrong command\n"
    "line or a study that cannot be set up; 3 when the data file or its design\n"
    "criteria cannot be read; 4 when ramvex-run cannot be started; 5 when no\n"
    "working folder can be made; 7 when the CSV file cannot be written; 8 when a\n"
    "design to a code fails a check; 130 when cancelled.  A reliability study gives\n"
    "0 when it was made (samples that fail are part of it), 3 when the --vary file or\n"
    "the study.txt of --collect cannot be read, and 5 when the folder of --emit-jobs\n"
    "or --study cannot be written or already holds files.\n";

// The signals that stop a study, and SIGCHLD, are blocked for the whole
// run and taken synchronously, so that none arrives between a look at the
// running cases and the wait for the next event.
volatile sig_atomic_t g_cancel = 0;

sigset_t StudySignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&set, s);
  return set;
}

// A stop that came while the study was being set up.
void TakePendingStop() {
  sigset_t pending;
  sigpending(&pending);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&pending, s)) {
      const sigset_t set = StudySignals();
      const timespec none{0, 0};
      const int signo = sigtimedwait(&set, nullptr, &none);
      if (signo == SIGINT || signo == SIGTERM || signo == SIGHUP) g_cancel = signo;
    }
  }
}

int Usage(const std::string& message = {}) {
  if (!message.empty()) std::fprintf(stderr, "ramvex-design: %s\n", message.c_str());
  std::fputs(kUsageText, stderr);
  std::fputs("Try 'ramvex-design --help' for more information.\n", stderr);
  return kUsage;
}

bool ParseNumber(const char* text, double& value) {
  std::string s = text;
  if (!s.empty() && s.back() == '%') s.pop_back();
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value);
}

fs::path ProgramFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : self.parent_path();
}

struct TOptions {
  std::string Mode;
  std::optional<double> From, To, Step, MaxDeflection;
  double Tolerance = 0.05;
  int Jobs = 0;
  std::string Approach;
  std::optional<int> Samples;
  std::optional<std::uint64_t> Seed;
  std::string Vary, Emit, Study, Collect;
  bool RunOnly = false;
  std::string Csv;
  std::string Data;
};

// One case of the study: its folder, the project saved there, and what the
// run gave.
struct TCase {
  std::string Label;  // a design situation's key; empty for a length or mesh
  fs::path Folder;
  fs::path Data;
  bool Prepared = false;
  TCaseResult Result;
};

// Removes the study's folder on every way out.
struct TWorkFolder {
  fs::path Path;
  ~TWorkFolder() {
    std::error_code ec;
    if (!Path.empty()) fs::remove_all(Path, ec);
  }
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A message that names a file of the study's private folder: the copy of the
// data file becomes the user's own file, a case's file its bare name, so
// that no temporary path reaches the user.
std::string HidePrivate(std::string text, const fs::path& work, const fs::path& data) {
  auto replaceAll = [&text](const std::string& from, const std::string& to) {
    for (size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  };
  if (work.empty()) return text;
  replaceAll((work / "source" / data.filename()).string(), data.string());
  const std::string prefix = work.string() + "/";
  for (size_t at; (at = text.find(prefix)) != std::string::npos;) {
    // "<work>/case-3/wall.rv5o" -> "wall.rv5o"; the folder alone -> "".
    size_t end = at + prefix.size();
    if (text.compare(end, 5, "case-") == 0) {
      const size_t slash = text.find('/', end);
      end = slash == std::string::npos ? text.size() : slash + 1;
    }
    text.erase(at, end - at);
  }
  replaceAll(work.string(), "the working folder");
  return text;
}

// The project reader separates its lines for a message box.
std::string OneLine(std::string text) {
  for (size_t at; (at = text.find_first_of("\r\n")) != std::string::npos;) {
    const size_t end = text.find_first_not_of("\r\n", at);
    text.replace(at, (end == std::string::npos ? text.size() : end) - at, ": ");
  }
  return text;
}

// The runner's own words when it failed before the engine wrote a report.
std::string RunnerMessage(const fs::path& errors, int status) {
  std::istringstream in(ReadText(errors));
  std::string message;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ramvex-run: ", 0) == 0) line.erase(0, 12);
    if (line.empty() || line.rfind("usage:", 0) == 0 || line.rfind("Try ", 0) == 0) continue;
    if (!message.empty()) message += "; ";
    message += line;
  }
  if (message.empty()) message = "ramvex-run ended with status " + std::to_string(status);
  return message;
}

// The runner's processes.  Each runs one case (-o into its folder, as a
// line of jobs.txt does), or, in batches, several cases one after another
// with --logs, each case's messages in its own folder and one line on a
// pipe as each is done, so that progress is told per case; every case of a
// batch still has the engine loaded afresh.
class TRunner {
 public:
  // judge: hold every case to the criteria's verdict (a length or mesh
  // study); a design to a code judges its combinations itself.
  TRunner(fs::path runner, TProgramData& project, std::vector<TCase>& cases, int jobs, TDesignCriteria criteria,
          bool judge = true)
      : runner_(std::move(runner)),
        project_(project),
        cases_(cases),
        jobs_(jobs),
        criteria_(criteria),
        judge_(judge),
        caseTables_(CreateProjectTables()),
        caseProject_(*caseTables_) {}
  ~TRunner() {
    if (signals_ >= 0) close(signals_);
  }
  TRunner(const TRunner&) = delete;
  TRunner& operator=(const TRunner&) = delete;

  // Up to `size` cases a process; the runner's own working folders go into
  // `scratch`, never into a case's folder.
  void UseBatches(int size, const fs::path& scratch) {
    batch_ = std::max(1, size);
    scratch_ = scratch;
  }
  // The caller reads the cases' results from their folders itself: a case
  // that closed is not read back here only to say so.
  void OutcomesOnly() { outcomesOnly_ = true; }

  // Runs every prepared case; false when cancelled (the running cases are
  // stopped and waited for).
  bool Run() {
    total_ = 0;
    for (const TCase& c : cases_) total_ += c.Prepared ? 1 : 0;
    for (size_t k = 0; k < cases_.size();) {
      std::vector<size_t> group;
      for (; k < cases_.size() && group.size() < static_cast<size_t>(batch_ ? batch_ : 1); ++k) {
        if (cases_[k].Prepared) group.push_back(k);
      }
      if (!group.empty()) queue_.push_back(std::move(group));
    }
    const sigset_t set = StudySignals();
    signals_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    TakePendingStop();
    while (true) {
      while (!g_cancel && running_.size() < static_cast<size_t>(jobs_) && !queue_.empty()) {
        std::vector<size_t> group = std::move(queue_.front());
        queue_.pop_front();
        Start(std::move(group));
      }
      if (g_cancel) break;
      if (running_.empty()) return true;
      int status = 0;
      const pid_t pid = waitpid(-1, &status, WNOHANG);
      if (pid > 0) {
        Ended(pid, status);
      } else if (pid == 0 || errno == EINTR) {
        Wait();
      } else {
        break;
      }
    }
    StopAll();
    return !g_cancel;
  }

  // The cases that were running, or waiting in a running batch, when the
  // study was stopped.
  const std::vector<size_t>& Stopped() const { return stopped_; }

 private:
  struct TJob {
    std::vector<size_t> Cases;
    size_t Done = 0;  // cases the batch has told as done
    int Pipe = -1;    // the batch's lines; -1 for a single case
    bool Open = false;
    std::string Lines;
  };

  void Start(std::vector<size_t> group) {
    TJob job;
    job.Cases = std::move(group);
    const bool batch = batch_ > 0;
    // The single case runs in its folder; a batch in the scratch folder,
    // its lines on a pipe and the runner's own words in runner.err.
    const fs::path folder = batch ? scratch_ / "runs" : cases_[job.Cases[0]].Folder;
    std::error_code ec;
    if (batch) fs::create_directories(folder, ec);
    const std::string dir = folder.string();
    const std::string out = (folder / "run.out").string();
    const std::string err = (folder / (batch ? "runner.err" : "run.err")).string();
    const std::string runner = runner_.string();
    std::vector<std::string> args = {runner};
    if (batch) {
      args.push_back("--logs");
      for (size_t index : job.Cases) args.push_back(cases_[index].Data.string());
    } else {
      args.insert(args.end(), {"-o", dir, cases_[job.Cases[0]].Data.string()});
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int lines[2] = {-1, -1};
    if (batch && pipe2(lines, O_CLOEXEC) != 0) {
      for (size_t index : job.Cases) NotStarted(index, "no pipe could be made for the run");
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // A process group of its own: a Ctrl-C at the terminal reaches this
      // program alone, which then stops each case in order.
      setpgid(0, 0);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (chdir(dir.c_str()) != 0) _exit(126);
      // The runner's own temporary folder goes inside this folder, so
      // removing the study's folder removes it too.
      setenv("TMPDIR", dir.c_str(), 1);
      const int o = batch ? lines[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (o >= 0) dup2(o, 1);
      if (e >= 0) dup2(e, 2);
      execv(runner.c_str(), argv.data());
      const char msg[] = "ramvex-run: cannot be started\n";
      if (write(2, msg, sizeof msg - 1) < 0) _exit(127);
      _exit(127);
    }
    if (batch) close(lines[1]);
    if (pid < 0) {
      if (batch) close(lines[0]);
      for (size_t index : job.Cases) NotStarted(index, "no process could be started for the run");
      return;
    }
    setpgid(pid, pid);
    job.Pipe = lines[0];
    job.Open = batch;
    running_[pid] = std::move(job);
  }

  void NotStarted(size_t index, const std::string& why) {
    cases_[index].Result.Message = why;
    Report(index);
  }

  // A process ended: the cases it told as done, then the rest.  A batch
  // ended by a signal fails the case it was at and leaves the others to a
  // new batch, so that one case that brings the runner down stops no other.
  void Ended(pid_t pid, int status) {
    auto it = running_.find(pid);
    if (it == running_.end()) return;
    TJob job = std::move(it->second);
    running_.erase(it);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (job.Pipe < 0) {
      Finish(job.Cases[0], code);
      return;
    }
    Drain(job);
    if (job.Done < job.Cases.size()) {
      Finish(job.Cases[job.Done++], code);
      std::vector<size_t> rest(job.Cases.begin() + static_cast<std::ptrdiff_t>(job.Done), job.Cases.end());
      if (!rest.empty()) {
        if (WIFSIGNALED(status)) {
          queue_.push_front(std::move(rest));
        } else {
          // A runner that ended by itself before these would end so again.
          for (size_t index : rest) Finish(index, code);
        }
      }
    }
  }

  // Every line the batch has written, to its end.
  void Drain(TJob& job) {
    while (job.Open) ReadLines(job);
    close(job.Pipe);
  }

  // The lines "[k/n] exit S: FILE" of a batch, each a case done.
  void ReadLines(TJob& job) {
    char buffer[4096];
    const ssize_t n = read(job.Pipe, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      job.Open = false;
      return;
    }
    job.Lines.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = job.Lines.find('\n')) != std::string::npos;) {
      const std::string line = job.Lines.substr(0, end);
      job.Lines.erase(0, end + 1);
      // Only the runner's own lines count.
      unsigned index = 0, total = 0;
      int code = 0, read = 0;
      if (std::sscanf(line.c_str(), "[%u/%u] exit %d:%n", &index, &total, &code, &read) == 3 && read > 0 &&
          job.Done < job.Cases.size()) {
        Finish(job.Cases[job.Done++], code);
      }
    }
  }

  // Waits up to a second for a signal (a stop, or a process that ended)
  // or a batch's line.
  void Wait() {
    std::vector<pollfd> fds = {{signals_, POLLIN, 0}};
    std::vector<TJob*> jobs;
    for (auto& [pid, job] : running_) {
      if (!job.Open) continue;
      fds.push_back({job.Pipe, POLLIN, 0});
      jobs.push_back(&job);
    }
    if (poll(fds.data(), fds.size(), 1000) <= 0) {
      // Without a signal descriptor a stop is still found, once a second.
      if (signals_ < 0) TakePendingStop();
      return;
    }
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info;
      while (read(signals_, &info, sizeof info) == sizeof info) {
        const int signo = static_cast<int>(info.ssi_signo);
        if (signo == SIGINT || signo == SIGTERM || signo == SIGHUP) g_cancel = signo;
      }
    }
    for (size_t k = 0; k < jobs.size(); ++k) {
      if (fds[k + 1].revents & (POLLIN | POLLHUP | POLLERR)) ReadLines(*jobs[k]);
    }
  }

  void Finish(size_t index, int code) {
    TCase& c = cases_[index];
    const fs::path report = c.Folder / (c.Data.stem().string() + ".rv5o");
    const fs::path plot = c.Folder / (c.Data.stem().string() + ".rv5p");
    std::error_code ec;
    if (code > 128 && code < 128 + NSIG) {
      // The runner was brought down: what it wrote is not a run's outcome,
      // and its messages say why it has none.  The engine's progress lines
      // of the broken run go; the runner's own words stay.
      for (const fs::path& f : {report, plot, fs::path(c.Folder / (c.Data.stem().string() + ".rv5r"))}) {
        fs::remove(f, ec);
      }
      std::istringstream was(ReadText(c.Folder / "run.err"));
      std::string kept;
      for (std::string line; std::getline(was, line);) {
        if (line.rfind("ramvex-run: ", 0) == 0) kept += line + "\n";
      }
      std::ofstream(c.Folder / "run.err", std::ios::trunc)
          << kept << "ramvex-run: ended by signal " << code - 128 << " (" << strsignal(code - 128) << ")\n";
    }
    if (outcomesOnly_ && code == 0) {
      c.Result.Ran = true;
      c.Result.Outcome = TOutcome::Closed;
    } else if ((code == 0 || code == 1) && fs::is_regular_file(report, ec)) {
      // 0: every problem closed; 1: a problem did not close, which the report
      // tells.  Any other status is the runner's own failure.
      const TPlotFile plotFile = LoadPlotFile(plot);
      const TResultsSummary summary = SummarizeRun(project_, plotFile, report);
      TCaseResult r = CaseFromSummary(summary);
      if (judge_) Judge(r, c, summary, plotFile);
      r.Length = c.Result.Length;
      r.Increments = c.Result.Increments;
      r.IncrementLength = c.Result.IncrementLength;
      r.Embedment = c.Result.Embedment;
      c.Result = std::move(r);
    } else {
      c.Result.Ran = false;
      c.Result.Outcome = TOutcome::ErrorStop;
      c.Result.Message = code == 127 ? "ramvex-run cannot be started" : HidePrivate(RunnerMessage(c.Folder / "run.err", code), c.Folder.parent_path(), c.Data);
    }
    Report(index);
  }

  // The verdict on the case: the project as saved at its length, its run's
  // results and the design criteria.
  void Judge(TCaseResult& r, const TCase& c, const TResultsSummary& summary, const TPlotFile& plot) {
    try {
      caseProject_.NewProject();
      caseProject_.OpenProject(c.Data);
      SetCaseChecks(r, ProjectVerdict(caseProject_, summary, plot, criteria_));
    } catch (const std::exception& e) {
      // A length that cannot be judged is never the recommended one.
      r.Checks = {{"Design checks", TCheckState::Fail, 0,
                   "no verdict: " + OneLine(HidePrivate(e.what(), c.Folder.parent_path(), c.Data))}};
    }
  }

  void Report(size_t index) {
    const TCaseResult& r = cases_[index].Result;
    ++done_;
    if (!cases_[index].Label.empty()) {
      std::fprintf(stderr, "ramvex-design: [%d/%d] %s: %s\n", done_, total_, cases_[index].Label.c_str(),
                   r.Ran ? OutcomeText(r.Outcome) : "not run");
      return;
    }
    std::fprintf(stderr, "ramvex-design: [%d/%d] %s %s, %d increments: %s\n", done_, total_,
                 NumberText(r.Length, 6).c_str(), WallLengthUnit(project_.UnitSystem), r.Increments,
                 r.Ran ? OutcomeText(r.Outcome) : "not run");
  }

  // Stops every running process; the cases a batch told as done before it
  // stopped still count as done.
  void StopAll() {
    for (const auto& [pid, job] : running_) kill(-pid, SIGTERM);
    // A case that ignores the request is ended after two seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!running_.empty()) {
      for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        const pid_t r = waitpid(it->first, &status, WNOHANG);
        if (r != it->first && !(r < 0 && errno == ECHILD)) {
          ++it;
          continue;
        }
        TJob& job = it->second;
        if (job.Pipe >= 0) Drain(job);
        stopped_.insert(stopped_.end(), job.Cases.begin() + static_cast<std::ptrdiff_t>(job.Done), job.Cases.end());
        it = running_.erase(it);
      }
      if (running_.empty()) break;
      if (std::chrono::steady_clock::now() > deadline) {
        for (const auto& [pid, job] : running_) kill(-pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  fs::path runner_;
  TProgramData& project_;
  std::vector<TCase>& cases_;
  int jobs_;
  TDesignCriteria criteria_;
  bool judge_ = true;
  int batch_ = 0;  // 0: a process a case
  fs::path scratch_;
  bool outcomesOnly_ = false;
  std::unique_ptr<TProjectTables> caseTables_;
  TProgramData caseProject_;
  int signals_ = -1;
  std::deque<std::vector<size_t>> queue_;
  std::map<pid_t, TJob> running_;
  std::vector<size_t> stopped_;
  int done_ = 0;
  int total_ = 0;
};

bool WriteCsv(const std::string& path, const std::vector<TCase>& cases, int units) {
  std::vector<TCaseResult> results;
  for (const TCase& c : cases) results.push_back(c.Result);
  std::ostringstream out;
  WriteCasesCsv(out, results, units);
  try {
    SaveTextFile(path, out.str());
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: cannot write %s: %s\n", path.c_str(), e.what());
    return false;
  }
}

// The limit equilibrium of the wall as the project now stands (the last
// stage of a staged one) with the passive resistance divided by factor.
TLEResult DesignEmbedment(TProgramData& project, double factor) {
  const int at = project.CurrentStage;
  project.SwitchStage(project.StageCount);
  const TLEWall wall = LEWallOf(project);
  project.SwitchStage(at);
  TLEOptions options;
  options.Factor = factor;
  return AnalyseEmbedment(wall, options);
}

int DesignToCode(const TOptions& o, const fs::path& data, const fs::path& source, const TWorkFolder& work,
                 const fs::path& runner, TProgramData& project) {
  TDesignCriteria criteria;
  try {
    criteria = LoadDesignCriteria(data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", e.what());
    return kNoDataFile;
  }
  const int units = project.UnitSystem;
  const double excavation = DeepestExcavation(project);
  // A national annex's values, kept in the criteria file beside the data.
  std::vector<TSituation> situations = SituationsOfApproach(o.Approach);
  try {
    std::ifstream in(DesignCriteriaPath(data), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<TFactorSetting> settings = ParseFactorSettings(text);
    for (TSituation& s : situations) s = WithSettings(s, settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: the design criteria file %s does not read, %s; correct it in a text editor\n",
                 DesignCriteriaPath(data).string().c_str(), e.what());
    return kNoDataFile;
  }
  std::vector<TCase> cases;
  std::vector<TSituationRun> runs;
  try {
    for (const TSituation& s : situations) {
      project.NewProject();
      project.OpenProject(source);
      TSituationRun r;
      r.Situation = s;
      r.Factoring = FactorProject(project, s);
      r.Embedment = DesignEmbedment(project, RequiredEarthFactor(s));
      r.Anchors = AnchorDataOf(project);
      TCase c;
      c.Label = s.Key;
      c.Folder = work.Path / ("case-" + std::to_string(cases.size() + 1));
      c.Data = c.Folder / data.filename();
      fs::create_directories(c.Folder);
      SaveTextFile(c.Data, project.AnalysisText());
      c.Prepared = true;
      cases.push_back(std::move(c));
      runs.push_back(std::move(r));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: the project cannot be written: %s\n",
                 HidePrivate(e.what(), work.Path, data).c_str());
    return kNoWorkFolder;
  }
  project.NewProject();
  project.OpenProject(source);
  TRunner run(runner, project, cases, o.Jobs, criteria, false);
  if (!run.Run()) {
    std::fputs("ramvex-design: cancelled; the running cases were stopped\n", stderr);
    return kCancelled;
  }
  for (size_t k = 0; k < cases.size(); ++k) runs[k].Run = cases[k].Result;

  std::cout << project.Title << '\n';
  std::cout << "Design to a code, " << runs.size() << " combinations\n";
  for (const TSituationRun& r : runs) {
    const TSituation& s = r.Situation;
    std::cout << '\n' << s.Key << ": " << s.Name << " (" << s.Standard << "), factors on "
              << (s.ActionsOn == TActionsOn::Effects ? "the effects of actions" : "the actions") << '\n';
    for (const TFactorInfo& f : Factors()) std::cout << "  " << FactorText(s, f.Id) << '\n';
    if (r.Factoring.Values.empty()) {
      std::cout << "  The data file is the project's own: no value is factored.\n";
    } else {
      std::cout << "  Factored values of the data file:\n";
      for (const TFactoredValue& v : r.Factoring.Values) {
        std::cout << "    " << v.Where << ": " << v.What << " " << NumberText(v.Characteristic, 6) << " -> "
                  << NumberText(v.Design, 6) << '\n';
      }
    }
    for (const std::string& n : r.Factoring.Notes) std::cout << "  Note: " << n << '\n';
    std::cout << '\n';
    WriteTextTable(std::cout, VerdictTable(SituationVerdict(r, criteria, units, excavation)));
  }
  std::cout << "\nCombinations\n\n";
  WriteTextTable(std::cout, SituationTable(runs, criteria, units, excavation));
  bool pass = false;
  std::cout << '\n' << GoverningText(runs, criteria, units, excavation, pass);
  std::cout.flush();
  int status = pass ? kDone : kCheckFailed;
  if (!o.Csv.empty()) {
    std::error_code ec;
    const fs::path csv = fs::absolute(o.Csv, ec);
    std::ostringstream text;
    WriteSituationCsv(text, SituationTable(runs, criteria, units, excavation), units);
    try {
      SaveTextFile(csv, text.str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ramvex-design: %s\n", e.what());
      status = kNoCsv;
    }
  }
  return status;
}

// The printout of a study on standard output and its CSV.
int PrintStudy(const TStudyResults& results, const std::string& csvPath) {
  WriteStudyReport(std::cout, results);
  std::cout.flush();
  if (csvPath.empty()) return kDone;
  std::ostringstream text;
  WriteStudyCsv(text, results);
  std::error_code ec;
  try {
    SaveTextFile(fs::absolute(csvPath, ec), text.str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", e.what());
    return kNoCsv;
  }
  return kDone;
}

// The statistics of a study from its folder: every sample's outputs read
// back from its own folder, whether it ran here or elsewhere.  A stop is
// looked for between samples; `stopped` says what then, and nothing is
// printed.
int CollectAndPrint(const fs::path& folder, const std::string& csvPath, const std::string& stopped) {
  TStudyResults results;
  try {
    results = CollectStudy(folder, [] {
      TakePendingStop();
      return g_cancel != 0;
    });
  } catch (const EStudyStopped&) {
    std::fprintf(stderr, "ramvex-design: %s\n", stopped.c_str());
    return kCancelled;
  } catch (const EReliabilityError& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", e.what());
    return kNoDataFile;
  }
  return PrintStudy(results, csvPath);
}

int Collect(const TOptions& o) {
  // Taken between samples, as a study takes them.
  const sigset_t stops = StudySignals();
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  std::fprintf(stderr, "ramvex-design: collecting the study of %s\n", o.Collect.c_str());
  return CollectAndPrint(o.Collect, o.Csv,
                         "collecting was stopped, and nothing was printed or written; the study folder is as it "
                         "was: run the same command again to collect the study");
}

// A sample stopped halfway may have left part of its outputs and the
// runner's working folder: they are taken away, so that the sample reads
// as one whose job has not run and its line of jobs.txt can still run it.
void ForgetStoppedSample(const fs::path& folder, const fs::path& data) {
  std::error_code ec;
  for (const char* ext : {".rv5o", ".rv5p", ".rv5r"}) fs::remove(folder / (data.stem().string() + ext), ec);
  for (const char* name : {"run.out", "run.err"}) fs::remove(folder / name, ec);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("ramvex-run-", 0) == 0) fs::remove_all(it->path(), ec);
  }
}

int Reliability(const TOptions& o, const fs::path& data, const fs::path& source, const TWorkFolder& work,
                const fs::path& runner, TProgramData& project) {
  TDesignCriteria criteria;
  try {
    criteria = LoadDesignCriteria(data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", OneLine(e.what()).c_str());
    return kNoDataFile;
  }
  TStudyPlan plan;
  plan.DataName = data.filename().string();
  plan.Samples = *o.Samples;
  plan.Seed = *o.Seed;
  std::error_code ec;
  if (!o.Vary.empty()) {
    if (!fs::is_regular_file(o.Vary, ec)) {
      std::fprintf(stderr, "ramvex-design: no such file of uncertain inputs: %s\n", o.Vary.c_str());
      return kNoDataFile;
    }
    try {
      plan.Spec = ParseVaryFile(ReadText(o.Vary));
    } catch (const EReliabilityError& e) {
      std::fprintf(stderr, "ramvex-design: %s, %s\n", o.Vary.c_str(), e.what());
      return kUsage;
    }
    plan.InputsFrom = fs::path(o.Vary).filename().string();
  } else if (HasCriteriaInputs(criteria)) {
    // Read again from the file itself, so that a wrong line is named by
    // its line there.
    const fs::path criteriaFile = DesignCriteriaPath(data);
    try {
      plan.Spec = ParseCriteriaInputs(ReadText(criteriaFile));
    } catch (const EReliabilityError& e) {
      std::fprintf(stderr, "ramvex-design: %s, %s; correct its vary lines in a text editor or in the program\n",
                   criteriaFile.c_str(), e.what());
      return kNoDataFile;
    }
    plan.InputsFrom = kProjectInputsSource;
  } else {
    plan.Spec = DefaultInputs(project);
    plan.InputsFrom = kDefaultInputsSource;
  }
  TSampleMatrix values;
  try {
    values = StudySamples(plan);
  } catch (const EReliabilityError& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", e.what());
    return kUsage;
  }
  // The samples take the criteria file with them.
  const fs::path criteriaFile = DesignCriteriaPath(data);
  // The folder the study is kept in, when the user names one.
  const std::string kept = !o.Emit.empty() ? o.Emit : o.Study;
  const fs::path folder = kept.empty() ? work.Path / "study" : fs::absolute(kept, ec);
  // The engine reads the paths of its files one a line.
  if (folder.string().find_first_of("\r\n") != std::string::npos) {
    std::fprintf(stderr, "ramvex-design: the engine takes no line break in a folder's name; give another folder "
                 "than %s\n", kept.c_str());
    return kUsage;
  }
  if (!kept.empty() && fs::exists(folder, ec) && (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec))) {
    std::fprintf(stderr, "ramvex-design: %s %s: a study is written into a new or empty folder\n", kept.c_str(),
                 fs::is_directory(folder, ec) ? "already holds files" : "is not a folder");
    return kNoWorkFolder;
  }
  std::vector<int> written;
  try {
    if (fs::is_regular_file(criteriaFile, ec)) fs::copy_file(criteriaFile, DesignCriteriaPath(source));
    // A stop is looked for between samples: thousands take seconds to write.
    written = WriteStudyFolder(folder, source, project, plan, values, [] {
      TakePendingStop();
      return g_cancel != 0;
    });
  } catch (const EReliabilityError& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", HidePrivate(e.what(), work.Path, data).c_str());
    return kUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: the study cannot be written: %s\n",
                 HidePrivate(e.what(), work.Path, data).c_str());
    return kNoWorkFolder;
  }
  if (!kept.empty()) {
    try {
      SaveTextFile(folder / "jobs.txt", JobsText(runner, folder, plan.DataName, written));
      SaveTextFile(folder / "slurm.sh", SlurmScriptText(folder));
      fs::permissions(folder / "slurm.sh", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ramvex-design: the jobs cannot be written: %s\n", e.what());
      return kNoWorkFolder;
    }
  }
  if (g_cancel) {
    if (kept.empty()) {
      std::fputs("ramvex-design: cancelled while the samples were written\n", stderr);
    } else {
      std::fprintf(stderr,
                   "ramvex-design: cancelled while the samples were written.  %s keeps the %zu samples written of "
                   "%d, with their jobs in jobs.txt; the others were never written and count as not run: write "
                   "the study again into a new folder to have them\n",
                   kept.c_str(), written.size(), plan.Samples);
    }
    return kCancelled;
  }
  if (!o.Emit.empty()) {
    std::cout << JobsInstructions(folder, static_cast<int>(written.size()), plan);
    return kDone;
  }
  std::vector<TCase> cases;
  for (int k = 1; k <= plan.Samples; ++k) {
    TCase c;
    c.Label = "sample " + std::to_string(k);
    c.Folder = folder / SampleFolderName(k);
    c.Data = c.Folder / plan.DataName;
    c.Prepared = std::find(written.begin(), written.end(), k) != written.end();
    cases.push_back(std::move(c));
  }
  project.NewProject();
  project.OpenProject(source);
  // The runner only runs the samples: each is judged as it is read back
  // from its folder, as --collect reads it, so both give the same study.
  TRunner run(runner, project, cases, o.Jobs, criteria, false);
  // A process for several samples: starting the runner costs more than a
  // sample's analysis.  Four batches a process at once keep the processes
  // busy to the end.
  run.UseBatches(static_cast<int>(std::lround(static_cast<double>(written.size()) / (4.0 * o.Jobs))), work.Path);
  run.OutcomesOnly();
  if (!run.Run()) {
    if (o.Study.empty()) {
      std::fputs("ramvex-design: cancelled; the running cases were stopped\n", stderr);
      return kCancelled;
    }
    for (size_t index : run.Stopped()) ForgetStoppedSample(cases[index].Folder, cases[index].Data);
    std::fprintf(stderr,
                 "ramvex-design: cancelled; the running cases were stopped.  %s keeps the samples that finished: "
                 "run the rest from its jobs.txt, then 'ramvex-design reliability --collect %s'\n",
                 o.Study.c_str(), o.Study.c_str());
    return kCancelled;
  }
  if (o.RunOnly) {
    // A progress line, so that a window's count ends at the whole.
    std::fprintf(stderr, "ramvex-design: [%zu/%zu] samples run; 'ramvex-design reliability --collect %s' collects "
                 "the study\n", written.size(), written.size(), o.Study.c_str());
    return kDone;
  }
  // A progress line, so that the window's count ends at the whole and the
  // collecting that follows is seen to have begun.
  std::fprintf(stderr, "ramvex-design: [%zu/%zu] samples run; collecting their results\n", written.size(),
               written.size());
  return CollectAndPrint(folder, o.Csv,
                         o.Study.empty()
                             ? "cancelled while the samples' results were collected"
                             : "cancelled while the samples' results were collected.  " + o.Study +
                                   " keeps every sample run: 'ramvex-design reliability --collect " + o.Study +
                                   "' collects the study");
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    auto number = [&](std::optional<double>& into) {
      double v = 0;
      if (!hasValue || !ParseNumber(argv[++i], v)) return false;
      into = v;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsageText, stdout);
      std::fputs(kHelpText, stdout);
      return kDone;
    } else if (o.Mode.empty() && (arg == "length" || arg == "mesh" || arg == "code" || arg == "reliability")) {
      o.Mode = arg;
    } else if (arg == "--from") {
      if (!number(o.From)) return Usage("--from needs a length");
    } else if (arg == "--to") {
      if (!number(o.To)) return Usage("--to needs a length");
    } else if (arg == "--step") {
      if (!number(o.Step)) return Usage("--step needs a length");
    } else if (arg == "--max-deflection") {
      if (!number(o.MaxDeflection) || *o.MaxDeflection <= 0) return Usage("--max-deflection needs a deflection above 0");
    } else if (arg == "--tolerance") {
      std::optional<double> t;
      if (!number(t) || *t <= 0 || *t >= 100) return Usage("--tolerance needs a percentage between 0 and 100");
      o.Tolerance = *t / 100;
    } else if (arg == "-j" || arg.rfind("-j", 0) == 0) {
      const std::string value = arg == "-j" ? (hasValue ? argv[++i] : "") : arg.substr(2);
      int n = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < 1) return Usage("-j needs a count of 1 or more");
      o.Jobs = n;
    } else if (arg == "--approach") {
      if (!hasValue) return Usage("--approach needs DA1, DA2, DA3, LRFD or all");
      o.Approach = argv[++i];
    } else if (arg == "--samples") {
      std::optional<double> n;
      if (!number(n) || *n < 1 || *n > kMaxSamples || *n != std::floor(*n)) {
        return Usage("--samples needs a whole number from 1 to " + std::to_string(kMaxSamples));
      }
      o.Samples = static_cast<int>(*n);
    } else if (arg == "--seed") {
      const std::string value = hasValue ? argv[++i] : "";
      std::uint64_t seed = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) {
        return Usage("--seed needs a whole number of 0 or more");
      }
      o.Seed = seed;
    } else if ((arg == "--vary" || arg == "--emit-jobs" || arg == "--study" || arg == "--collect")) {
      if (!hasValue || argv[i + 1][0] == '\0') return Usage(arg + " needs a " + (arg == "--vary" ? "file" : "folder"));
      (arg == "--vary" ? o.Vary : arg == "--emit-jobs" ? o.Emit : arg == "--study" ? o.Study : o.Collect) = argv[++i];
    } else if (arg == "--run-only") {
      o.RunOnly = true;
    } else if (arg == "--csv" && hasValue && argv[i + 1][0] != '\0') {
      o.Csv = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (o.Data.empty() && !o.Mode.empty()) {
      o.Data = arg;
    } else {
      return Usage();
    }
  }
  const bool study = o.Mode == "reliability";
  if (!study && (o.Samples || o.Seed || !o.Vary.empty() || !o.Emit.empty() || !o.Study.empty() || !o.Collect.empty() ||
                 o.RunOnly)) {
    return Usage("--samples, --seed, --vary, --emit-jobs, --study, --run-only and --collect belong to reliability");
  }
  if (study) {
    if (o.From || o.To || o.Step || o.MaxDeflection) return Usage("reliability takes no lengths or deflection limit");
    if (!o.Collect.empty()) {
      if (!o.Data.empty() || o.Samples || o.Seed || !o.Vary.empty() || !o.Emit.empty() || !o.Study.empty() ||
          o.RunOnly) {
        return Usage("--collect takes the study's folder and --csv alone");
      }
      return Collect(o);
    }
    if (!o.Samples || !o.Seed) return Usage("reliability needs --samples and --seed");
    if (!o.Emit.empty() && !o.Study.empty()) return Usage("--emit-jobs writes the jobs for elsewhere, --study runs them here: give one");
    if (o.RunOnly && o.Study.empty()) return Usage("--run-only runs the samples of --study DIR: give the folder");
    if (o.RunOnly && !o.Csv.empty()) {
      return Usage("--run-only prints and writes nothing: give --csv to --collect DIR afterwards");
    }
  }
  if (o.Mode.empty() || o.Data.empty()) return Usage();
  if (o.Mode == "length" && (!o.From || !o.To || !o.Step)) return Usage("length needs --from, --to and --step");
  if (o.Mode == "mesh" && (o.From || o.To || o.Step || o.MaxDeflection)) {
    return Usage("mesh takes no lengths or deflection limit");
  }
  if (o.Mode == "code") {
    if (o.From || o.To || o.Step || o.MaxDeflection) return Usage("code takes no lengths or deflection limit");
    if (o.Approach.empty()) return Usage("code needs --approach DA1, DA2, DA3, LRFD or all");
    try {
      SituationsOfApproach(o.Approach);
    } catch (const std::invalid_argument& e) {
      return Usage(std::string("--approach: ") + e.what());
    }
  } else if (!o.Approach.empty()) {
    return Usage("--approach belongs to code");
  }
  if (o.Jobs == 0) o.Jobs = std::max(1u, std::thread::hardware_concurrency());

  std::error_code ec;
  const fs::path data = fs::absolute(o.Data, ec);
  if (ec || !fs::is_regular_file(data, ec)) {
    std::fprintf(stderr, "ramvex-design: no such data file: %s\n", o.Data.c_str());
    return kNoDataFile;
  }
  const fs::path runner = ProgramFolder() / "ramvex-run";
  if (access(runner.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "ramvex-design: ramvex-run is not beside this program: %s\n", runner.c_str());
    return kNoRunner;
  }

  const sigset_t stops = StudySignals();
  sigprocmask(SIG_BLOCK, &stops, nullptr);

  const char* tmpdir = std::getenv("TMPDIR");
  const fs::path temp = tmpdir && *tmpdir == '\0' ? fs::path() : fs::temp_directory_path(ec);
  std::string pattern = (temp / "ramvex-design-XXXXXX").string();
  if (temp.empty() || ec || !mkdtemp(pattern.data())) {
    const std::string reason = temp.empty() && !ec ? "TMPDIR is set but empty" : ec ? ec.message() : std::strerror(errno);
    const std::string where = temp.empty() && !ec ? "" : std::string(" in the temporary folder ") + (tmpdir ? tmpdir : "/tmp");
    std::fprintf(stderr, "ramvex-design: no working folder can be made%s: %s; set TMPDIR to a writable folder\n",
                 where.c_str(), reason.c_str());
    return kNoWorkFolder;
  }
  TWorkFolder work{pattern};

  // The project is opened from a copy: opening a staged project writes stage
  // files beside it.
  auto tables = CreateProjectTables();
  TProgramData project(*tables);
  const fs::path source = work.Path / "source" / data.filename();
  try {
    fs::create_directories(source.parent_path());
    fs::copy_file(data, source);
    project.NewProject();
    project.OpenProject(source);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: %s cannot be read as a project: %s\n", o.Data.c_str(),
                 OneLine(HidePrivate(e.what(), work.Path, data)).c_str());
    return kNoDataFile;
  }
  if (o.Mode == "code") return DesignToCode(o, data, source, work, runner, project);
  if (study) return Reliability(o, data, source, work, runner, project);
  const int units = project.UnitSystem;
  // The excavation of every stage: a wall's embedment is below the deepest.
  const double excavation = DeepestExcavation(project);

  // Every case starts from the project as read, so that no case depends on
  // the rewriting of another.
  auto reload = [&] {
    project.NewProject();
    project.OpenProject(source);
  };
  std::vector<TCase> cases;
  auto prepare = [&](const std::function<void()>& rewrite) {
    TCase c;
    c.Folder = work.Path / ("case-" + std::to_string(cases.size() + 1));
    c.Data = c.Folder / data.filename();
    try {
      reload();
      rewrite();
      SetCaseGeometry(c.Result, project, excavation);
      fs::create_directories(c.Folder);
      // Every stage of a staged project: the engine runs them all.
      SaveTextFile(c.Data, project.AnalysisText());
      c.Prepared = true;
    } catch (const EDesignError& e) {
      c.Result.Message = HidePrivate(e.what(), work.Path, data);
    }
    cases.push_back(std::move(c));
  };

  TMeshPlan plan;
  try {
    if (o.Mode == "length") {
      const std::vector<double> lengths = SweepLengths(*o.From, *o.To, *o.Step);
      std::vector<int> counts;
      for (double l : lengths) counts.push_back(IncrementsForLength(project, l));
      for (size_t k = 0; k < lengths.size(); ++k) {
        prepare([&] { SetWallIncrements(project, counts[k]); });
        // A case that could not be written keeps its length in the table.
        if (!cases.back().Prepared) {
          TCaseResult& r = cases.back().Result;
          r.Length = lengths[k];
          r.Increments = counts[k];
          r.IncrementLength = static_cast<double>(project.IncrementLength);
          r.Embedment = lengths[k] - excavation;
        }
      }
    } else {
      plan = PlanMesh(project);
      prepare([&] { if (!plan.Refine) SetMesh(project, plan.CoarseIncrements, plan.CoarseLength); });
      prepare([&] { if (plan.Refine) SetMesh(project, plan.FineIncrements, plan.FineLength); });
    }
  } catch (const EDesignError& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", e.what());
    return kUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: the project cannot be written: %s\n",
                 HidePrivate(e.what(), work.Path, data).c_str());
    return kNoWorkFolder;
  }

  // The checks every length is held to: the project's own criteria.
  TDesignCriteria criteria;
  try {
    criteria = LoadDesignCriteria(data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ramvex-design: %s\n", OneLine(e.what()).c_str());
    return kNoDataFile;
  }
  TRunner run(runner, project, cases, o.Jobs, criteria);
  if (!run.Run()) {
    std::fputs("ramvex-design: cancelled; the running cases were stopped\n", stderr);
    return kCancelled;
  }

  const TSummaryUnits labels = SummaryUnits(units);
  std::vector<TCaseResult> results;
  for (const TCase& c : cases) results.push_back(c.Result);
  int status = kDone;
  std::cout << project.Title << '\n';
  if (o.Mode == "length") {
    std::cout << "Embedment sweep, " << results.size() << " lengths\n\n";
    WriteTextTable(std::cout, SweepTable(results, units, o.MaxDeflection));
    std::cout << '\n'
              << SweepVerdictText(results, JudgeSweep(results, o.Tolerance, o.MaxDeflection), units, o.Tolerance,
                                  o.MaxDeflection);
  } else {
    const TMeshVerdict verdict = JudgeMesh(results[0], results[1], labels);
    std::cout << "Mesh check: " << results[0].Increments << " increments of " << NumberText(results[0].IncrementLength)
              << " against " << results[1].Increments << " of " << NumberText(results[1].IncrementLength) << "\n\n";
    if (verdict.Judged) {
      WriteTextTable(std::cout, MeshTable(verdict, labels));
      std::cout << '\n';
    }
    std::cout << verdict.Text << '\n';
    if (!verdict.Judged) status = kNoVerdict;
  }
  std::cout.flush();
  if (!o.Csv.empty() && !WriteCsv(fs::absolute(o.Csv, ec).string(), cases, units)) status = kNoCsv;
  return status;
}
