#pragma once
// What a run of the benchmark does, from its command line.

#include <QString>

#include <vector>

class QCoreApplication;

namespace bench {

struct Options {
  int passes = 30;
  int memoryPasses = 200;
  // Each start-up ratio is of two noisy times (the bare engine alone varies
  // by a third between runs): their medians need more than a few starts.
  int startups = 7;
  int peers = 3;
  int growthReps = 3;
  int spellingReps = 30;  // 0: no spelling figures
  std::vector<int> sizes{1024, 100 * 1024, 1024 * 1024};
  std::vector<int> lines{10, 1000, 10000};
  QString output;
  bool startupStudy = false;
  int studyReps = 3;
  int holdSeconds = 0;
  QString directProfile = QStringLiteral("auto");  // auto, empty or prepared
};

// The options of this run; --help prints them and ends the process. Throws
// std::runtime_error for a bad value.
Options ParseOptions(const QCoreApplication& application);

}  // namespace bench
