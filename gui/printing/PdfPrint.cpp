#include "PdfPrint.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace ramvex {

TPrintRoute PrintRouteFor(const QStringList& printerNames) {
  return printerNames.isEmpty() ? TPrintRoute::PdfFile : TPrintRoute::Printer;
}

QString PdfNameFor(const QString& jobTitle) {
  QString name;
  bool readable = false;
  for (const QChar c : jobTitle.trimmed()) {
    const bool unsafe = c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
    name += unsafe ? QChar(u'_') : c;
    readable = readable || c.isLetterOrNumber();
  }
  return (readable ? name : QStringLiteral("print")) + QStringLiteral(".pdf");
}

QString PdfNotWritten(const QString& fileName, const QString& reason) {
  return QStringLiteral("The PDF file %1 could not be written (%2). Nothing was printed; choose a folder you can "
                        "write to and print again.")
      .arg(fileName, reason.isEmpty() ? QStringLiteral("unknown error") : reason);
}

bool PrintToPdf(const QString& fileName, const QString& title, const QPageLayout& layout, const TPagePainter& paint,
                QString* error) {
  auto fail = [&](const QString& reason) {
    if (error) *error = PdfNotWritten(fileName, reason);
    return false;
  };
  // A save file: the PDF takes the name only once all of it is on disk.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Ramvex2015"));
    pdf.setResolution(kPdfDpi);
    // The painter starts at the paper's corner, as on a printer set to the
    // full page; the margins are the drawing's business.
    QPageLayout full = layout;
    full.setMode(QPageLayout::FullPageMode);
    if (!pdf.setPageLayout(full)) return fail(QStringLiteral("the page layout was refused"));
    QPainter painter;
    if (!painter.begin(&pdf)) return fail(QStringLiteral("the PDF could not be started"));
    TPrintPage page{layout, kPdfDpi};
    page.Layout.setMode(QPageLayout::StandardMode);
    paint(painter, page);
    if (!painter.end()) return fail(file.errorString());
  }
  if (file.error() != QFileDevice::NoError || !file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace ramvex
