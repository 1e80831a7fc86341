// The camera of the scene view: which part of the world the view shows and at what zoom,
// and the one mapping between world (model) coordinates and the view's screen pixels that
// the renderer draws by and the mouse handling reads events by. View state only: never in
// a document, never a step of the history.
#pragma once

namespace velk {

// Zoom range of the camera: screen pixels per world pixel.
inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 4.0;
// Farthest the view's floor-left corner (column 0 on the floor row of the view) may lie
// from the world origin on either axis, in world pixels.
inline constexpr double kCameraReach = 1.0e7;

// Where the view looks. At home (offsets 0, zoom 1) a world point (X, Y) is drawn at
// column X and row FloorRow - Y, exactly as without a camera.
struct Camera {
  // Screen pixels by which the picture is moved left: world X = 0 lies on column -offsetX.
  // Whole numbers when set by following or panning; any value after a zoom about a point.
  double offsetX = 0;
  // Screen pixels by which the picture is moved down: world height 0 lies offsetY rows
  // below the view's floor row. Following and panning keep it at 0 or above, so that the
  // view never shows more below the floor than at home.
  double offsetY = 0;
  double zoom = 1;  // screen pixels per world pixel, kMinZoom..kMaxZoom; default 1

  bool atHome() const { return offsetX == 0 && offsetY == 0 && zoom == 1; }
  friend bool operator==(const Camera&, const Camera&) = default;
};

// The camera within its range, the one clamp every camera passes before it is used:
// - zoom: not a finite number gives 1; otherwise clamped to kMinZoom..kMaxZoom;
// - each offset: not a finite number gives 0; otherwise clamped to +-L with
//   L = floor(kCameraReach * zoom) (the clamped zoom), so that offset / zoom, the world
//   coordinate of the view's floor-left corner, lies within +-kCameraReach and a whole
//   offset stays whole.
// Every result is finite and well inside the range of a 32-bit float. A camera at home is
// returned unchanged.
Camera ClampCamera(const Camera& camera);

// The mapping between world and screen for a view of a given height with a camera
// (clamped on construction). Rows grow downwards; FloorRow = viewHeight - 3 is the row of
// world height 0 at home.
class ScreenTransform {
 public:
  ScreenTransform(const Camera& camera, double viewHeight);

  const Camera& camera() const { return camera_; }
  double zoom() const { return camera_.zoom; }
  double floorRow() const { return floorRow_; }

  // World to screen, in 64 bits, for drawing: column X * zoom - offsetX; height above the
  // view's floor row Y * zoom - offsetY, and so row FloorRow - (Y * zoom - offsetY). At
  // home these are X, Y and FloorRow - Y exactly.
  double screenX(double worldX) const { return worldX * camera_.zoom - camera_.offsetX; }
  double screenHeight(double worldY) const { return worldY * camera_.zoom - camera_.offsetY; }
  double screenRow(double worldY) const { return floorRow_ - screenHeight(worldY); }

  // Screen to world, for the mouse: an event at column x and row y shows the world point
  // X = (x + offsetX) / zoom and Y = ((viewHeight - y - 3) + offsetY) / zoom, where
  // viewHeight - y - 3 is taken in 32-bit floats as without a camera, the rest in 64 bits,
  // and each result rounded to a 32-bit float. At home: x and viewHeight - y - 3 exactly.
  float worldX(float x) const;
  float worldY(float y) const;

  // A length of `pixels` on the screen, in world pixels (pixels / zoom) as a 32-bit float:
  // the hit boxes stay the same size on the screen at any zoom.
  float worldLength(float pixels) const;

 private:
  Camera camera_;
  float viewHeight_;
  double floorRow_;
};

}  // namespace velk
