#pragma once
// A timed figure, its summary, and how the report writes figures down.

#include "Processes.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace bench {

struct Stats {
  double median = 0, min = 0, max = 0;
  int n = 0;
};

Stats Summarise(std::vector<double> v);

// The median of a[i] / b[i], of samples taken in pairs; NaN without pairs.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b);

struct Figure {
  QString key;
  QString label;
  std::vector<double> seconds;
};

// The figure's median, min, max, count and samples.
QJsonObject ToJson(const Figure& f);
QJsonObject MemoryJson(const Memory& m);

// Seconds as milliseconds, and KiB as MiB, with one decimal.
QString Ms(double seconds);
QString MiB(long kib);

// Growth exponent of the part of the time above the smallest case: about 1
// when the cost grows linearly with the size, about 2 when quadratically.
double GrowthExponent(double n1, double t1, double n2, double t2, double n3, double t3);

// A line of progress, on stderr.
void Say(const QString& text);

}  // namespace bench
