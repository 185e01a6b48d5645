// The rules of the correlations table of the Reliability Study window: what
// a row shows, the entries each cell refuses with the inputs named, a set
// of correlations that cannot hold together refused with the core's
// message, and a correlation set in the table reached by the samples a
// study draws.
#include <gtest/gtest.h>

#include <random>

#include "CorrelationsTable.h"
#include "InputsTable.h"
#include "ReliabilityStudy.h"
#include "StudyStatistics.h"

namespace ramvex {
namespace {

const char kThree[] =
    "layer 1 friction angle = normal mean 32 cov 0.1\nlayer 1 unit weight = normal mean 120 cov 0.05\n"
    "surcharge = uniform 0 10\n";

TEST(CorrelationsTable, RowsShowThePairAndRho) {
  const TVaryFile v = ParseVaryFile(std::string(kThree) + "correlate surcharge, layer 1 unit weight = -0.25\n");
  EXPECT_EQ(CorrelationCellText(v, 0, TCorrelationColumn::First), "surcharge");
  EXPECT_EQ(CorrelationCellText(v, 0, TCorrelationColumn::Second), "layer 1 unit weight");
  EXPECT_EQ(CorrelationCellText(v, 0, TCorrelationColumn::Rho), "-0.25");
  EXPECT_EQ(CorrelationCellText(v, 1, TCorrelationColumn::Rho), "");
}

// Add takes the first pair not yet correlated, with rho 0, until every
// pair has its correlation.
TEST(CorrelationsTable, AddTakesThePairsNotYetCorrelated) {
  TVaryFile v = ParseVaryFile(std::string(kThree) + "correlate layer 1 friction angle, layer 1 unit weight = 0.5\n");
  ASSERT_EQ(AddCorrelation(v), "");
  ASSERT_EQ(AddCorrelation(v), "");
  EXPECT_EQ(VaryFileText(v), std::string(kThree) + "correlate layer 1 friction angle, layer 1 unit weight = 0.5\n"
                                                    "correlate layer 1 friction angle, surcharge = 0\n"
                                                    "correlate layer 1 unit weight, surcharge = 0\n");
  const TVaryFile full = v;
  EXPECT_EQ(AddCorrelation(v), "Every pair of the study's inputs has its correlation already.");
  EXPECT_EQ(v, full);
  TVaryFile one = ParseVaryFile("surcharge = uniform 0 10\n");
  EXPECT_EQ(AddCorrelation(one), "A correlation needs two inputs; the study has 1.");
  EXPECT_TRUE(one.Correlations.empty());
  EXPECT_EQ(RemoveCorrelation(v, 1), "Removed the correlation of layer 1 friction angle and surcharge.");
  EXPECT_EQ(VaryFileText(v), std::string(kThree) + "correlate layer 1 friction angle, layer 1 unit weight = 0.5\n"
                                                    "correlate layer 1 unit weight, surcharge = 0\n");
  EXPECT_EQ(RemoveCorrelation(v, 5), "");
}

TEST(CorrelationsTable, EntriesAreTakenOrRefusedNamingTheInputs) {
  const std::string base = std::string(kThree) +
                           "correlate layer 1 friction angle, layer 1 unit weight = 0.9\n"
                           "correlate layer 1 friction angle, surcharge = 0.9\n"
                           "correlate layer 1 unit weight, surcharge = 0.7\n";
  const struct {
    size_t Row;
    TCorrelationColumn Column;
    const char* Entry;
    const char* After;    // the correlation lines when taken
    const char* Message;  // when refused
  } cases[] = {
      {0, TCorrelationColumn::Rho, " 0.7 ",
       "correlate layer 1 friction angle, layer 1 unit weight = 0.7\n"
       "correlate layer 1 friction angle, surcharge = 0.9\ncorrelate layer 1 unit weight, surcharge = 0.7\n",
       ""},
      {2, TCorrelationColumn::Rho, "-1.5", "",
       "The Rho of the correlation of layer 1 unit weight and surcharge must be between -1 and 1, not -1.5."},
      {2, TCorrelationColumn::Rho, "0,5", "",
       "The Rho of the correlation of layer 1 unit weight and surcharge must be a number, not \"0,5\"."},
      {2, TCorrelationColumn::Rho, "", "",
       "The Rho of the correlation of layer 1 unit weight and surcharge must be a number, not \"\"."},
      // 0.9, 0.9 and 0.7 hold together (determinant 0.024); with -0.9 they
      // cannot (determinant 1 - 2(0.81)(0.9) - 3(0.81) < 0): the core's check names the
      // pair where the matrix fails.
      {2, TCorrelationColumn::Rho, "-0.9", "",
       "The correlation of layer 1 unit weight and surcharge cannot be -0.9: the correlations are not consistent "
       "(the matrix is not positive definite): the correlation of layer 1 friction angle and surcharge (0.9) "
       "cannot hold together with the others; lower it or the correlations it meets; with the others as they are "
       "it must lie between 0.6311 and 0.9999."},
      // The scores' bound of 0.9, 0.9: rank 0.63103 to 1 (closed form
      // ab +- sqrt((1 - a^2)(1 - b^2)) of the scores a = b = 2 sin(0.9 pi / 6)).
      {2, TCorrelationColumn::Rho, "0.6311",
       "correlate layer 1 friction angle, layer 1 unit weight = 0.9\n"
       "correlate layer 1 friction angle, surcharge = 0.9\ncorrelate layer 1 unit weight, surcharge = 0.6311\n",
       ""},
      {2, TCorrelationColumn::Rho, "0.631", "",
       "The correlation of layer 1 unit weight and surcharge cannot be 0.631: the correlations are not consistent "
       "(the matrix is not positive definite): the correlation of layer 1 friction angle and surcharge (0.9) "
       "cannot hold together with the others; lower it or the correlations it meets; with the others as they are "
       "it must lie between 0.6311 and 0.9999."},
      {0, TCorrelationColumn::Second, "layer 1 friction angle", "",
       "A correlation is between two inputs: layer 1 friction angle cannot be correlated with itself."},
      {0, TCorrelationColumn::First, "layer 2 cohesion", "",
       "Input A of correlation 1 must be one of the study's inputs, not \"layer 2 cohesion\"."},
      {0, TCorrelationColumn::Second, "surcharge", "",
       "The correlation of layer 1 friction angle and surcharge is given already, as correlation 2."},
      // The same pair the other way round.
      {2, TCorrelationColumn::First, "layer 1 friction angle", "",
       "The correlation of layer 1 friction angle and surcharge is given already, as correlation 2."},
      {5, TCorrelationColumn::Rho, "0.1", "", "Choose a correlation to edit."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Entry) + " in row " + std::to_string(c.Row));
    TVaryFile v = ParseVaryFile(base);
    EXPECT_EQ(EditCorrelationCell(v, c.Row, c.Column, c.Entry), c.Message);
    if (*c.Message) {
      EXPECT_EQ(v, ParseVaryFile(base));
    } else {
      EXPECT_EQ(VaryFileText(v), kThree + std::string(c.After));
    }
  }
  // A pair changed to one not yet given, then swapped round.
  TVaryFile v = ParseVaryFile(std::string(kThree) + "correlate layer 1 friction angle, layer 1 unit weight = 0.3\n");
  ASSERT_EQ(EditCorrelationCell(v, 0, TCorrelationColumn::Second, "surcharge"), "");
  ASSERT_EQ(EditCorrelationCell(v, 0, TCorrelationColumn::First, "layer 1 unit weight"), "");
  EXPECT_EQ(VaryFileText(v), std::string(kThree) + "correlate layer 1 unit weight, surcharge = 0.3\n");
  // Every set the table takes reads back from its file as it is.
  EXPECT_EQ(ParseVaryFile(VaryFileText(v)), v);
}

// A rank correlation of 0.7 (and -0.4) set in the table: 2000 samples of
// the study reach it within 0.05, whatever the marginals.
TEST(CorrelationsTable, TheStudysSamplesReachTheCorrelationSet) {
  TVaryFile v = ParseVaryFile(kThree);
  ASSERT_EQ(AddCorrelation(v), "");
  ASSERT_EQ(EditCorrelationCell(v, 0, TCorrelationColumn::Rho, "0.7"), "");
  ASSERT_EQ(AddCorrelation(v), "");
  ASSERT_EQ(EditCorrelationCell(v, 1, TCorrelationColumn::Second, "surcharge"), "");
  ASSERT_EQ(EditCorrelationCell(v, 1, TCorrelationColumn::First, "layer 1 unit weight"), "");
  ASSERT_EQ(EditCorrelationCell(v, 1, TCorrelationColumn::Rho, "-0.4"), "");
  for (std::uint64_t seed : {1u, 2u, 77u}) {
    TStudyPlan plan;
    plan.DataName = "wall.rv5d";
    plan.Samples = 2000;
    plan.Seed = seed;
    plan.Spec = v;
    const TSampleMatrix m = StudySamples(plan);
    EXPECT_NEAR(SpearmanCorrelation(m.Values[0], m.Values[1]), 0.7, 0.05) << seed;
    EXPECT_NEAR(SpearmanCorrelation(m.Values[1], m.Values[2]), -0.4, 0.05) << seed;
    EXPECT_NEAR(SpearmanCorrelation(m.Values[0], m.Values[2]), 0.0, 0.05) << seed;
  }
}

// A rho the table takes always runs, and one that would not run is refused
// at once with the pair and its bound: 0.9999 beside 0.7 and 0.71 holds in
// ranks (determinant 5.9e-7) but not in the normal scores the sampler
// factors; their closed form puts the bound at 0.99989.
TEST(CorrelationsTable, AStrongCorrelationTakenIsOneThatRuns) {
  const std::string base = std::string(kThree) +
                           "correlate layer 1 friction angle, layer 1 unit weight = 0.7\n"
                           "correlate layer 1 friction angle, surcharge = 0.71\n"
                           "correlate layer 1 unit weight, surcharge = 0.5\n";
  TVaryFile v = ParseVaryFile(base);
  EXPECT_EQ(EditCorrelationCell(v, 2, TCorrelationColumn::Rho, "0.9999"),
            "The correlation of layer 1 unit weight and surcharge cannot be 0.9999: the correlations are not "
            "consistent (the matrix is not positive definite): the correlation of layer 1 unit weight and surcharge "
            "(0.9999) cannot hold together with the others; lower it or the correlations it meets; with the others "
            "as they are it must lie between 0.0397 and 0.9998.");
  EXPECT_EQ(v, ParseVaryFile(base));
  // Nor does the file take it.
  EXPECT_THROW(ParseVaryFile(std::string(kThree) +
                             "correlate layer 1 friction angle, layer 1 unit weight = 0.7\n"
                             "correlate layer 1 friction angle, surcharge = 0.71\n"
                             "correlate layer 1 unit weight, surcharge = 0.9999\n"),
               EReliabilityError);
  for (const char* rho : {"0.9998", "0.0397"}) {
    TVaryFile at = ParseVaryFile(base);
    ASSERT_EQ(EditCorrelationCell(at, 2, TCorrelationColumn::Rho, rho), "") << rho;
    TStudyPlan plan;
    plan.DataName = "wall.rv5d";
    plan.Samples = 200;
    plan.Seed = 1;
    plan.Spec = at;
    EXPECT_NO_THROW(StudySamples(plan)) << rho;
  }
  // Two inputs alone take anything short of +-1.
  TVaryFile two = ParseVaryFile(std::string(kThree) + "correlate layer 1 friction angle, surcharge = 0\n");
  for (const char* rho : {"0.9999", "-0.9999", "0.99999999"}) {
    ASSERT_EQ(EditCorrelationCell(two, 0, TCorrelationColumn::Rho, rho), "") << rho;
  }
  EXPECT_EQ(EditCorrelationCell(two, 0, TCorrelationColumn::Rho, "1"),
            "The correlation of layer 1 friction angle and surcharge cannot be 1: the correlations are not "
            "consistent (the matrix is not positive definite): the correlation of layer 1 friction angle and "
            "surcharge (1) cannot hold together with the others; lower it or the correlations it meets; with the "
            "others as they are it must lie between -0.9999 and 0.9999.");
}

// Edits at random, near +-1 and across the pairs: every state the table
// takes is a study whose samples are drawn.
TEST(CorrelationsTable, EverySetTakenIsSampled) {
  const std::string four = std::string(kThree) + "layer 1 k = lognormal mean 90 cov 0.3\n";
  const char* names[] = {"layer 1 friction angle", "layer 1 unit weight", "surcharge", "layer 1 k"};
  const char* rhos[] = {"0.9999", "-0.9999", "0.99", "0.7", "0.71", "-0.5", "0", "0.3", "0.999999"};
  std::mt19937_64 rng(5);
  TVaryFile v = ParseVaryFile(four);
  int taken = 0, refused = 0;
  for (int step = 0; step < 400; ++step) {
    const TVaryFile before = v;
    std::string message;
    const size_t rows = v.Correlations.size();
    switch (rng() % 4) {
      case 0: message = AddCorrelation(v); break;
      case 1:
        if (rows) message = RemoveCorrelation(v, rng() % rows), message.clear();
        break;
      case 2:
        if (rows) message = EditCorrelationCell(v, rng() % rows, rng() % 2 ? TCorrelationColumn::First
                                                                            : TCorrelationColumn::Second,
                                                names[rng() % 4]);
        break;
      default:
        if (rows) message = EditCorrelationCell(v, rng() % rows, TCorrelationColumn::Rho, rhos[rng() % 9]);
        break;
    }
    if (!message.empty()) {
      ++refused;
      ASSERT_EQ(v, before) << message;
      continue;
    }
    ++taken;
    TStudyPlan plan;
    plan.DataName = "wall.rv5d";
    plan.Samples = 20;
    plan.Seed = static_cast<std::uint64_t>(step);
    plan.Spec = v;
    ASSERT_NO_THROW(StudySamples(plan)) << VaryFileText(v);
    ASSERT_EQ(ParseVaryFile(VaryFileText(v)), v);
  }
  EXPECT_GT(taken, 100);
  EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace ramvex
