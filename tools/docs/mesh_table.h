// The mesh-convergence tables: the design tool's mesh check of a bundled
// example (the wall at its increment h and at h/2), one table per example.
#pragma once

#include <QString>
#include <QTextStream>

namespace ramvex::docs {

// Writes the example's table and the check's verdict; false when the design
// tool fails or its CSV file cannot be read.
bool MeshCheck(const QString& design, const QString& example, const QString& work, QTextStream& s);

}  // namespace ramvex::docs
