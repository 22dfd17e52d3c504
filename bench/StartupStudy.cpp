#include "StartupStudy.h"

#include "DirectEngine.h"
#include "Figures.h"
#include "LetterBodies.h"
#include "Profiles.h"
#include "wordauto/libreoffice/Installation.h"
#include "wordauto/libreoffice/ProfileSeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

struct StartOption {
  QString key, label;
  EngineOptions options;
  Figure figure;
  int restarts = 0;
};

// The variants, the last one starting from a copy of `usedProfile`.
std::vector<StartOption> StartOptions(const QString& usedProfile) {
  std::vector<StartOption> variants;
  variants.push_back({"fresh", "new empty profile (as now)", {}, {}, 0});
  variants.push_back({"buildid", "new profile + extensions/buildid", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::BuildId);
  Say("product version: " + QString::fromLatin1(lo::EngineProductVersion()));
  variants.push_back({"lastversion", "new profile + last version in .xcu", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::LastVersion);
  variants.push_back({"both", "new profile + buildid + last version", {}, {}, 0});
  variants.back().options.profileFiles = lo::SeedFiles(lo::SeedPart::BuildId | lo::SeedPart::LastVersion);
  variants.push_back({"wizard", "new empty profile + --nofirststartwizard", {}, {}, 0});
  variants.back().options.extraArguments = {QStringLiteral("--nofirststartwizard")};
  variants.push_back({"reused", "copy of a used profile", {}, {}, 0});
  variants.back().options.profileTemplate = usedProfile;
  for (StartOption& v : variants) v.figure = {v.key, v.label, {}};
  return variants;
}

// Each variant started in turn, so that the machine's load falls on all
// alike.
void StartEach(std::vector<StartOption>& variants, int reps) {
  for (int r = 0; r < reps; ++r) {
    for (StartOption& v : variants) {
      Say(QStringLiteral("%1, start %2/%3").arg(v.label).arg(r + 1).arg(reps));
      try {
        DirectEngine engine(v.options);
        v.figure.seconds.push_back(engine.Start());
        v.restarts += engine.Restarts();
        engine.Terminate();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "scrivona-bench: %s: %s\n", qPrintable(v.label), e.what());
      }
    }
  }
}

// The prepared profile still makes a letter as the empty one does.
QString CheckPreparedProfile() {
  try {
    QTemporaryDir out(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-out-XXXXXX")));
    DirectEngine engine(PreparedProfile());
    engine.Start();
    LetterContent letter;
    const QString sender = QStringLiteral("Alex Example\rDate: 15/12/2026");
    letter.text = sender + QStringLiteral("\rDear Ms Reed,\r") + Words(80, 1);
    const int body = static_cast<int>(sender.size()) + 1;
    letter.blocks = {{0, body - 1, 2, 0, 100}, {body, static_cast<int>(letter.text.size()) - body, 0, 0, 83}};
    const QString docx = QDir(out.path()).filePath("letter.docx");
    engine.WriteLetter(letter, docx, QDir(out.path()).filePath("letter.pdf"));
    const LetterContent back = engine.ReadLetter(docx);
    const bool same = back.text == letter.text && back.fontName == letter.fontName && back.blocks.size() == 2 &&
                      back.blocks[0].adjust == 2 &&
                      std::abs(back.blocks[1].spacingHeight - 83) <= 1;  // .docx keeps 240ths of a line
    QString check = same ? QStringLiteral("letter written and read back alike")
                         : QStringLiteral(
                               "the letter read back differs (%1 of %2 characters, %3 blocks, "
                               "font %4, spacing %5)")
                               .arg(back.text.size())
                               .arg(letter.text.size())
                               .arg(back.blocks.size())
                               .arg(back.fontName)
                               .arg(back.blocks.empty() ? 0 : back.blocks.back().spacingHeight);
    engine.Terminate();
    return check;
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
}

void Report(const std::vector<StartOption>& variants, const QString& preparedCheck, const QString& output) {
  QJsonObject json;
  json["prepared_profile_check"] = preparedCheck;
  std::printf("%-42s %10s %10s %10s %4s %9s\n", "start-up variant (ms)", "median", "min", "max", "n", "restarts");
  for (const StartOption& v : variants) {
    const Stats s = Summarise(v.figure.seconds);
    std::printf("%-42s %10s %10s %10s %4d %9d\n", qPrintable(v.label), qPrintable(Ms(s.median)), qPrintable(Ms(s.min)),
                qPrintable(Ms(s.max)), s.n, v.restarts);
    QJsonObject f = ToJson(v.figure);
    f["restarts"] = v.restarts;
    json[v.key] = f;
  }
  std::printf("\nprepared profile: %s\n", qPrintable(preparedCheck));
  const QString path = QFileInfo(output).dir().filePath("bench-startup-study.json");
  QFile out(path);
  if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(json).toJson());
  std::printf("\nJSON: %s\n", qPrintable(path));
}

}  // namespace

int RunStartupStudy(const Options& o) {
  const QByteArray buildId = lo::EngineBuildId();
  Say("build id: " + QString::fromLatin1(buildId));

  // A profile as an earlier start left it, for the reuse variant.
  QTemporaryDir templateDir(QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-template-XXXXXX")));
  try {
    DirectEngine maker;
    maker.Start();
    maker.Terminate(false);
    if (std::system(QStringLiteral("cp -a '%1/.' '%2/'")
                        .arg(maker.ProfileDir(), templateDir.path())
                        .toLocal8Bit()
                        .constData()) != 0)
      throw std::runtime_error("can't copy the profile");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivona-bench: %s\n", e.what());
    return 1;
  }

  std::vector<StartOption> variants = StartOptions(templateDir.path());
  StartEach(variants, o.studyReps);
  Report(variants, CheckPreparedProfile(), o.output);
  return 0;
}

}  // namespace bench
