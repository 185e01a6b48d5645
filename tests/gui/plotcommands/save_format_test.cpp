// The rules of Save To Disk without a display: the format from the filter
// chosen and the name typed, what the Save Attributes dialog asks for each
// format, and the choices remembered for the next save.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "GraphSave.h"
#include "ProgramSettings.h"

namespace ramvex {
namespace {

const char kBmp[] = "Bitmap (*.bmp)";
const char kPng[] = "PNG image (*.png)";
const char kJpeg[] = "JPEG image (*.jpg *.jpeg)";
const char kSvg[] = "SVG drawing (*.svg)";
const char kPdf[] = "PDF document (*.pdf)";

TEST(SaveTarget, FormatFromTheFilterOrTheExtensionTyped) {
  struct Case {
    const char* filter;
    const char* typed;
    TSaveTarget expected;
  } cases[] = {
      // The filter decides a name without an extension and adds its own.
      {kBmp, "/w/graph", {"/w/graph.bmp", TSaveFormat::Bmp}},
      {kPng, "/w/graph", {"/w/graph.png", TSaveFormat::Png}},
      {kJpeg, "/w/graph", {"/w/graph.jpg", TSaveFormat::Jpeg}},
      {kSvg, "/w/graph", {"/w/graph.svg", TSaveFormat::Svg}},
      {kPdf, "/w/graph", {"/w/graph.pdf", TSaveFormat::Pdf}},
      // An extension of ours typed wins over the filter, in any case.
      {kBmp, "/w/graph.png", {"/w/graph.png", TSaveFormat::Png}},
      {kPng, "/w/graph.SVG", {"/w/graph.SVG", TSaveFormat::Svg}},
      {kSvg, "/w/graph.jpeg", {"/w/graph.jpeg", TSaveFormat::Jpeg}},
      {kPdf, "/w/graph.Jpg", {"/w/graph.Jpg", TSaveFormat::Jpeg}},
      {kJpeg, "/w/graph.pdf", {"/w/graph.pdf", TSaveFormat::Pdf}},
      {kPng, "/w/graph.bmp", {"/w/graph.bmp", TSaveFormat::Bmp}},
      // Another extension: the filter's format, the name as confirmed.
      {kPng, "/w/graph.v2", {"/w/graph.v2", TSaveFormat::Png}},
      {kSvg, "/w/stage.3.final", {"/w/stage.3.final", TSaveFormat::Svg}},
      // A dot in a folder name is no extension.
      {kPdf, "/w/results.2024/graph", {"/w/results.2024/graph.pdf", TSaveFormat::Pdf}},
      // No filter known (a platform dialog): BMP, the designed default.
      {"", "/w/graph", {"/w/graph.bmp", TSaveFormat::Bmp}},
      {"All files (*)", "/w/graph.png", {"/w/graph.png", TSaveFormat::Png}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveTargetFor(c.filter, c.typed), c.expected) << c.filter << " / " << c.typed;
  }
}

TEST(SaveTarget, EveryFilterOfTheDialogHasItsFormat) {
  const QStringList filters = SaveFilters().split(";;");
  ASSERT_EQ(filters.size(), static_cast<qsizetype>(kSaveFormats.size()));
  EXPECT_EQ(filters.front(), kBmp);
  for (size_t i = 0; i < kSaveFormats.size(); ++i) {
    const TSaveFormatRow& row = kSaveFormats[i];
    EXPECT_EQ(filters[static_cast<qsizetype>(i)], row.Filter);
    EXPECT_EQ(DefaultSuffix(row.Filter), row.Suffix);
    EXPECT_EQ(SaveTargetFor(row.Filter, "a").Format, row.Format) << row.Filter;
    EXPECT_EQ(&SaveFormatRow(row.Format), &row);
    EXPECT_EQ(FormatOfName(QString("a.") + row.Suffix), row.Format);
  }
  EXPECT_EQ(FormatOfName("a.gif"), std::nullopt);
  EXPECT_EQ(SaveFormatFor("a.gif"), TSaveFormat::Bmp);
}

TEST(SaveQuestions, OnlyWhatAppliesToTheFormat) {
  struct Case {
    TSaveFormat format;
    TSaveQuestions asks;
  } cases[] = {
      {TSaveFormat::Bmp, {true, true}},
      {TSaveFormat::Png, {true, true}},
      // JPEG keeps true colour only: no colour depth to choose.
      {TSaveFormat::Jpeg, {true, false}},
      // Vector files: the size in inches only.
      {TSaveFormat::Svg, {false, false}},
      {TSaveFormat::Pdf, {false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveFormatRow(c.format).Asks, c.asks) << SaveFormatRow(c.format).Name;
  }
}

struct RememberedChoices : ::testing::Test {
  QTemporaryDir dir;
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  }
  void Set(const char* key, const QVariant& value) {
    QSettings s{kSettingsOrganization, kSettingsApplication};
    s.beginGroup(kSettingsGroup);
    s.setValue(QString("SaveToDisk/") + key, value);
  }
};

TEST_F(RememberedChoices, NothingRememberedGivesTheDesignedDefaults) {
  const TSaveChoices c = LoadSaveChoices();
  EXPECT_EQ(c.Format, TSaveFormat::Bmp);
  EXPECT_TRUE(c.Folder.isEmpty());
  EXPECT_EQ(c.Attributes, TBitmapAttributes{});
  EXPECT_EQ(BitmapSize(c.Attributes), QSize(432, 288));
}

TEST_F(RememberedChoices, TheChoicesComeBack) {
  TSaveChoices c;
  c.Format = TSaveFormat::Svg;
  c.Folder = dir.path();
  c.Attributes = {5.5L, 8.25L, 150, TColorDepth::TrueColor};
  StoreSaveChoices(c);
  EXPECT_EQ(LoadSaveChoices(), c);
  for (const TSaveFormatRow& row : kSaveFormats) {
    c.Format = row.Format;
    StoreSaveChoices(c);
    EXPECT_EQ(LoadSaveChoices().Format, row.Format) << row.Name;
  }
}

TEST_F(RememberedChoices, AValueOutOfItsRangeReadsAsItsDefault) {
  struct Case {
    const char* key;
    QVariant value;
  } cases[] = {
      {"Format", "gif"},         {"Format", 3},        {"Folder", dir.filePath("gone")},
      {"Height", 1.5},           {"Height", "tall"},   {"Width", std::nan("")},
      {"Width", 1e9},            {"PixelsPerInch", 9}, {"PixelsPerInch", "many"},
      {"PixelsPerInch", 1e12},   {"Colors", 5},        {"Colors", -1},
  };
  for (const Case& c : cases) {
    QSettings{kSettingsOrganization, kSettingsApplication}.clear();
    Set(c.key, c.value);
    EXPECT_EQ(LoadSaveChoices(), TSaveChoices{}) << c.key << " = " << c.value.toString().toStdString();
  }
  // One bad value leaves the others remembered.
  Set("PixelsPerInch", 300);
  Set("Colors", 7);
  const TSaveChoices c = LoadSaveChoices();
  EXPECT_EQ(c.Attributes.PixelsPerInch, 300);
  EXPECT_EQ(c.Attributes.Colors, TColorDepth::Colors16);
}

}  // namespace
}  // namespace ramvex
