// Printing one page without a printer: the page goes into a PDF file that
// the user names.  The rule that picks the route and the writing of the
// file live here, without widgets, so that tests reach them without a
// display.
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace ramvex {

// Where a Print command sends its page.
enum class TPrintRoute { Printer, PdfFile };

// A printer when one is installed, else a PDF file.
TPrintRoute PrintRouteFor(const QStringList& printerNames);

// The page as a painter sees it: the painter starts at the paper's top-left
// corner; Layout holds the paper, its orientation and the margins set up
// (in its standard mode), Dpi the device pixels per inch.
struct TPrintPage {
  QPageLayout Layout;
  int Dpi = 1200;
};
using TPagePainter = std::function<void(QPainter& painter, const TPrintPage& page)>;

// Pixels per inch of a PDF page, as a high-resolution printer has them.
constexpr int kPdfDpi = 1200;

// The file name proposed for a job's PDF: its title with the characters
// that file names should not hold replaced by "_", and ".pdf"; "print.pdf"
// for a title without any letter or digit.
QString PdfNameFor(const QString& jobTitle);

// Writes one page of `layout` with `paint` into the PDF file `fileName`,
// titled `title`.  The file is replaced only when every write succeeded;
// otherwise an existing file stays as it was.  False with the message in
// `error`, which names the file and the system's reason.
bool PrintToPdf(const QString& fileName, const QString& title, const QPageLayout& layout, const TPagePainter& paint,
                QString* error);

// The message of a PDF file that could not be written.
QString PdfNotWritten(const QString& fileName, const QString& reason);

}  // namespace ramvex
