// Builds the help documents: the user's manual and the technical manual as
// PDF and HTML from their Markdown chapters, the contents page, and the
// verification chapter, whose numbers come from running the analysis.
//
//   ramvex-docs verify RUNNER WORK_FOLDER OUT.md [--balance EXAMPLE.rv5d...] [--mesh DESIGN EXAMPLE.rv5d...]
//   ramvex-docs manual OUT_BASE TITLE CHAPTER.md...   (writes OUT_BASE.pdf and OUT_BASE.html)
//   ramvex-docs contents OUT.html TITLE USERS.md... -- TECHNICAL.md...

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFragment>
#include <QTextTable>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include "balance.h"
#include "closed_form_cases.h"
#include "docs_text.h"
#include "limit_equilibrium.h"
#include "mesh_table.h"

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace ramvex::docs;

// ---------------------------------------------------------------------------
// The verification chapter: every number in it comes from running the
// analysis while the manual is built.

int Verify(const QString& runner, const QString& work, const QString& out, const QStringList& balanced,
           const QString& design, const QStringList& examples) {
  QDir().mkpath(work);
  QString md;
  QTextStream s(&md);
  s << "# Verification\n\n"
    << "The cases below are analysed by the command-line runner each time this manual is built; "
    << "the program's numbers are read from its results and printed beside an independent reference. "
    << "Depths are below the top of the wall; magnitudes are compared, whatever the sign convention. "
    << "The build fails when a difference exceeds the tolerance given, and a test analyses the cases again "
    << "and compares every number printed here with the program's output.\n\n";
  int failures = 0;
  const auto add = [&failures](int result) {
    if (result < 0) return false;
    failures += result;
    return true;
  };
  if (!add(WriteClosedFormCases(runner, work, s))) return 1;
  if (!add(WriteLimitEquilibrium(runner, work, s))) return 1;
  if (!balanced.isEmpty() && !add(WriteBalance(runner, work, balanced, s))) return 1;
  if (!design.isEmpty()) {
    s << "## Mesh convergence\n\n"
      << "The mesh check of `ramvex-design mesh` analyses each bundled example with its increment length h "
      << "and with h/2 and compares the results. The check calls a mesh adequate when every result changes by "
      << "less than 2 %.\n\n";
    for (const QString& e : examples) {
      if (!MeshCheck(design, e, work, s)) {
        std::fprintf(stderr, "the mesh check of %s failed\n", qPrintable(e));
        return 1;
      }
    }
    s << "\n";
  }
  s.flush();
  if (!WriteText(out, md)) return 1;
  return failures == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Documents.

QString JoinChapters(const QStringList& files, bool* ok) {
  QString all;
  for (const QString& f : files) {
    all += ReadText(f, ok);
    all += "\n\n";
  }
  return all;
}

// Every chapter after the title page starts on a new page; tables take the
// width of the page.
void Layout(QTextDocument* doc) {
  QTextCursor cursor(doc);
  int chapters = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 1) continue;
    if (++chapters <= 2) continue;  // the title and the first chapter share the first page
    QTextBlockFormat f = b.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setPosition(b.position());
    cursor.setBlockFormat(f);
  }
  // Pictures of the program are shown at their size on a screen (a pixel is
  // 3/4 of a point at 96 dots per inch), and no wider than the text.
  const double textWidth = 440;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat f = fragment.charFormat().toImageFormat();
      // The printed copy of the document loads the picture again: by its full name.
      const QString file = QDir(doc->baseUrl().toLocalFile()).absoluteFilePath(f.name());
      const QImage image(file);
      if (image.isNull() || image.width() <= 0) continue;
      f.setName(file);
      const double width = std::min(textWidth, 0.75 * image.width());
      f.setWidth(width);
      f.setHeight(width * image.height() / image.width());
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(f);
    }
  }
  for (QTextFrame::iterator it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
    if (QTextTable* table = qobject_cast<QTextTable*>(it.currentFrame())) {
      QTextTableFormat f = table->format();
      f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      f.setCellPadding(3);
      f.setBorderCollapse(true);
      table->setFormat(f);
      // Tables are set a size smaller than the text, so that six columns of
      // names and numbers fit the width of a page without breaking words.
      QTextCursor cells = table->firstCursorPosition();
      cells.setPosition(table->lastCursorPosition().position(), QTextCursor::KeepAnchor);
      QTextCharFormat small;
      small.setFontPointSize(8.5);
      cells.mergeCharFormat(small);
    }
  }
}

int Manual(const QString& base, const QString& title, const QStringList& chapters) {
  bool ok = true;
  QString markdown = "# " + title + "\n\n" + JoinChapters(chapters, &ok);
  // A picture of the program is shown when the build made it (beside the
  // document); its line is left out otherwise.
  const QDir folder = QFileInfo(base).absoluteDir();
  static const QRegularExpression picture("^[ \t]*!\\[[^\\]]*\\]\\(([^)]+)\\)\\s*$", QRegularExpression::MultilineOption);
  for (auto it = picture.globalMatch(markdown); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!QFileInfo::exists(folder.filePath(m.captured(1)))) markdown.replace(m.captured(0), QString());
  }
  if (!ok) {
    std::fprintf(stderr, "cannot read a chapter of %s\n", qPrintable(title));
    return 1;
  }
  QTextDocument doc;
  QFont font("DejaVu Sans");
  font.setPointSizeF(10);
  // No shaping of the Latin text: no ligatures, so that the PDF's text is
  // searched and copied as it reads ("fl", not one ligature glyph).
  font.setStyleStrategy(QFont::PreferNoShaping);
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet("table { border-collapse: collapse; } th, td { padding: 3px; }");
  doc.setBaseUrl(QUrl::fromLocalFile(folder.absolutePath() + "/"));
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  doc.setMetaInformation(QTextDocument::DocumentTitle, title);
  // The HTML keeps the pictures' names relative to the folder of the documents.
  if (!WriteText(base + ".html", doc.toHtml())) return 1;
  Layout(&doc);

  QPdfWriter pdf(base + ".pdf");
  pdf.setTitle(title);
  pdf.setCreator("RAMVEX");
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
  pdf.setResolution(300);
  doc.print(&pdf);
  return 0;
}

QStringList Headings(const QStringList& files) {
  QStringList out;
  bool ok = true;
  static const QRegularExpression h1("^# (.+)$", QRegularExpression::MultilineOption);
  for (const QString& f : files) {
    const QString text = ReadText(f, &ok);
    auto it = h1.globalMatch(text);
    while (it.hasNext()) out << it.next().captured(1).trimmed();
  }
  return out;
}

int Contents(const QString& out, const QString& title, const QStringList& users, const QStringList& technical) {
  QString html;
  QTextStream s(&html);
  s << "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" << title.toHtmlEscaped()
    << "</title></head>\n<body>\n<h1>" << title.toHtmlEscaped() << "</h1>\n";
  auto part = [&](const QString& name, const QString& base, const QStringList& files) {
    s << "<h2>" << name << "</h2>\n<p><a href=\"" << base << ".pdf\">PDF</a> &middot; <a href=\"" << base
      << ".html\">HTML</a></p>\n<ol>\n";
    for (const QString& h : Headings(files)) s << "<li>" << h.toHtmlEscaped() << "</li>\n";
    s << "</ol>\n";
  };
  part("User's Manual", "users-manual", users);
  part("Technical Manual", "technical-manual", technical);
  s << "</body>\n</html>\n";
  s.flush();
  return WriteText(out, html) ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ramvex-docs verify RUNNER WORK_FOLDER OUT.md [--balance EXAMPLE.rv5d...] [--mesh DESIGN EXAMPLE.rv5d...]\n"
               "       ramvex-docs manual OUT_BASE TITLE CHAPTER.md...\n"
               "       ramvex-docs contents OUT.html TITLE USERS.md... -- TECHNICAL.md...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return Usage();
  const QString command = args.front();
  if (command == "verify" && args.size() >= 4) {
    // Examples to balance after --balance; the design tool and the examples
    // of the mesh check after --mesh.
    QStringList balanced, mesh;
    QStringList* list = nullptr;
    for (const QString& a : args.mid(4)) {
      if (a == "--balance")
        list = &balanced;
      else if (a == "--mesh")
        list = &mesh;
      else if (list != nullptr)
        *list << a;
      else
        return Usage();
    }
    return Verify(args[1], args[2], args[3], balanced, mesh.value(0), mesh.mid(1));
  }
  if (command == "manual" && args.size() >= 4) return Manual(args[1], args[2], args.mid(3));
  if (command == "contents" && args.size() >= 3) {
    const int sep = args.indexOf("--");
    if (sep < 0) return Usage();
    return Contents(args[1], args[2], args.mid(3, sep - 3), args.mid(sep + 1));
  }
  return Usage();
}
