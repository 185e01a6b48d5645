// Programs outside this one that show the user a file: the text editor, and
// whatever the desktop opens a PDF, a workbook, a help page or a web page
// with.  Every start goes through OpenOutside, so that a failure always
// names the file, the command tried and the setting that changes it.
#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace ramvex {

// The desktop's opener: it starts the program set for a kind of file and
// tells by its exit status whether there was one.
extern const char kDesktopOpener[];

// What the outside program is for; it decides the message and the setting
// named in it.
enum class TOutsideUse { TextEditor, PdfViewer, Spreadsheet, HelpPage, WebPage };

// A program and its arguments, started without a shell.
struct TOutsideCommand {
  QString Program;
  QStringList Arguments;
  // The program is the desktop's opener, whose exit status says whether
  // anything handled the file.
  bool Opener = false;
};

// The text editor setting (a program path, or a program with arguments;
// empty for the desktop's opener) with the file as the last argument.
TOutsideCommand EditorCommand(const QString& setting, const QString& file);
// The desktop's opener on a file or a web address.
TOutsideCommand OpenerCommand(const QString& target);
// The command as a person would type it, for messages only.
QString CommandText(const TOutsideCommand& command);

// How a start went.  A starter that only knows whether the program started
// returns a bool.
struct TStartResult {
  enum TWhat { Started, NotStarted, NotHandled, NoFile };
  TStartResult(bool started) : What(started ? Started : NotStarted) {}
  TStartResult(TWhat what, QString reason = QString()) : What(what), Reason(std::move(reason)) {}
  explicit operator bool() const { return What == Started; }

  TWhat What;
  // The system's words for a failure: an error text or an exit status.
  QString Reason;
  // An opener still deciding; its exit status, when not 0, is a late
  // NotHandled.
  QPointer<QProcess> Opener;
};

using TStarter = std::function<TStartResult(const TOutsideCommand& command)>;

// Starts the command detached from this program; an opener is watched
// until it ends instead.
TStartResult StartOutside(const TOutsideCommand& command);

// What the user is told when `command` did not show `file`.
QString OutsideFailureMessage(TOutsideUse use, const QString& file, const TOutsideCommand& command,
                              const TStartResult& result);

// Starts `command` to show `file` through `starter` (StartOutside when
// null) and tells the user through `tell` when the program cannot be
// started, when the document does not exist, or when nothing handles the
// file (at once or when the opener ends, as long as `owner` lives).
// Returns whether the program started.
bool OpenOutside(TOutsideUse use, const QString& file, const TOutsideCommand& command, const TStarter& starter,
                 const std::function<void(const QString& message)>& tell, QObject* owner = nullptr);

}  // namespace ramvex
