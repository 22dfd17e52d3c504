#include "Figures.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.n = static_cast<int>(v.size());
  s.min = v.front();
  s.max = v.back();
  s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  return s;
}

double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (b[i] > 0) ratios.push_back(a[i] / b[i]);
  return ratios.empty() ? NAN : Summarise(std::move(ratios)).median;
}

QJsonObject ToJson(const Figure& f) {
  const Stats s = Summarise(f.seconds);
  QJsonArray samples;
  for (double x : f.seconds) samples.append(x);
  return QJsonObject{{"label", f.label}, {"unit", "s"}, {"median", s.median}, {"min", s.min},
                     {"max", s.max},     {"n", s.n},    {"samples", samples}};
}

QJsonObject MemoryJson(const Memory& m) {
  return QJsonObject{{"VmHWM_KiB", static_cast<double>(m.peakKiB)}, {"VmRSS_KiB", static_cast<double>(m.residentKiB)}};
}

QString Ms(double seconds) { return QString::number(seconds * 1000, 'f', 1); }

QString MiB(long kib) { return QString::number(kib / 1024.0, 'f', 1); }

double GrowthExponent(double n1, double t1, double n2, double t2, double n3, double t3) {
  if (t2 <= t1 || t3 <= t1 || n2 <= n1 || n3 <= n2) return NAN;
  return std::log((t3 - t1) / (t2 - t1)) / std::log((n3 - n1) / (n2 - n1));
}

void Say(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::fflush(stderr);
}

}  // namespace bench
