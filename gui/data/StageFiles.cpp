// The stage files of a staged project: one problem per construction stage
// beside the data file, the working copy while the project is open, split
// from the data file on opening and merged into it on saving.
#include <algorithm>
#include <cctype>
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

// What the user can do about a file that does not open.
constexpr char kNotOpened[] =
    "The file was not opened; the project that was open stays as it was.  Correct the file at that line in a text "
    "editor, or take a copy saved before, and open it again.";

// The line numbers of a message about a stage part read on its own, counted
// in the whole file: offset lines come before the part.
std::string InFileLines(std::string text, size_t offset) {
  for (const std::string key : {"Error on Line ", "ends after line "}) {
    size_t at = text.find(key);
    if (at == std::string::npos) continue;
    at += key.size();
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == at) continue;
    text.replace(at, end - at, std::to_string(std::stoul(text.substr(at, end - at)) + offset));
  }
  return text;
}

}  // namespace

void TProgramData::CheckProjectFile(const fs::path& path, int version, int stageVersion) {
  const std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData trial(*tables);
  try {
    trial.ReadProject(path, version);
  } catch (const EInOutError& e) {
    throw EInOutError(std::string(e.what()) + "\r" + kNotOpened);
  }
  const int stages = trial.StageCount;
  if (stages <= 1) return;
  // Each part as the stage file it becomes, in the layout it is read in
  // after splitting (ConvertStages for an older one).
  if (stageVersion != kVersion2015) {
    trial.StageFilesHaveMEICount = stageVersion == kVersion2013;
    trial.StageFilesHaveTiebackCount = false;
  }
  const std::vector<std::string> parts = StageParts(ReadWholeFile(path));
  size_t before = 0;
  for (int k = 1; k <= std::min(static_cast<int>(parts.size()), stages); ++k) {
    const std::string& part = parts[static_cast<size_t>(k - 1)];
    try {
      TWordReader r = TWordReader::FromText(part);
      trial.ReadStage(r);
    } catch (const EInOutError& e) {
      throw EInOutError("File " + path.string() + "\rStage " + std::to_string(k) + " of its " +
                        std::to_string(stages) + " construction stages, from line " + std::to_string(before + 1) +
                        ", cannot be read:\r" + InFileLines(e.what(), before) + "\r" + kNotOpened);
    }
    trial.StageCount = stages;
    before += SplitLines(part).size();
  }
}

void TProgramData::OpenProject(const fs::path& path, int version) {
  if (version == 0) version = VersionOf(path);
  OpenProject(path, version, version);
}

void TProgramData::OpenProject(const fs::path& path, int version, int stageVersion) {
  CheckProjectFile(path, version, stageVersion);
  ReadProject(path, version);
  if (StageCount <= 1) return;
  try {
    SplitStages();
    if (stageVersion != kVersion2015) ConvertStages(stageVersion);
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
         " construction stages: it may have been cut short.\r" + (StageCount - parts == 1 ? "Stage " : "Stages ") +
         missing + (StageCount - parts == 1 ? " starts" : " start") + " as a copy of stage " + std::to_string(parts) +
         "; enter " + (StageCount - parts == 1 ? "its" : "their") +
         " data, or lower the number of stages, before running the analysis.");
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

std::string TProgramData::AnalysisText() {
  if (StageCount <= 1) return DataFileText();
  std::string text;
  for (int k = 1; k <= StageCount; ++k) {
    std::string part;
    if (k == CurrentStage) {
      part = StageFileText(k);
    } else {
      const fs::path p = StageFilePath(k);
      std::error_code ec;
      if (unreadable_.contains(k) || !fs::is_regular_file(p, ec)) {
        throw EInOutError("Stage " + std::to_string(k) + " has no data to analyse yet: switch to stage " +
                          std::to_string(k) + " and enter its data, or lower the number of stages.");
      }
      part = ReadWholeFile(p);
    }
    for (const std::string& line : SplitLines(part)) text += line + "\r\n";
  }
  return text;
}

void TProgramData::WriteStageFile() {
  const std::string text = StageFileText(CurrentStage);
  // A stage visited without a change (the checks read every stage's
  // excavation) keeps its file: writing it again would cost a flush to the
  // disk per visit and change nothing.
  std::error_code ec;
  bool same = fs::file_size(StageFileName, ec) == text.size() && !ec;
  if (same) {
    std::ifstream in(StageFileName, std::ios::binary);
    std::string held(text.size(), '\0');
    same = in.read(held.data(), static_cast<std::streamsize>(held.size())) && held == text;
  }
  if (!same) SaveTextFile(StageFileName, text);
  Modified = false;
}

void TProgramData::ReadStage(TWordReader& r) {
  // A stage replaces the tables and options of the previous one.
  EmptyTables();
  ApplyRestraints = ApplyConcentratedLoads = ApplySprings = ApplyTiebacks = ApplySurcharge = ApplyEICurves = false;
  const TFileLayout layout = TFileLayout::ForStageFiles(StageFilesHaveMEICount, StageFilesHaveTiebackCount);
  try {
    ReadProblem(r, layout, false);
    Continuation = r.ReadInteger();
    LongTermAnalysis = Continuation == kLongTermFollows;
  } catch (const EInOutError& e) {
    FillToMinRows();
    Modified = false;
    throw EInOutError(e.what() + EndOfText(r));
  }
  FillToMinRows();
  Modified = false;
}

void TProgramData::ReadStageFile(const fs::path& path) {
  try {
    TWordReader r(path);
    ReadStage(r);
  } catch (const EInOutError& e) {
    throw EInOutError("File " + path.string() + "\r" + e.what());
  }
}

std::string TProgramData::MarkUnreadable(int stage, const std::string& reason) {
  unreadable_[stage] = reason;
  const std::string k = std::to_string(stage);
  return "Stage " + k + " could not be read.\r" + reason + "\rWhat the tables show of stage " + k +
         " is not stored, and the project cannot be saved until the stage reads again: repair its stage file " +
         StageFilePath(stage).string() + " in a text editor and switch to the stage again, or replace the stage "
         "with Copy Previous Stage, or lower the number of stages.";
}

std::string TProgramData::SavedStagePart(int stage) const {
  std::error_code ec;
  // Parts of an older layout would be read as the current one.
  if (VersionOf(DataFileName) != kVersion2015 || !fs::is_regular_file(DataFileName, ec)) return {};
  std::vector<std::string> parts;
  try {
    parts = StageParts(ReadWholeFile(DataFileName));
  } catch (const EInOutError&) {
    return {};
  }
  if (stage < 1 || stage > static_cast<int>(parts.size())) return {};
  return parts[static_cast<size_t>(stage - 1)];
}

void TProgramData::StoreStage() {
  // The tables of a stage that could not be read are not that stage: its
  // file stays as it is.
  if (unreadable_.contains(CurrentStage)) return;
  StageFileName = StageFilePath(CurrentStage).string();
  WriteStageFile();
  stageFiles_.insert(CurrentStage);
}

void TProgramData::LoadStage() {
  const int stage = CurrentStage;
  const fs::path p = StageFilePath(stage);
  if (!fs::exists(p)) {
    if (!stageFiles_.contains(stage)) {
      // A stage that never had a file starts from the stage before it.
      if (stage > 1) {
        CurrentStage = stage - 1;
        try {
          LoadStage();
        } catch (const EInOutError&) {
          CurrentStage = stage;
          throw EInOutError(MarkUnreadable(stage, "It starts from stage " + std::to_string(stage - 1) +
                                                      ", which could not be read."));
        }
        CurrentStage = stage;
      }
      return;
    }
    const std::string part = SavedStagePart(stage);
    if (part.empty()) {
      // Nothing of the stage is left anywhere: it goes on from what the
      // tables hold, and the user is told so.
      Warn("The stage file " + p.string() + " of stage " + std::to_string(stage) +
           " has gone, and no saved data file holds the stage.\rStage " + std::to_string(stage) +
           " starts again from the data shown before; enter its data before saving.");
      return;
    }
    SaveTextFile(p, part);
    Warn("The stage file " + p.string() + " of stage " + std::to_string(stage) + " had gone; stage " +
         std::to_string(stage) + " is taken from the data file " + DataFileName + " as last saved.");
  }
  StageFileName = p.string();
  const int stages = StageCount;
  try {
    ReadStageFile(p);
  } catch (const EInOutError& e) {
    // The stage count belongs to the project, whatever an old stage file says.
    StageCount = stages;
    throw EInOutError(MarkUnreadable(stage, e.what()));
  }
  StageCount = stages;
  unreadable_.erase(stage);
  stageFiles_.insert(stage);
}

void TProgramData::SwitchStage(int stage) {
  if (stage == CurrentStage || stage < 1 || stage > StageCount) return;
  bool modified = Modified;
  StoreStage();
  CurrentStage = stage;
  try {
    LoadStage();
  } catch (const EInOutError&) {
    Modified = modified;
    if (StatusMessage) StatusMessage("Construction Stage Number: " + std::to_string(stage));
    throw;
  }
  Modified = modified;
  if (StatusMessage) StatusMessage("Construction Stage Number: " + std::to_string(stage));
}

void TProgramData::CopyPreviousStage() {
  if (CurrentStage <= 1) return;
  const int stage = CurrentStage;
  // What the stage holds goes to its file first, so that a stage before it
  // that cannot be read leaves this one as it was.
  StoreStage();
  CurrentStage = stage - 1;
  try {
    LoadStage();
  } catch (const EInOutError&) {
    CurrentStage = stage;
    try {
      LoadStage();
    } catch (const EInOutError&) {
      // Already marked: its own message is the later one.
    }
    throw;
  }
  CurrentStage = stage;
  // Replaced on purpose: whatever its file held is no longer wanted.
  unreadable_.erase(stage);
  StoreStage();
}

void TProgramData::ChangeStageCount(int count) {
  count = std::clamp(count, 1, kMaxStages);
  int previous = StageCount;
  if (count == previous) return;
  // What the user typed in the current stage goes to its file before any
  // stage is loaded over it.
  if (previous > 1) StoreStage();
  // Stages that stay are loaded and stored again: one that could not be
  // read would be stored as what the tables hold.
  for (const auto& [stage, reason] : unreadable_) {
    if (stage <= count) {
      throw EInOutError("The number of stages was not changed: stage " + std::to_string(stage) +
                        " could not be read.\r" + reason + "\rRepair its stage file " +
                        StageFilePath(stage).string() + ", or replace the stage with Copy Previous Stage, first.");
    }
  }
  const int current = CurrentStage;
  StageCount = count;
  if (count == 1 || previous == 1 || count < previous) CurrentStage = 1;
  if (CurrentStage > count) CurrentStage = 1;
  std::error_code ec;
  if (count == 1) {
    // Stage 1 becomes the whole project.
    try {
      LoadStage();
    } catch (const EInOutError&) {
      StageCount = previous;
      if (previous > 1) {
        // Back to the stage that was shown; stage 1 stays marked.
        CurrentStage = current;
        try {
          LoadStage();
        } catch (const EInOutError&) {
        }
      }
      throw;
    }
    StageCount = 1;
    Modified = true;
    for (int k = 1; k <= kMaxStages; ++k) fs::remove(StageFilePath(k), ec);
    unreadable_.clear();
    stageFiles_.clear();
    return;
  }
  std::string unread;
  if (count != previous) {
    const int shown = CurrentStage;
    for (int k = 1; k <= count; ++k) {
      CurrentStage = k;
      try {
        LoadStage();
      } catch (const EInOutError& e) {
        if (unread.empty()) unread = e.what();
      }
      StoreStage();
    }
    CurrentStage = shown;
    try {
      LoadStage();
    } catch (const EInOutError& e) {
      if (unread.empty()) unread = e.what();
    }
    Modified = true;
  }
  for (int k = count + 1; k <= kMaxStages; ++k) {
    fs::remove(StageFilePath(k), ec);
    unreadable_.erase(k);
    stageFiles_.erase(k);
  }
  if (!unread.empty()) throw EInOutError(unread);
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
  stageFiles_.clear();
  unreadable_.clear();
  for (int k = 1; k <= n; ++k) {
    SaveTextFile(StageFilePath(k), parts[static_cast<size_t>(k - 1)]);
    stageFiles_.insert(k);
  }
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

void TProgramData::CheckSave(const fs::path& target) {
  if (StageCount > 1) {
    if (!unreadable_.empty()) {
      const auto& [stage, reason] = *unreadable_.begin();
      const std::string k = std::to_string(stage);
      throw EInOutError("The project was not saved: stage " + k + " could not be read.\r" + reason +
                        "\rSaving would replace stage " + k + " with data that is not its own.  Repair its stage file " +
                        StageFilePath(stage).string() + " in a text editor and switch to the stage again, or replace "
                        "the stage with Copy Previous Stage, or lower the number of stages; then save again.");
    }
  }
  auto writable = [](const fs::path& p) {
    try {
      CheckWritable(p);
    } catch (const EInOutError& e) {
      throw EInOutError(std::string(e.what()) + "\rNothing was saved.  Make the file writable, or save the project "
                                               "under another name with Save As.");
    }
  };
  writable(target);
  if (StageCount > 1) {
    TProgramData targetNames(*tables_);
    targetNames.DataFileName = target.string();
    for (int k = 1; k <= StageCount; ++k) {
      writable(StageFilePath(k));
      writable(targetNames.StageFilePath(k));
    }
  }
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
