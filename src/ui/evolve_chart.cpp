/*
 * Draws the best and mean score of a search per generation as two lines on shared axes. show
 * rebuilds both lines from the whole progress, thinning long runs, and fits the score axis;
 * setGenerations fits the generation axis, and clear brings back the empty chart.
 */
#include "ui/evolve_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace velk {

EvolveChart::EvolveChart(QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle("Score per generation");
  best = new QLineSeries;
  best->setName("Best");
  mean = new QLineSeries;
  mean->setName("Mean");
  chart->addSeries(best);
  chart->addSeries(mean);
  x = new QValueAxis;
  x->setTitleText("Generation");
  x->setLabelFormat("%d");
  x->setTickType(QValueAxis::TicksDynamic);
  y = new QValueAxis;
  y->setTitleText("Score");
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* series : {best, mean}) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  view = new QChartView(chart, parent);
  view->setObjectName("evolveChart");
  clear();
}

void EvolveChart::clear() {
  best->clear();
  mean->clear();
  low = 0;
  high = 1;
  setGenerations(0);
  y->setRange(low, high);
}

void EvolveChart::setGenerations(std::size_t n) {
  // The axis covers at least 0..4, so an empty search gets one too. The tick step is the largest
  // of 1, 2 or 5 times a power of ten that fits in a quarter of it: for n = 100, last is 99,
  // quarter 24.75, power 10 and step 20.
  const double last = std::max<double>(4, static_cast<double>(n) - 1);
  const double quarter = last / 4;
  double power = 1;
  while (power * 10 <= quarter) power *= 10;
  const double step = power * 5 <= quarter ? power * 5 : power * 2 <= quarter ? power * 2 : power;
  x->setRange(0, last);
  x->setTickAnchor(0);
  x->setTickInterval(step);
}

void EvolveChart::show(const EvolveProgress& p) {
  const std::size_t n = p.best.size();
  // Rounded up, so that kChartPoints + 1 generations already give a stride of 2.
  const std::size_t stride = std::max<std::size_t>(1, (n + kChartPoints - 1) / kChartPoints);
  QList<QPointF> bestPoints, meanPoints;
  low = 0;
  high = 1;
  for (std::size_t g = 0; g < n; ++g) {
    // The range takes in the generations that the stride leaves out too.
    for (double v : {p.best[g], p.mean[g]}) {
      if (!std::isfinite(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // The last generation is kept whatever the stride, so the lines end at the current score.
    if (g % stride != 0 && g + 1 != n) continue;
    bestPoints.append(QPointF(static_cast<double>(g), p.best[g]));
    meanPoints.append(QPointF(static_cast<double>(g), p.mean[g]));
  }
  best->replace(bestPoints);
  mean->replace(meanPoints);
  setGenerations(n);
  y->setRange(low, high);
  y->applyNiceNumbers();  // round ends and ticks
}

}  // namespace velk
