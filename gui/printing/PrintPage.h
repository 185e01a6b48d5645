// The Print command of a window, shared by every window that prints one
// page: with an installed printer the platform's print dialog and the
// page on the printer chosen; without one the page goes into a PDF file
// that the user names.  Every failure is told, naming the printer or the
// file and the reason.
#pragma once

#include <QString>

#include <functional>

#include "PdfPrint.h"

class QPrinter;
class QWidget;

namespace ramvex {

// The route of the printers installed on this machine now.
TPrintRoute InstalledPrintRoute();

// Prints one page on `printer` as it is set up, the job titled `title`,
// the painter at the paper's corner.  False with the reason in `error`;
// `subject` ("graph", "profile") names what was not printed.
bool PrintOnPrinter(QPrinter& printer, const QString& title, const QString& subject, const TPagePainter& paint,
                    QString* error);

// The save dialog "Print to PDF File" proposing `proposal` (a file name in
// a folder); the chosen path, empty when cancelled.
QString AskPdfFile(QWidget* parent, const QString& proposal);

struct TPrintRequest {
  QString Title;    // the job's title, the PDF's title and its proposed name
  QString Subject;  // what is printed, for the messages
  TPagePainter Paint;
  std::function<void(const QString& message)> Tell;
  // The route; the installed printers decide when unset.
  std::function<TPrintRoute()> Route;
  // Asks for the PDF file; AskPdfFile when unset.
  std::function<QString(const QString& proposal)> AskPdf;
};

// The Print command.  With a printer: the print dialog on `printer`, then
// the page on the printer chosen, or into the PDF file the dialog named.
// Without one: asks for the PDF file (proposed in the folder of the last
// PDF printed, else the current folder) and writes it.  True when the page
// was printed.
bool PrintPage(QWidget* parent, QPrinter& printer, const TPrintRequest& request);

}  // namespace ramvex
