#include "wordauto/libreoffice/Installation.h"

#include <QBuffer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QByteArray VersionIn(const QByteArray& registry) {
  QByteArray text = registry;
  QBuffer buffer(&text);
  buffer.open(QIODevice::ReadOnly);
  return lo::ProductVersionIn(buffer);
}

TEST(ProductVersion, IsTheValueWhereverThePiecesBreak) {
  // The schema declares the property first (with attributes after its name);
  // only the value counts.
  const QByteArray declaration = "<prop oor:name=\"ooSetupVersion\" oor:type=\"xs:string\"><value>0.0</value></prop>";
  const QByteArray value = "<prop oor:name=\"ooSetupVersion\">\n <value> 7.4 </value>\n</prop>";
  // Where the value's element starts, against the 64 KiB pieces it is read
  // in: its name, or its value, cut by a piece's end.
  const qsizetype piece = qsizetype{64} * 1024;
  for (const qsizetype start : {qsizetype{0}, piece - 20, piece - 3, piece - 40, 3 * piece - 45, 5 * piece}) {
    const qsizetype before = std::max<qsizetype>(0, start - declaration.size());
    const QByteArray registry = declaration + QByteArray(before, 'x') + value + QByteArray(1000, 'y');
    EXPECT_EQ(VersionIn(registry), QByteArray("7.4")) << start;
  }
  EXPECT_EQ(VersionIn(declaration + QByteArray(200000, 'x')), QByteArray());
  EXPECT_EQ(VersionIn("<prop oor:name=\"ooSetupVersion\"><value>7.4"), QByteArray());  // cut off
  EXPECT_EQ(VersionIn(QByteArray()), QByteArray());
}

TEST(ProductVersion, OfTheInstalledEngine) {
  const QByteArray version = lo::EngineProductVersion();
  ASSERT_FALSE(version.isEmpty());
  EXPECT_TRUE(version.front() >= '1' && version.front() <= '9') << version.constData();
  EXPECT_TRUE(version.contains('.')) << version.constData();
}

}  // namespace
