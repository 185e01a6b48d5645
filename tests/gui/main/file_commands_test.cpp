// The file commands of the main window with files that do not read, stage
// files that are damaged or gone and files the user may not write: the
// project on screen and the files on disk stay as they were, and the user
// is told which file and what to do.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <map>

#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class FileCommandsTest : public MainFormTest {
 protected:
  QByteArray Bytes(const QString& path) const {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }
  void Write(const QString& path, const QByteArray& bytes) const {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
  }
  // The first word of a 1-based line replaced by one that is no number.
  static QByteArray Spoiled(QByteArray text, int line) {
    qsizetype at = 0;
    for (int i = 1; i < line; ++i) at = text.indexOf('\n', at) + 1;
    const qsizetype end = text.indexOf('\t', at);
    return text.replace(at, end - at, "x");
  }
  // Every file of the folder with its bytes and permissions.
  std::map<QString, std::pair<QByteArray, QFile::Permissions>> Snapshot() const {
    std::map<QString, std::pair<QByteArray, QFile::Permissions>> files;
    QDirIterator it(folder.path(), QDir::Files);
    while (it.hasNext()) {
      const QString f = it.next();
      files[f] = {Bytes(f), QFile::permissions(f)};
    }
    return files;
  }
  QString Caption() const { return form->windowTitle(); }
};

// ---------------------------------------------------------------- a file that does not read

TEST_F(FileCommandsTest, AFileThatDoesNotReadLeavesTheOpenProjectAndIsNeverSavedOver) {
  const QString wall = Example("tieback.rv5d");
  const QString bad = Path("damaged.rv5d");
  Write(bad, Spoiled(Bytes(Example("cantilever.rv5d")), 10));
  const QByteArray damaged = Bytes(bad);

  struct Route {
    const char* name;
    std::function<void()> open;
  };
  const Route routes[] = {
      {"File Open",
       [this, bad] {
         openPath = bad;
         Trigger(C::FileOpen);
       }},
      {"dropped on the window", [this, bad] { form->OpenDroppedFiles({QUrl::fromLocalFile(bad)}); }},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    form->OpenStartFile(wall);
    form->Data().Title = "Typed, not saved";
    form->SetModified(true);
    messages.clear();
    answers = {QMessageBox::No};  // the changes are not saved first
    r.open();

    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].contains(bad)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Error on Line 10 Item 1")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("not opened")) << messages[0].toStdString();
    // The caption still names the open project, marked as changed.
    EXPECT_EQ(Caption(), "RAMVEX 2015.5.13 - Tieback.rv5d *");
    EXPECT_EQ(QString::fromStdString(form->Data().DataFileName), wall);
    EXPECT_EQ(form->Data().Title, "Typed, not saved");
    EXPECT_TRUE(form->IsModified());
    for (const std::string& entry : form->RecentFiles().Entries()) EXPECT_NE(QString::fromStdString(entry), bad);

    // Save writes the project that was open, to its own file.
    EXPECT_TRUE(form->FileSave());
    EXPECT_TRUE(Bytes(wall).startsWith("Typed, not saved\r\n"));
    EXPECT_EQ(Bytes(bad), damaged);
  }
}

TEST_F(FileCommandsTest, AStartFileThatDoesNotReadGivesANewProject) {
  const QString bad = Path("damaged.rv5d");
  Write(bad, Spoiled(Bytes(Example("cantilever.rv5d")), 10));
  const QByteArray damaged = Bytes(bad);
  form->OpenStartFile(bad);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(bad)) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Error on Line 10 Item 1")) << messages[0].toStdString();
  EXPECT_EQ(Caption(), "RAMVEX 2015.5.13 - NewWall.rv5d");
  EXPECT_EQ(form->Data().DataFileName, kNewProjectName);
  EXPECT_EQ(form->Data().Title, "New Wall");

  // Save asks for a name; cancelled, nothing is written.
  savePath.clear();
  EXPECT_FALSE(form->FileSave());
  EXPECT_EQ(saveProposals.size(), 1);
  EXPECT_EQ(Bytes(bad), damaged);
}

// ---------------------------------------------------------------- stage files

TEST_F(FileCommandsTest, ADamagedStageFileIsNamedAndTheProjectIsNotSavedOverIt) {
  openPath = Example("three_stages.rv5d");
  Trigger(C::FileOpen);
  const QString st2 = Path("three_stages.st2");
  Write(st2, Bytes(st2).left(60));
  const QByteArray stage2 = Bytes(st2);
  const QByteArray saved = Bytes(openPath);
  messages.clear();

  Trigger(C::Stage2);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Stage 2 could not be read.")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(st2)) << messages[0].toStdString();
  form->Data().IncrementCount = 99;
  Trigger(C::Stage1);
  EXPECT_FALSE(form->FileSave());
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].contains("not saved: stage 2")) << messages[1].toStdString();
  EXPECT_EQ(Bytes(openPath), saved);
  EXPECT_EQ(Bytes(st2), stage2);
}

TEST_F(FileCommandsTest, AStageFileThatHasGoneComesBackFromTheDataFileWithAMessage) {
  openPath = Example("three_stages.rv5d");
  Trigger(C::FileOpen);
  QFile::remove(Path("three_stages.st2"));
  messages.clear();
  Trigger(C::Stage2);
  // Stage 2's own title line, not stage 1's title.
  EXPECT_EQ(form->Data().Title, " Stage No : 2");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(Path("three_stages.st2"))) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("stage 2")) << messages[0].toStdString();
}

TEST_F(FileCommandsTest, AStagedFileCutShortOpensWithAMessage) {
  const QByteArray text = Bytes(Example("three_stages.rv5d"));
  Write(Path("short.rv5d"), text.left(text.indexOf(" Stage No : 3")));
  openPath = Path("short.rv5d");
  Trigger(C::FileOpen);
  ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages[0].contains(openPath)) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("2 of its 3")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Stage 3 starts as a copy of stage 2")) << messages[0].toStdString();
  EXPECT_EQ(messages[1], "Data file: Short.rv5d, has been read by RAMVEX 2015");
}

// ---------------------------------------------------------------- read-only files

TEST_F(FileCommandsTest, SaveRefusesAReadOnlyProjectAndWritesNoneOfItsFiles) {
  for (const char* example : {"tieback.rv5d", "three_stages.rv5d"}) {
    SCOPED_TRACE(example);
    const QString wall = Example(example);
    form->OpenStartFile(wall);
    // Read-only for everyone; the check does not depend on who runs it.
    ASSERT_TRUE(QFile::setPermissions(wall, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    form->Data().IncrementCount += 1;
    form->SetModified(true);
    messages.clear();
    const auto before = Snapshot();

    EXPECT_FALSE(form->FileSave());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(wall)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("read-only")) << messages[0].toStdString();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(form->IsModified());
    QFile::setPermissions(wall, QFile::ReadOwner | QFile::WriteOwner);
    form->SetModified(false);
  }
}

TEST_F(FileCommandsTest, SaveKeepsTheFilesPermissions) {
  const QString wall = Example("three_stages.rv5d");
  form->OpenStartFile(wall);
  const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(wall, mode));
  ASSERT_TRUE(QFile::setPermissions(Path("three_stages.st1"), mode));
  form->Data().IncrementCount += 1;
  EXPECT_TRUE(form->FileSave());
  // Owner, group and others, without the bits of the user running it.
  const QFile::Permissions kept(0x7077);
  EXPECT_EQ(QFile::permissions(wall) & kept, mode);
  EXPECT_EQ(QFile::permissions(Path("three_stages.st1")) & kept, mode);
}

}  // namespace
}  // namespace ramvex::testing
