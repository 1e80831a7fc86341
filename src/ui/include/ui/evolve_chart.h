// The Evolve dialog's chart: the best score so far and the mean score per generation, as
// two line series over a generation axis with whole-number ticks.
#pragma once

#include <cstddef>

#include "ui/evolve_search.h"

class QChartView;
class QLineSeries;
class QValueAxis;
class QWidget;

namespace velk {

// Points per series at most.
inline constexpr std::size_t kChartPoints = 400;

// Drawn without antialiasing: a chart of many points redrawn ten times a second would take
// the frame loop's time.
struct EvolveChart {
  QChartView* view = nullptr;  // "evolveChart", a child of the parent given
  QLineSeries* best = nullptr;
  QLineSeries* mean = nullptr;
  QValueAxis* x = nullptr;
  QValueAxis* y = nullptr;
  double low = 0, high = 1;  // the scores charted so far

  explicit EvolveChart(QWidget* parent);
  // No generation: empty series, the axes at their first ranges.
  void clear();
  // The generation axis over that many generations, with ticks on whole generations: a
  // step of 1, 2 or 5 times a power of ten, four to ten steps in all.
  void setGenerations(std::size_t n);
  // Shows the generations so far: every one while there are at most kChartPoints, beyond
  // that every kth and the last, so that drawing the chart costs the same however long
  // the search runs.
  void show(const EvolveProgress& p);
};

}  // namespace velk
