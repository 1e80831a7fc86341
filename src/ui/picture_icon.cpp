#include "ui/picture_icon.h"

#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <optional>
#include <tuple>

namespace velk {
namespace {

constexpr double kRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0};

QIcon PicturesAt(Tool t, PictureState normal, bool withDisabled, bool allRatios) {
  QIcon icon;
  for (double ratio : kRatios) {
    if (!allRatios && ratio != 1.0) continue;
    icon.addPixmap(QPixmap::fromImage(ToolPicture(t, normal, ratio)));
    if (withDisabled)
      icon.addPixmap(QPixmap::fromImage(ToolPicture(t, PictureState::Disabled, ratio)),
                     QIcon::Disabled);
  }
  return icon;
}

// Hands each request to an icon of the pictures of ratio 1 alone, or of all ratios, made
// when first needed. An icon of all the pictures picks those of ratio 1 for every request
// at ratio 1 (Qt matches the ratio before the size, and gives sizes at ratio 1), so both
// answer such a request alike; anything at another ratio goes to the full icon.
class LazyPictureEngine : public QIconEngine {
 public:
  LazyPictureEngine(Tool t, PictureState normal, bool withDisabled)
      : tool_(t), normal_(normal), withDisabled_(withDisabled) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return one().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    if (!(scale > 1.0)) return one().pixmap(size, 1.0, mode, state);
    // The full icon asked as QIcon::pixmap asks this engine: for size / scale at scale.
    const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
    return full().pixmap(logical, scale, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPaintDevice* device = painter->device();
    const bool atOne = device && !(device->devicePixelRatio() > 1.0);
    (atOne ? one() : full()).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // Sizes are those of ratio 1, as the full icon gives them.
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return one().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return full().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new LazyPictureEngine(*this); }
  QString key() const override { return QStringLiteral("VelkPicture"); }
  bool isNull() override { return false; }

 private:
  const QIcon& one() {
    if (!one_) one_ = PicturesAt(tool_, normal_, withDisabled_, false);
    return *one_;
  }
  const QIcon& full() {
    if (!full_) full_ = PicturesAt(tool_, normal_, withDisabled_, true);
    return *full_;
  }

  Tool tool_;
  PictureState normal_;
  bool withDisabled_;
  std::optional<QIcon> one_, full_;
};

}  // namespace

QIcon FullPictureIcon(Tool t, PictureState normal, bool withDisabled) {
  return PicturesAt(t, normal, withDisabled, true);
}

QIcon PictureIcon(Tool t, PictureState normal, bool withDisabled) {
  // Made once: every mode switch shows two of the same few again. Never destroyed, so that
  // no picture outlives the application at exit.
  static auto* const made = new std::map<std::tuple<Tool, PictureState, bool>, QIcon>;
  QIcon& icon = (*made)[{t, normal, withDisabled}];
  if (icon.isNull()) icon = QIcon(new LazyPictureEngine(t, normal, withDisabled));
  return icon;
}

}  // namespace velk
