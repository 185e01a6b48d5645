#include "OutsidePrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace ramvex {

const char kDesktopOpener[] = "xdg-open";

namespace {

// How long the opener may take to start before it counts as not started.
constexpr int kStartWaitMs = 5000;

bool IsWebAddress(const QString& target) {
  return target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"));
}

bool IsOpener(const QString& program) { return QFileInfo(program).fileName() == QLatin1String(kDesktopOpener); }

// The opener's exit statuses, as its manual gives them.
QString OpenerExit(int code) {
  switch (code) {
    case 1: return QStringLiteral("the command line was not understood");
    case 2: return QStringLiteral("the file does not exist");
    case 3: return QStringLiteral("no program is set up for this kind of file");
    case 4: return QStringLiteral("the program set up for it failed");
    default: return QStringLiteral("it failed");
  }
}

QString Headline(TOutsideUse use) {
  switch (use) {
    // The text the users have always read, with the explanation after it.
    case TOutsideUse::TextEditor: return QStringLiteral("An error occurred in running the Word Processor");
    case TOutsideUse::PdfViewer: return QStringLiteral("The PDF viewer could not show the file.");
    case TOutsideUse::Spreadsheet: return QStringLiteral("The spreadsheet program could not show the workbook.");
    case TOutsideUse::HelpPage: return QStringLiteral("The help page could not be shown.");
    case TOutsideUse::WebPage: return QStringLiteral("The web browser could not show the page.");
  }
  return {};
}

QString Why(const TStartResult& result) {
  switch (result.What) {
    case TStartResult::NotStarted:
      return QStringLiteral("The program could not be started") +
             (result.Reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + result.Reason + QLatin1Char('.'));
    case TStartResult::NotHandled:
      return QStringLiteral("Nothing on this system opened the file") +
             (result.Reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (") + result.Reason + QStringLiteral(")."));
    case TStartResult::NoFile: return QStringLiteral("The file does not exist.");
    case TStartResult::Started: break;
  }
  return {};
}

QString KindOf(const QString& file) { return QMimeDatabase().mimeTypeForFile(file).name(); }

QString Setting(TOutsideUse use, const QString& file, const TOutsideCommand& command) {
  const QString byKind = QStringLiteral(
                             "The desktop opens files of this kind (%1) with the program set for them; the "
                             "desktop's default applications, or the command \"xdg-mime default PROGRAM.desktop "
                             "%1\", change it.")
                             .arg(KindOf(file));
  switch (use) {
    case TOutsideUse::TextEditor: {
      QString s = QStringLiteral(
          "The text editor is set under Options, Option of Text Editor... (the setting \"Word Processor\").");
      if (command.Opener) s += QLatin1Char(' ') + byKind;
      return s;
    }
    case TOutsideUse::PdfViewer:
    case TOutsideUse::Spreadsheet:
    case TOutsideUse::HelpPage: return byKind;
    case TOutsideUse::WebPage:
      return QStringLiteral(
          "The desktop opens web pages with its default web browser; the desktop's default applications, or the "
          "command \"xdg-settings set default-web-browser PROGRAM.desktop\", change it.");
  }
  return {};
}

}  // namespace

TOutsideCommand EditorCommand(const QString& setting, const QString& file) {
  TOutsideCommand c;
  c.Program = setting.trimmed();
  if (!c.Program.isEmpty() && !QFileInfo(c.Program).isFile()) {
    // Not a program path as it stands: a command with its own arguments.
    c.Arguments = QProcess::splitCommand(c.Program);
    c.Program = c.Arguments.isEmpty() ? QString() : c.Arguments.takeFirst();
  }
  if (c.Program.isEmpty()) c.Program = QLatin1String(kDesktopOpener);
  c.Arguments << file;
  c.Opener = IsOpener(c.Program);
  return c;
}

TOutsideCommand OpenerCommand(const QString& target) { return {QLatin1String(kDesktopOpener), {target}, true}; }

QString CommandText(const TOutsideCommand& command) {
  QStringList words;
  for (const QString& w : QStringList{command.Program} + command.Arguments) {
    const bool plain = !w.isEmpty() && std::none_of(w.begin(), w.end(), [](QChar c) {
      return c.isSpace() || QStringLiteral("\"'\\$;&|<>()`*?!#~").contains(c);
    });
    if (plain) {
      words << w;
    } else {
      QString q = w;
      q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
      words << QLatin1Char('"') + q + QLatin1Char('"');
    }
  }
  return words.join(QLatin1Char(' '));
}

TStartResult StartOutside(const TOutsideCommand& command) {
  if (!command.Opener) {
    // A detached program outlives this one, as an editor the user is
    // working in should.
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    if (process.startDetached()) return TStartResult::Started;
    const QString reason = process.errorString();
    return {TStartResult::NotStarted, reason == QLatin1String("Unknown error") ? QString() : reason};
  }
  auto* opener = new QProcess;
  opener->setProgram(command.Program);
  opener->setArguments(command.Arguments);
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  opener->start(QIODevice::ReadOnly);
  if (!opener->waitForStarted(kStartWaitMs)) {
    TStartResult failed{TStartResult::NotStarted, opener->errorString()};
    delete opener;
    return failed;
  }
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  TStartResult started{TStartResult::Started};
  started.Opener = opener;
  return started;
}

QString OutsideFailureMessage(TOutsideUse use, const QString& file, const TOutsideCommand& command,
                              const TStartResult& result) {
  QStringList lines{Headline(use), QString()};
  const bool page = IsWebAddress(file);
  lines << (page ? QStringLiteral("Page: ") + file : QStringLiteral("File: ") + QDir::toNativeSeparators(file));
  if (result.What != TStartResult::NoFile) lines << QStringLiteral("Command tried: ") + CommandText(command);
  lines << Why(result);
  if (result.What != TStartResult::NoFile) lines << Setting(use, file, command);
  return lines.join(QLatin1Char('\n'));
}

bool OpenOutside(TOutsideUse use, const QString& file, const TOutsideCommand& command, const TStarter& starter,
                 const std::function<void(const QString& message)>& tell, QObject* owner) {
  auto say = [&](const TStartResult& r) {
    if (tell) tell(OutsideFailureMessage(use, file, command, r));
  };
  // A text editor may be asked for a file it is to make; a document to be
  // shown must be there.
  if (use != TOutsideUse::TextEditor && !IsWebAddress(file) && !QFileInfo::exists(file)) {
    say(TStartResult::NoFile);
    return false;
  }
  const TStartResult result = starter ? starter(command) : StartOutside(command);
  if (result.What != TStartResult::Started) {
    say(result);
    return false;
  }
  if (QProcess* opener = result.Opener) {
    QObject* context = owner != nullptr ? owner : opener;
    QObject::connect(opener, &QProcess::finished, context,
                     [use, file, command, tell](int code, QProcess::ExitStatus status) {
                       if (status == QProcess::NormalExit && code == 0) return;
                       const QString reason =
                           status == QProcess::NormalExit
                               ? QStringLiteral("%1 ended with exit status %2: %3")
                                     .arg(QFileInfo(command.Program).fileName())
                                     .arg(code)
                                     .arg(OpenerExit(code))
                               : QStringLiteral("%1 stopped abnormally").arg(QFileInfo(command.Program).fileName());
                       if (tell) tell(OutsideFailureMessage(use, file, command, {TStartResult::NotHandled, reason}));
                     });
  }
  return true;
}

}  // namespace ramvex
