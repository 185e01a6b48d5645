#include "PrintPage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

#include "ProgramSettings.h"

namespace ramvex {

namespace {

constexpr char kPdfFolderKey[] = "Print/PdfFolder";

QString LastPdfFolder() {
  QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
  settings.beginGroup(QLatin1String(kSettingsGroup));
  const QString folder = settings.value(QLatin1String(kPdfFolderKey)).toString();
  // As the save dialogs start: in the current folder.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void RememberPdfFolder(const QString& file) {
  QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
  settings.beginGroup(QLatin1String(kSettingsGroup));
  settings.setValue(QLatin1String(kPdfFolderKey), QFileInfo(file).absolutePath());
}

bool ToPdf(const QString& file, const QPrinter& printer, const TPrintRequest& r) {
  QString error;
  if (PrintToPdf(file, r.Title, printer.pageLayout(), r.Paint, &error)) return true;
  if (r.Tell) r.Tell(error);
  return false;
}

}  // namespace

TPrintRoute InstalledPrintRoute() { return PrintRouteFor(QPrinterInfo::availablePrinterNames()); }

bool PrintOnPrinter(QPrinter& printer, const QString& title, const QString& subject, const TPagePainter& paint,
                    QString* error) {
  printer.setDocName(title);
  // The painter starts at the paper's corner on every route.
  printer.setFullPage(true);
  const QString name = printer.printerName().isEmpty() ? QString() : QStringLiteral(" ") + printer.printerName();
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("The printer%1 could not be opened. The %2 was not printed.").arg(name, subject);
    return false;
  }
  TPrintPage page{printer.pageLayout(), printer.resolution()};
  page.Layout.setMode(QPageLayout::StandardMode);
  paint(painter, page);
  if (!painter.end()) {
    if (error) *error = QStringLiteral("The %1 could not be sent to the printer%2.").arg(subject, name);
    return false;
  }
  return true;
}

QString AskPdfFile(QWidget* parent, const QString& proposal) {
  QFileDialog dialog(parent, QStringLiteral("Print to PDF File"), proposal);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF document (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(proposal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool PrintPage(QWidget* parent, QPrinter& printer, const TPrintRequest& r) {
  const TPrintRoute route = r.Route ? r.Route() : InstalledPrintRoute();
  if (route == TPrintRoute::PdfFile) {
    const QString proposal = QDir(LastPdfFolder()).filePath(PdfNameFor(r.Title));
    const QString file = r.AskPdf ? r.AskPdf(proposal) : AskPdfFile(parent, proposal);
    if (file.isEmpty()) return false;
    // A folder that failed is not offered again.
    if (!ToPdf(file, printer, r)) return false;
    RememberPdfFolder(file);
    return true;
  }
  printer.setDocName(r.Title);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The dialog's own "print to file" is written as our PDF files are, so
  // that its writes are checked too.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    return ToPdf(printer.outputFileName(), printer, r);
  }
  QString error;
  if (PrintOnPrinter(printer, r.Title, r.Subject, r.Paint, &error)) return true;
  if (r.Tell) r.Tell(error);
  return false;
}

}  // namespace ramvex
