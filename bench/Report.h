#pragma once
// The report of a run: the table on stdout and every figure in the JSON file.

#include "Scenarios.h"
#include "SpellingScenario.h"

#include <QJsonObject>
#include <QStringList>

#include <vector>

namespace bench {

struct Results {
  StartupFigures startup;
  PassFigures passes;
  Breakdown breakdown;
  MemoryFigures memory;
  std::vector<GrowthCase> growth;
  SpellingFigures spelling;
  bool preparedProfile = false;  // of the benchmark's own engines
  // The ordinary letter.
  qsizetype memoChars = 0;
  qsizetype memoWords = 0;
  int paragraphs = 0;
  int blocks = 0;
};

QStringList Table(const Results& results);
QJsonObject Json(const Results& results);

// Prints the table and writes the JSON to `path`; returns the exit code.
int Publish(const Results& results, const QString& path);

}  // namespace bench
