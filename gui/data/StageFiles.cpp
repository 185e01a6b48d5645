// The stage files of a staged project: one problem per construction stage
// beside the data file, the working copy while the project is open, split
// from the data file on opening and merged into it on saving.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "ProgramData.h"
#include "ProjectRecords.h"
#include "WordRead.h"

namespace ramvex {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string::npos) e = text.size();
    lines.emplace_back(text.substr(i, e - i));
    i = e;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the user is told of the stages a save rebuilt.
std::string RestoredStagesText(const std::vector<int>& fromDataFile, const std::vector<int>& copied) {
  auto list = [](const std::vector<int>& stages) {
    std::string text;
    for (size_t i = 0; i < stages.size(); ++i) {
      if (i) text += i + 1 == stages.size() ? " and " : ", ";
      text += std::to_string(stages[i]);
    }
    return text;
  };
  std::string text;
  if (!fromDataFile.empty()) {
    text += (fromDataFile.size() == 1 ? "The stage file of stage " : "The stage files of stages ") + list(fromDataFile) +
            (fromDataFile.size() == 1 ? " was" : " were") + " missing; taken from the data file as last saved.";
  }
  if (!copied.empty()) {
    if (!text.empty()) text += "\r";
    text += (copied.size() == 1 ? "Stage " : "Stages ") + list(copied) +
            (copied.size() == 1 ? " was" : " were") + " never saved; copied from the stage before.";
  }
  return text;
}

}  // namespace

void TProgramData::OpenProject(const fs::path& path, int version) {
  if (version == 0) version = VersionOf(path);
  ReadProject(path, version);
  if (StageCount <= 1) return;
  try {
    SplitStages();
    if (version != kVersion2015) ConvertStages(version);
  } catch (const EInOutError&) {
    // Stage files of two layouts would merge into a data file that does
    // not reopen: nothing of the file is kept open.
    std::error_code ec;
    for (int k = 1; k <= kMaxStages; ++k) fs::remove(StageFilePath(k), ec);
    NewProject();
    throw;
  }
  const int parts = static_cast<int>(StageParts(ReadWholeFile(path)).size());
  if (parts < StageCount) {
    std::string missing;
    for (int k = parts + 1; k <= StageCount; ++k) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
    Warn("The file " + path.string() + " holds " + std::to_string(parts) + " of its " + std::to_string(StageCount) +
         " construction stages.\r" + (StageCount - parts == 1 ? "Stage " : "Stages ") + missing +
         (StageCount - parts == 1 ? " starts" : " start") +
         " with the data of another stage; check it before running the analysis.");
  }
}

std::vector<int> TProgramData::RestoreMissingStages() {
  std::vector<int> missing;
  for (int k = 1; k <= StageCount; ++k) {
    if (!fs::exists(StageFilePath(k))) missing.push_back(k);
  }
  // Without a data file there is nothing saved to take a stage from (a
  // project saved under a new name merges from its old stage files):
  // the merge reports the missing file.
  if (missing.empty() || !fs::exists(DataFileName)) return {};

  // The data file as last saved is the concatenation of the stage files
  // then; its parts are what the user last saved of the missing stages.
  const std::vector<std::string> parts = StageParts(ReadWholeFile(DataFileName));

  const int current = CurrentStage;
  const bool modified = Modified;
  std::vector<int> fromDataFile, copied;
  try {
    for (int k : missing) {
      if (k <= static_cast<int>(parts.size())) {
        SaveTextFile(StageFilePath(k), parts[static_cast<size_t>(k - 1)]);
        fromDataFile.push_back(k);
      } else {
        // Nothing of this stage was ever saved: it starts from the stage
        // before it, as switching to a stage without a file does.
        CurrentStage = k - 1;
        LoadStage();
        copied.push_back(k);
      }
      // Read and stored again, so the stage carries the project's stage
      // count and the current layout like every other stage file.
      CurrentStage = k;
      LoadStage();
      StoreStage();
    }
  } catch (...) {
    // The current stage was stored first: the tables go back to it.
    CurrentStage = current;
    LoadStage();
    Modified = modified;
    throw;
  }
  CurrentStage = current;
  LoadStage();
  Modified = modified;

  Warn(RestoredStagesText(fromDataFile, copied));
  return fromDataFile;
}

void TProgramData::Warn(const std::string& text) const {
  if (WarningMessage) {
    WarningMessage(text);
  } else if (StatusMessage) {
    StatusMessage(text);
  }
}

fs::path TProgramData::StageFilePath(int stage) const {
  fs::path p(DataFileName);
  p.replace_extension(".st" + std::to_string(stage));
  return p;
}

std::string TProgramData::StageFileText(int stage) {
  // The continuation record of a stage file is its stage number.
  std::string text = ProblemText(false, stage);
  TRecordWriter(text).I(stage);
  return text;
}

void TProgramData::WriteStageFile() {
  SaveTextFile(StageFileName, StageFileText(CurrentStage));
  Modified = false;
}

void TProgramData::ReadStageFile(const fs::path& path) {
  // A stage replaces the tables and options of the previous one.
  EmptyTables();
  ApplyRestraints = ApplyConcentratedLoads = ApplySprings = ApplyTiebacks = ApplySurcharge = ApplyEICurves = false;
  const TFileLayout layout = TFileLayout::ForStageFiles(StageFilesHaveMEICount, StageFilesHaveTiebackCount);
  try {
    TWordReader r(path);
    ReadProblem(r, layout, false);
    Continuation = r.ReadInteger();
    LongTermAnalysis = Continuation == kLongTermFollows;
  } catch (const EInOutError& e) {
    FillToMinRows();
    Modified = false;
    throw EInOutError("File " + path.string() + "\r" + e.what());
  }
  FillToMinRows();
  Modified = false;
}

void TProgramData::StoreStage() {
  StageFileName = StageFilePath(CurrentStage).string();
  WriteStageFile();
}

void TProgramData::LoadStage() {
  fs::path p = StageFilePath(CurrentStage);
  if (!fs::exists(p)) return;
  StageFileName = p.string();
  int stages = StageCount;
  ReadStageFile(p);
  // The stage count belongs to the project, whatever an old stage file says.
  StageCount = stages;
}

void TProgramData::SwitchStage(int stage) {
  if (stage == CurrentStage || stage < 1 || stage > StageCount) return;
  bool modified = Modified;
  StoreStage();
  CurrentStage = stage;
  LoadStage();
  Modified = modified;
  if (StatusMessage) StatusMessage("Construction Stage Number: " + std::to_string(stage));
}

void TProgramData::CopyPreviousStage() {
  if (CurrentStage <= 1) return;
  int stage = CurrentStage;
  CurrentStage = stage - 1;
  LoadStage();
  CurrentStage = stage;
  StoreStage();
}

void TProgramData::ChangeStageCount(int count) {
  count = std::clamp(count, 1, kMaxStages);
  int previous = StageCount;
  if (count == previous) return;
  // What the user typed in the current stage goes to its file before any
  // stage is loaded over it.
  if (previous > 1) StoreStage();
  StageCount = count;
  if (count == 1 || previous == 1 || count < previous) CurrentStage = 1;
  if (CurrentStage > count) CurrentStage = 1;
  std::error_code ec;
  if (count == 1) {
    // Stage 1 becomes the whole project.
    LoadStage();
    StageCount = 1;
    Modified = true;
    for (int k = 1; k <= kMaxStages; ++k) fs::remove(StageFilePath(k), ec);
    return;
  }
  if (count != previous) {
    int current = CurrentStage;
    for (int k = 1; k <= count; ++k) {
      CurrentStage = k;
      LoadStage();
      StoreStage();
    }
    CurrentStage = current;
    LoadStage();
    Modified = true;
  }
  for (int k = count + 1; k <= kMaxStages; ++k) fs::remove(StageFilePath(k), ec);
}

std::vector<std::string> TProgramData::StageParts(const std::string& text) {
  // A stage begins with a problem's title record: the first line, then the
  // title record the writer gives every later stage, " Stage No : " and the
  // number of that stage, in order.  A project title that merely contains
  // the words does not start a stage.
  std::vector<std::string> parts;
  for (const std::string& line : SplitLines(text)) {
    std::string trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    const std::string next = std::string(kStageMarker) + " " + std::to_string(parts.size() + 1);
    if (parts.empty() || trimmed == next) parts.emplace_back();
    parts.back() += line + "\r\n";
  }
  return parts;
}

void TProgramData::SplitStages() {
  std::vector<std::string> parts = StageParts(ReadWholeFile(DataFileName));
  std::error_code ec;
  for (int k = 1; k <= kMaxStages; ++k) fs::remove(StageFilePath(k), ec);
  int n = std::min(static_cast<int>(parts.size()), StageCount);
  for (int k = 1; k <= n; ++k) SaveTextFile(StageFilePath(k), parts[static_cast<size_t>(k - 1)]);
}

void TProgramData::ConvertStages(int version) {
  // Every stage is read in the old layout before any is written in the new
  // one: a stage that cannot be read leaves all stage files as they were,
  // never some converted and some not.
  const int stages = StageCount;
  std::vector<std::pair<fs::path, std::string>> converted;
  try {
    for (int k = 1; k <= stages; ++k) {
      CurrentStage = k;
      StageFilesHaveMEICount = version == kVersion2013;
      StageFilesHaveTiebackCount = false;
      fs::path p = StageFilePath(k);
      if (fs::exists(p)) {
        ReadStageFile(p);
        StageCount = stages;
        StageFilesHaveMEICount = true;
        StageFilesHaveTiebackCount = true;
        converted.emplace_back(p, StageFileText(k));
      }
      if (StatusMessage) StatusMessage("Construction Stage Number: " + std::to_string(k));
    }
  } catch (...) {
    StageCount = stages;
    StageFilesHaveMEICount = true;
    StageFilesHaveTiebackCount = true;
    throw;
  }
  for (const auto& [path, text] : converted) SaveTextFile(path, text);
  StageFilesHaveMEICount = true;
  StageFilesHaveTiebackCount = true;
  CurrentStage = 1;
  LoadStage();
}

void TProgramData::MergeStages(const fs::path& target, const fs::path& base) {
  TProgramData names(*tables_);
  names.DataFileName = base.string();
  std::string text;
  for (int k = 1; k <= StageCount; ++k) {
    fs::path p = names.StageFilePath(k);
    if (!fs::exists(p)) throw EInOutError("Stage file " + p.string() + " is missing");
    for (const std::string& line : SplitLines(ReadWholeFile(p))) text += line + "\r\n";
  }
  SaveTextFile(target, text);
  if (fs::path(target) != fs::path(base)) {
    TProgramData targetNames(*tables_);
    targetNames.DataFileName = target.string();
    for (int k = 1; k <= StageCount; ++k) {
      std::error_code ec;
      fs::rename(names.StageFilePath(k), targetNames.StageFilePath(k), ec);
      if (ec) throw EInOutError("Cannot move stage file " + names.StageFilePath(k).string() + ": " + ec.message());
    }
  }
}

}  // namespace ramvex
