// The force and moment balance of the verification chapter, on the engine's
// golden outputs of the bundled examples.  The earth-pressure resultant of
// the cantilever is worked by hand; a plot file with the soil's curves made
// 10 % stronger must come out of balance, or the check could not fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include "balance.h"

namespace {

using ramvex::docs::ComputeBalance;
using ramvex::docs::TWallBalance;

QString Golden(const QString& name) { return QStringLiteral(RAMVEX_SOURCE_DIR "/examples/golden/") + name; }

std::vector<TWallBalance> Balance(const QString& report, const QString& plot) {
  std::vector<TWallBalance> walls;
  QString error;
  EXPECT_TRUE(ComputeBalance(report, plot, &walls, &error)) << error.toStdString();
  return walls;
}

TEST(Balance, CantileverEarthPressureByHand) {
  // Pressure rising linearly from 0 to 49.5 lb/in at 180 in, then constant
  // to the toe at 360 in; h = 6 in, so station b carries 9.9 b lb for b = 1
  // to 30 and 297 lb for b = 31 to 60: 4603.5 + 8910 = 13513.5 lb.  About the
  // toe: 9.9 (360 * 465 - 6 * 9455) + 297 (30 * 360 - 6 * 1365) = 1870803 lb-in.
  const std::vector<TWallBalance> walls = Balance(Golden("cantilever.rv5o"), Golden("cantilever.rv5p"));
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_NEAR(walls[0].EarthForce, 13513.5, 1e-6);
  EXPECT_NEAR(walls[0].EarthMoment, 1870803, 1e-3);
  EXPECT_EQ(walls[0].TiebackForce, 0);
  EXPECT_LT(std::fabs(walls[0].ForceResidual()), 1e-3 * walls[0].EarthForce);
  EXPECT_LT(std::fabs(walls[0].MomentResidual()), 1e-3 * walls[0].EarthMoment);
}

TEST(Balance, EveryGoldenExampleIsInEquilibrium) {
  const char* examples[] = {"cantilever",        "tieback",        "long_term",           "three_stages",
                            "sand_triangular",   "trapezoid_tieback", "sand_generated", "soft_clay_generated",
                            "layered_sand_clay_rock"};
  for (const char* e : examples) {
    SCOPED_TRACE(e);
    const QString name = QString::fromLatin1(e);
    const std::vector<TWallBalance> walls = Balance(Golden(name + ".rv5o"), Golden(name + ".rv5p"));
    ASSERT_FALSE(walls.empty());
    for (const TWallBalance& w : walls) {
      SCOPED_TRACE(w.Problem.toStdString());
      EXPECT_GT(w.EarthForce, 0);
      EXPECT_LT(w.SoilForce, 0);
      EXPECT_LT(std::fabs(w.ForceResidual()), 0.005 * w.EarthForce);
      EXPECT_LT(std::fabs(w.MomentResidual()), 0.005 * w.EarthMoment);
    }
  }
  // The staged example's tieback acts from stage 2 on, with the report's
  // horizontal force per station.
  const std::vector<TWallBalance> stages = Balance(Golden("three_stages.rv5o"), Golden("three_stages.rv5p"));
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].TiebackForce, 0);
  EXPECT_LT(stages[1].TiebackForce, 0);
}

TEST(Balance, StrongerSoilIsOutOfBalance) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile plotIn(Golden("cantilever.rv5p"));
  ASSERT_TRUE(plotIn.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList lines = QString::fromUtf8(plotIn.readAll()).split('\n');
  // The curve points are the two-number lines between the pressure table
  // and the node records: multiply their p by 1.1.
  static const QRegularExpression pair("^\\s*(\\S+)\\s+(\\S+)\\s*$");
  int changed = 0;
  for (QString& line : lines) {
    const QRegularExpressionMatch m = pair.match(line);
    if (!m.hasMatch() || !m.captured(1).contains('.')) continue;
    line = m.captured(1) + " " + QString::number(1.1 * m.captured(2).toDouble(), 'g', 10);
    ++changed;
  }
  ASSERT_GT(changed, 0);
  const QString plot = QDir(dir.path()).filePath("case.rv5p");
  QFile plotOut(plot);
  ASSERT_TRUE(plotOut.open(QIODevice::WriteOnly | QIODevice::Text));
  plotOut.write(lines.join('\n').toUtf8());
  plotOut.close();
  const std::vector<TWallBalance> walls = Balance(Golden("cantilever.rv5o"), plot);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_NEAR(walls[0].ForceResidual() / walls[0].EarthForce, -0.1, 0.005);
}

TEST(Balance, UnreadableOutputsAreRefused) {
  std::vector<TWallBalance> walls;
  QString error;
  EXPECT_FALSE(ComputeBalance(Golden("cantilever.rv5o"), Golden("tieback.rv5p") + ".missing", &walls, &error));
  EXPECT_FALSE(error.isEmpty());
  // A staged report against a one-problem plot file.
  error.clear();
  EXPECT_FALSE(ComputeBalance(Golden("three_stages.rv5o"), Golden("cantilever.rv5p"), &walls, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
