#include "letter/StoredForm.h"

#include "LetterFixtures.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using letter::FormValues;

FormValues Values(const QString& memo) { return testsupport::SampleForm(memo); }

QMap<QString, QString> AsMap(const std::vector<letter::StoredProperty>& properties) {
  QMap<QString, QString> map;
  for (const auto& [name, text] : properties) map.insert(name, text);
  return map;
}

struct RoundTripCase {
  const char* what;
  QString memo;
  QString readBack;  // what the form gets again
};

TEST(StoredForm, EveryValueComesBackInPiecesWordKeeps) {
  const QString pair = QString::fromUtf16(u"\U0001F600");
  const QString long255 = QString(254, u'a') + pair;  // the pair would straddle 255
  const QString mega = QString(1 << 20, u'x');
  const RoundTripCase cases[] = {
      {"short", QStringLiteral("Dear Ms. Smith"), QStringLiteral("Dear Ms. Smith")},
      {"empty", QString(), QString()},
      {"exactly one piece", QString(255, u'b'), QString(255, u'b')},
      {"one over", QString(256, u'c'), QString(256, u'c')},
      {"surrogate pair at the piece's end", long255, long255},
      {"line ends", QStringLiteral("a\r\nb\rc\nd\r\n"), QStringLiteral("a\nb\nc\nd\n")},
      {"control characters", QStringLiteral("a\x01\x1f\tb") + QChar(0xFFFE), QStringLiteral("a\tb")},
      {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + u'b', QStringLiteral("a") + QChar(0xFFFD) + u'b'},
      {"CJK, RTL, emoji", QString::fromUtf16(u"応募 שלום مرحبا 😀"), QString::fromUtf16(u"応募 שלום مرحبا 😀")},
      {"1 MB", mega, mega},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto properties = letter::PropertiesOf(Values(c.memo));
    for (const auto& [name, text] : properties) {
      EXPECT_LE(text.size(), letter::kPieceLength) << name.toStdString();
      if (!text.isEmpty()) {
        EXPECT_FALSE(text.back().isHighSurrogate()) << name.toStdString();
      }
    }
    EXPECT_EQ(properties.front(), letter::StoredProperty(letter::kFormMarker, letter::kFormVersion));
    const std::optional<FormValues> back = letter::FormFrom(AsMap(properties));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Values(c.readBack));
  }
}

TEST(StoredForm, LongValuesAreNumberedFromTheSecondPiece) {
  const auto map = AsMap(letter::PropertiesOf(Values(QString(600, u'z'))));
  EXPECT_EQ(map.value(QStringLiteral("Scrivona letter")).size(), 255);
  EXPECT_EQ(map.value(QStringLiteral("Scrivona letter 2")).size(), 255);
  EXPECT_EQ(map.value(QStringLiteral("Scrivona letter 3")).size(), 90);
  EXPECT_FALSE(map.contains(QStringLiteral("Scrivona letter 4")));
  EXPECT_EQ(map.value(QStringLiteral("Scrivona date")), QStringLiteral("2026-12-17"));
}

TEST(StoredForm, ReadsOnlyWhatThisProgramMarked) {
  QMap<QString, QString> properties = AsMap(letter::PropertiesOf(Values(QStringLiteral("Hello"))));
  properties.insert(QStringLiteral("Department"), QStringLiteral("Sales"));  // someone else's: ignored
  EXPECT_EQ(letter::FormFrom(properties), Values(QStringLiteral("Hello")));

  // Pieces another program dropped: what is there is read, the rest is empty.
  properties.remove(QStringLiteral("Scrivona address"));
  properties.insert(QStringLiteral("Scrivona date"), QStringLiteral("someday"));
  const std::optional<FormValues> partial = letter::FormFrom(properties);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->address, QString());
  EXPECT_FALSE(partial->date.isValid());
  EXPECT_EQ(partial->name, QStringLiteral("Jane Doe"));

  properties.remove(letter::kFormMarker);
  EXPECT_FALSE(letter::FormFrom(properties));
  EXPECT_FALSE(letter::FormFrom({}));
}

}  // namespace
