#include "ResultsCsv.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace ramvex {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvNumber(double value) {
  if (std::isnan(value)) return "";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

void WriteResultsCsv(std::ostream& out, const TResultsSummary& s) {
  const TSummaryUnits& u = s.Labels;
  out << "Problem,Depth (" << u.Depth << "),Deflection (" << u.Deflection << "),Slope (rad),Moment (" << u.Moment
      << "),Shear (" << u.Shear << "),Net reaction (" << u.Reaction << ")\r\n";
  for (const TProblemSummary& p : s.Problems) {
    const std::string name = CsvField(p.Name);
    for (const TNodeResult& n : p.Nodes) {
      out << name << ',' << CsvNumber(n.Depth) << ',' << CsvNumber(n.Deflection) << ',' << CsvNumber(n.Slope) << ','
          << CsvNumber(n.Moment) << ',' << CsvNumber(n.Shear) << ',' << CsvNumber(n.Reaction) << "\r\n";
    }
  }
}

void WritePYCsv(std::ostream& out, const TResultsSummary& s, const TPlotFile& plot) {
  const std::vector<std::vector<TPYCurve>> curves = PYCurves(plot);
  out << "Problem,Curve,Label (depth or node),Point,y (" << s.Labels.Y << "),p (" << s.Labels.P << ")\r\n";
  for (size_t b = 0; b < curves.size(); ++b) {
    const std::string name =
        CsvField(b < s.Problems.size() ? s.Problems[b].Name : "Problem " + std::to_string(b + 1));
    for (size_t c = 0; c < curves[b].size(); ++c) {
      const TPYCurve& curve = curves[b][c];
      for (size_t k = 0; k < curve.Points.size(); ++k) {
        out << name << ',' << c + 1 << ',' << CsvNumber(static_cast<double>(curve.Label)) << ',' << k + 1 << ','
            << CsvNumber(static_cast<double>(curve.Points[k].Y)) << ','
            << CsvNumber(static_cast<double>(curve.Points[k].P)) << "\r\n";
      }
    }
  }
}

}  // namespace ramvex
