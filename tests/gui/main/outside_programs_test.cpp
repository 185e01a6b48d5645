// Starting the text editor and the desktop's opener: the commands, the
// message when nothing shows the file, and the places of the program that
// start them.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "OutsidePrograms.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class OutsideTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  // A file of the temporary folder, made when asked.
  QString File(const QString& name, bool make = true) {
    const QString path = folder.filePath(name);
    if (make) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x\n");
    }
    return path;
  }

  QTemporaryDir folder;
  QStringList told;
  std::function<void(const QString&)> tell = [this](const QString& m) { told << m; };
};

// The program search path of the process, replaced for one test.
class TPathFor {
 public:
  explicit TPathFor(const QString& folder) : saved_(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
  ~TPathFor() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

TEST(EditorCommand, TheSettingGivesTheProgramAndItsArguments) {
  struct TCase {
    const char* setting;
    QString program;
    QStringList arguments;
    bool opener;
  };
  const QString file = QStringLiteral("/w/my wall;$(x).rv5o");
  const std::vector<TCase> cases = {
      {"", "xdg-open", {file}, true},
      {"   ", "xdg-open", {file}, true},
      {"xdg-open", "xdg-open", {file}, true},
      {"/usr/bin/xdg-open", "/usr/bin/xdg-open", {file}, true},
      {"gedit --new-window", "gedit", {"--new-window", file}, false},
      {"\"/opt/My Editor/ed\" -x", "/opt/My Editor/ed", {"-x", file}, false},
      {"kate", "kate", {file}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.setting);
    const TOutsideCommand command = EditorCommand(QString::fromLatin1(c.setting), file);
    EXPECT_EQ(command.Program, c.program);
    EXPECT_EQ(command.Arguments, c.arguments);
    EXPECT_EQ(command.Opener, c.opener);
  }
  const TOutsideCommand page = OpenerCommand(QStringLiteral("https://example.org/a?b;c"));
  EXPECT_EQ(page.Program, "xdg-open");
  EXPECT_EQ(page.Arguments, QStringList{"https://example.org/a?b;c"});
  EXPECT_TRUE(page.Opener);
}

TEST(CommandText, QuotesWhatAPersonWouldHaveToQuote) {
  EXPECT_EQ(CommandText({"xdg-open", {"/w/wall.rv5o"}}), "xdg-open /w/wall.rv5o");
  EXPECT_EQ(CommandText({"gedit", {"--new-window", "/w/my wall.rv5o"}}), "gedit --new-window \"/w/my wall.rv5o\"");
  EXPECT_EQ(CommandText({"/opt/My Editor/ed", {"a\"b", "c;d", "$x", ""}}),
            "\"/opt/My Editor/ed\" \"a\\\"b\" \"c;d\" \"$x\" \"\"");
}

TEST_F(OutsideTest, AnEditorThatCannotStartIsExplainedInFull) {
  const QString file = File(QStringLiteral("my wall.rv5o"));
  std::vector<TOutsideCommand> tried;
  const TStarter fails = [&tried](const TOutsideCommand& c) {
    tried.push_back(c);
    return TStartResult(TStartResult::NotStarted, QStringLiteral("execvp: No such file or directory"));
  };
  const TOutsideCommand command = EditorCommand(QStringLiteral("gedit --new-window"), file);
  EXPECT_FALSE(OpenOutside(TOutsideUse::TextEditor, file, command, fails, tell));
  ASSERT_EQ(tried.size(), 1u);
  EXPECT_EQ(tried[0].Program, "gedit");
  EXPECT_EQ(tried[0].Arguments, (QStringList{"--new-window", file}));
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], "An error occurred in running the Word Processor\n"
                     "\n"
                     "File: " + file + "\n"
                     "Command tried: gedit --new-window \"" + file + "\"\n"
                     "The program could not be started: execvp: No such file or directory.\n"
                     "The text editor is set under Options, Option of Text Editor... (the setting \"Word "
                     "Processor\").");
}

// Every use, failing both ways: the message names the file, the command
// tried, the cause and the setting that changes the program.
TEST_F(OutsideTest, EveryUseNamesFileCommandCauseAndSetting) {
  struct TCase {
    TOutsideUse use;
    QString name;
    const char* headline;
    const char* setting;
  };
  const std::vector<TCase> cases = {
      {TOutsideUse::TextEditor, "wall.rv5o", "An error occurred in running the Word Processor",
       "Options, Option of Text Editor..."},
      {TOutsideUse::PdfViewer, "report.pdf", "The PDF viewer could not show the file.",
       "\"xdg-mime default PROGRAM.desktop application/pdf\""},
      {TOutsideUse::Spreadsheet, "plots.xlsx", "The spreadsheet program could not show the workbook.",
       "\"xdg-mime default PROGRAM.desktop application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\""},
      {TOutsideUse::HelpPage, "contents.html", "The help page could not be shown.",
       "\"xdg-mime default PROGRAM.desktop text/html\""},
      {TOutsideUse::WebPage, "https://example.org/updates", "The web browser could not show the page.",
       "\"xdg-settings set default-web-browser PROGRAM.desktop\""},
  };
  const std::vector<std::pair<TStartResult, const char*>> outcomes = {
      {TStartResult(false), "The program could not be started."},
      {TStartResult(TStartResult::NotHandled, QStringLiteral("xdg-open ended with exit status 3")),
       "Nothing on this system opened the file (xdg-open ended with exit status 3)."},
  };
  for (const TCase& c : cases) {
    for (const auto& [result, why] : outcomes) {
      SCOPED_TRACE(c.headline + std::string(" / ") + why);
      const bool page = c.use == TOutsideUse::WebPage;
      const QString target = page ? c.name : File(c.name);
      const TOutsideCommand command =
          c.use == TOutsideUse::TextEditor ? EditorCommand(QString(), target) : OpenerCommand(target);
      told.clear();
      EXPECT_FALSE(OpenOutside(c.use, target, command, [&](const TOutsideCommand&) { return result; }, tell));
      ASSERT_EQ(told.size(), 1);
      const QStringList lines = told[0].split('\n');
      ASSERT_EQ(lines.size(), 6) << told[0].toStdString();
      EXPECT_EQ(lines[0], c.headline);
      EXPECT_EQ(lines[2], (page ? "Page: " : "File: ") + target);
      EXPECT_EQ(lines[3], "Command tried: xdg-open " + target);
      EXPECT_EQ(lines[4], why);
      EXPECT_TRUE(lines[5].contains(QString::fromLatin1(c.setting))) << lines[5].toStdString();
    }
  }
}

TEST_F(OutsideTest, AStartedProgramSaysNothingAndAMissingDocumentStartsNothing) {
  int starts = 0;
  const TStarter works = [&starts](const TOutsideCommand&) {
    ++starts;
    return TStartResult(true);
  };
  const QString pdf = File(QStringLiteral("report.pdf"));
  EXPECT_TRUE(OpenOutside(TOutsideUse::PdfViewer, pdf, OpenerCommand(pdf), works, tell));
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(told.isEmpty());

  const QString gone = File(QStringLiteral("users-manual.pdf"), false);
  EXPECT_FALSE(OpenOutside(TOutsideUse::PdfViewer, gone, OpenerCommand(gone), works, tell));
  EXPECT_EQ(starts, 1);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], "The PDF viewer could not show the file.\n\nFile: " + gone + "\nThe file does not exist.");

  // A text editor may be asked to make the file.
  told.clear();
  EXPECT_TRUE(OpenOutside(TOutsideUse::TextEditor, gone, EditorCommand(QString(), gone), works, tell));
  EXPECT_TRUE(told.isEmpty());
}

// The real starter, with a desktop opener of the test's own on the search
// path: it receives the file as one argument, and its exit status 3 (no
// program for this kind of file) reaches the user when it comes.
TEST_F(OutsideTest, TheOpenersExitStatusTellsThatNothingHandlesTheFile) {
  QTemporaryDir bin;
  const QString opener = bin.filePath(QStringLiteral("xdg-open"));
  {
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\nexit 3\n");
  }
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString pdf = File(QStringLiteral("calc \"1\"; $(rm x).pdf"));
  {
    TPathFor path(bin.path());
    EXPECT_TRUE(OpenOutside(TOutsideUse::PdfViewer, pdf, OpenerCommand(pdf), nullptr, tell));
  }
  QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 10000);
  EXPECT_TRUE(told[0].startsWith("The PDF viewer could not show the file.\n")) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(
      "Nothing on this system opened the file (xdg-open ended with exit status 3: no program is set up for this "
      "kind of file)."))
      << told[0].toStdString();
  QFile argument(opener + ".argument");
  ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLocal8Bit(argument.readAll()), pdf);
}

TEST_F(OutsideTest, AProgramMissingFromTheSearchPathIsNotStarted) {
  QTemporaryDir empty;
  const QString file = File(QStringLiteral("wall.rv5o"));
  for (const TOutsideCommand& command : {EditorCommand(QStringLiteral("no-such-editor -x"), file),
                                         EditorCommand(QString(), file)}) {
    SCOPED_TRACE(CommandText(command).toStdString());
    told.clear();
    {
      TPathFor path(empty.path());
      EXPECT_FALSE(OpenOutside(TOutsideUse::TextEditor, file, command, nullptr, tell));
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("\nCommand tried: " + CommandText(command) + "\n")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("\nThe program could not be started")) << told[0].toStdString();
  }
}

// The main window's text files, documents and web page go the same way.
TEST_F(MainFormTest, EditorThatCannotStartNamesFileCommandAndSetting) {
  savePath = Path("wall.rv5d");
  ASSERT_TRUE(form->FileSaveAs());
  form->SetEditorPath(QStringLiteral("gedit --new-window"));
  startSucceeds = false;
  Trigger(C::CompInput);
  EXPECT_EQ(started, QStringList{"gedit --new-window|" + savePath});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "An error occurred in running the Word Processor\n\nFile: " + savePath +
                             "\nCommand tried: gedit --new-window " + savePath +
                             "\nThe program could not be started.\nThe text editor is set under Options, Option of "
                             "Text Editor... (the setting \"Word Processor\").");
}

TEST_F(MainFormTest, DocumentAndPageThatNothingShowsAreExplained) {
  form->OpenUrl = [this](const QUrl& url) {
    urls << url;
    return TStartResult(TStartResult::NotHandled, QStringLiteral("xdg-open ended with exit status 3"));
  };
  const QString pdf = Path("report.pdf");
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  form->OpenDocument(TOutsideUse::PdfViewer, QUrl::fromLocalFile(pdf));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("The PDF viewer could not show the file.\n\nFile: " + pdf +
                                     "\nCommand tried: xdg-open " + pdf + "\n"))
      << messages[0].toStdString();

  Trigger(C::HelpUpdates);
  ASSERT_EQ(messages.size(), 2);
  ASSERT_EQ(urls.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("The web browser could not show the page.\n\nPage: " + urls[1].toString() +
                                     "\nCommand tried: xdg-open "))
      << messages[1].toStdString();
  EXPECT_TRUE(messages[1].contains("default-web-browser"));
}

}  // namespace
}  // namespace ramvex::testing
