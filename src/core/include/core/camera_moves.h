// Moving the camera of a view: following the bot during a run, zooming about a screen
// point, panning by screen pixels and going home. Each move leaves the camera clamped by
// ClampCamera (core/camera.h); none touches the document.
#pragma once

#include "core/model.h"

namespace velk {

// Most screen pixels the mean X of the bot may stray from the view's centre before
// FollowBot moves the camera.
inline constexpr double kFollowSlack = 2.0;

// One move of a following camera, made once per physics step (the window's View > Follow
// Bot, velk-sim --follow). Horizontal only:
// - m = the mean X of the live vertices (64-bit sum of their X in slot order over their
//   count); with no live vertex, or when m is not a finite number, nothing changes;
// - c = ViewWidth / 2, the view's centre column; t = m * zoom - c, the offset that puts m
//   on it. When |t - offsetX| > kFollowSlack, offsetX = nearbyint(t) (halves to even);
//   otherwise offsetX = nearbyint(offsetX), so that the mean stays within kFollowSlack of
//   the centre and the offset is always a whole number, changed at most once a step;
// - with walls, the view stays within their span, world 0 .. RightWall + 3: with
//   d = (RightWall + 3) * zoom - ViewWidth, offsetX is clamped to 0 .. floor(d) when
//   d >= 0 (a view narrower than the span stays inside it) and to ceil(d) .. 0 otherwise
//   (a wider view keeps the whole span in sight);
// - offsetY = max(offsetY, 0): the view shows nothing below the floor beyond what it
//   shows at home.
// Returns true when the camera changed.
bool FollowBot(View& view, const Document& doc, bool walls);

// Sets the zoom to `zoom` (clamped to kMinZoom..kMaxZoom) keeping the world point shown
// at the screen point (x, y) there: new offsets = world point * new zoom - (x, FloorRow -
// y), in 64 bits, where FloorRow = ViewHeight - 3. A zoom that is not a finite number
// changes nothing. For Ctrl+wheel about the pointer.
void ZoomAbout(View& view, double zoom, double x, double y);
// ZoomAbout the view's centre (ViewWidth / 2, ViewHeight / 2): Ctrl+= and Ctrl+-.
void ZoomAboutCentre(View& view, double zoom);
// The zoom `steps` steps away from zoom (in when positive) on the ladder 2^(k/4), k whole
// from -8 to 8 (0.25 to 4): from the level nearest to zoom, clamped to the ladder's ends.
// Four steps double or halve it; 1, 2, 4, 0.5 and 0.25 are met exactly.
double SteppedZoom(double zoom, int steps);

// Moves the picture by (dx, dy) screen pixels, right and down positive (a middle-drag
// passes the mouse's motion; wheel panning a step): offsetX = nearbyint(offsetX - dx),
// offsetY = max(nearbyint(offsetY + dy), 0). A move that is not a finite number changes
// nothing.
void PanView(View& view, double dx, double dy);

// Offsets 0 and zoom 1: the view as without a camera (Ctrl+0).
void CameraHome(View& view);

}  // namespace velk
