// The scene model: vertex and link records, their fixed tables and the seven shared
// physical settings, and the three parts of a scene: the document (what a file holds,
// plus what the physics carries from step to step), the interaction state of the window
// (selection, hover, drag, mouse) and the view (size, walls, colours, frame tick). A
// Scene holds the three, owned by the main window.
#pragma once

#include <array>
#include <cstdint>

#include "core/blocks.h"
#include "core/camera.h"

namespace velk {

// Flags are 16-bit integers holding -1 (true) or 0 (false); tests compare with -1.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
inline constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }

// Table size: slots 1..TableSize of each table are usable; slot 0 is never live.
inline constexpr int TableSize = 200;
inline constexpr int MaxVertices = TableSize;
inline constexpr int MaxLinks = TableSize;
// Length of the muscle cycle in cycle units: CyclePos and every timing lie in 0..CycleLength.
inline constexpr int CycleLength = 200;
// Row of the muscle-cycle strip at which a link's strength is zero; a figure's apex stands
// stren rows above it.
inline constexpr int StripBaseline = 19;
inline constexpr int DefaultWheelRadius = 25;  // pixels, given by Add Wheel

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Vertex {
  Flag Released = 0;        // let go after a Simulate-mode drag; next step zeroes momentum
  Flag InUse = 0;           // slot holds a live vertex
  float X = 0;              // pixels from the left edge of the view
  float Y = 0;              // pixels above the floor, up positive
  double MomentX = 0;       // pixels per step
  double MomentY = 0;       // pixels per step, up positive
  double MomentC = 0;       // wheel spin, degrees per step
  std::int16_t Radius = 0;  // wheel radius, pixels; 0 = no wheel
  Flag HasWheel = 0;
  float heading = 0;       // wheel angle, degrees, 0..360 after each step
  std::uint8_t phase = 0;  // colour index 0..4
};

struct Link {
  Flag InUse = 0;
  std::int16_t id1 = 0;     // first end vertex
  std::int16_t id2 = 0;     // second end vertex
  float Leng = 0;           // rest length, pixels
  float Tens = 0;           // stiffness
  std::int16_t timing = 0;  // muscle peak, cycle units 0..200
  std::int16_t pspan = 0;   // half-width of the muscle pulse, cycle units
  float stren = 0;          // muscle strength; rest length grows by stren/30 of Leng at the peak
  float pushr = 0;          // current muscle extension, pixels
  float lastlen = 0;        // carried through scene files, otherwise unused
  std::uint8_t phase = 0;   // colour index 0..4
};

// The shared physical settings, all 32-bit floats. The core limits none of them; the
// ranges named are those of the controls that edit them. File keys in brackets.
struct PhysicsSettings {
  // Pixels per step squared: a vertex above 0.1 loses Gravity * 1.5 of MomentY each step.
  // Default 0.4; gravity slider -1..1 in hundredths, shown doubled. [G]
  float Gravity = 0.4f;
  // Fraction of both velocities lost per step (air friction). Default 0.01; air slider
  // 0..1 in hundredths. [A]
  float Atmosphere = 0.01f;
  // Fraction of the velocity across a surface kept, reversed, at a contact. Default 0.4. [B]
  float WallBounce = 0.4f;
  // Fraction of the velocity along a surface lost at a contact by a vertex without a
  // wheel. Default 0.7. [F]
  float WallFriction = 0.7f;
  // Wind / 10 pixels per step is added to MomentX each step. Default 0; wind slider
  // -20..20 in whole numbers. [W]
  float Wind = 0.0f;
  // Tens given to links made in the editor. Default 0.9. [T]
  float DefaultTension = 0.9f;
  // Cycle units per step that CyclePos advances; negative runs the cycle backwards.
  // Default 3; changed by 1 with the speed arrows. [C]
  float MuscleSpeed = 3.0f;
};

// What the left mouse button is doing in the scene. 3 is not used.
enum DragStateValue : std::uint8_t { Idle = 0, Linking = 1, Dragging = 2, LinkPicked = 4 };

enum EditModeValue : std::uint8_t { ConstructMode = 0, SimulateMode = 1 };

// What a left drag does to the blocks in Construct mode (editor/block_edit.h).
enum class BlockDragKind : std::uint8_t { None, Drawing, Moving, Resizing };
// The corners of a block, as bits: Right set for the two right ones, Top for the two top ones.
enum BlockCornerBits : std::uint8_t { LowerLeft = 0, CornerRight = 1, CornerTop = 2 };

// A left drag on the blocks, from its press to its release.
struct BlockDrag {
  BlockDragKind kind = BlockDragKind::None;
  std::uint8_t corner = LowerLeft;  // Resizing: the corner dragged (BlockCornerBits)
  float x0 = 0, y0 = 0;             // the world point of the press (on the grid when drawing)
  float x1 = 0, y1 = 0;             // Drawing: the world point of the mouse now
  Block start;                      // Moving, Resizing: the block as the press found it
};

// What a file holds (tables, settings, mode) and what the physics carries from step to
// step that a file does not (CyclePos, each vertex's heading, LastWallHit), with
// VertexCount, which decides whether Open asks. A plain value: copies are cheap and two
// documents compare equal when every field has the same bits.
struct Document {
  std::array<Vertex, MaxVertices + 1> Vertices{};  // slot 0 never live
  std::array<Link, MaxLinks + 1> Links{};          // slot 0 never live
  PhysicsSettings settings{};

  std::uint8_t EditMode = ConstructMode;
  // Whether the two side walls stand. Off, the left and right wall rows of the contacts
  // never apply and Auto Reverse never fires; the floor and the ceiling reach without end.
  // Default on; a file says S0 only when they are off, and every load starts with them on.
  // [S]
  bool SideWalls = true;
  // The blocks, in file order, written after the links. [K]
  BlockList Blocks;
  std::int16_t CyclePos = 0;     // muscle cycle position, 0..CycleLength
  std::int16_t LastWallHit = 0;  // side wall that last reversed the cycle: 0 none, 1 right, 2 left
  std::int16_t VertexCount = 0;  // vertices created since the scene was last cleared

  friend bool operator==(const Document& a, const Document& b);
};

// The window's state around the document that the editor's gestures read and write:
// never saved, never a history step.
struct Interaction {
  std::array<Flag, MaxVertices + 1> Selected{};  // members of the multi-selection, by slot
  Flag Paused = 0;                               // muscle cycle frozen
  std::uint8_t DragState = Idle;
  std::int16_t DragVertex = 0;
  std::int16_t HeldVertex = 0;  // vertex kept still by the physics step while Dragging
  std::int16_t CurrentVertex = 0;
  std::int16_t CurrentLink = 0;
  std::int16_t HoverVertex = 0;
  std::int16_t HoverLink = 0;
  float MouseX = 0;  // last mouse position over the view, rows downward
  float MouseY = 0;
  std::uint8_t CurrentPhase = 1;  // phase of vertices and links made in the editor
  // The selected block: an index into the document's blocks, -1 for none. It holds in
  // Construct mode only, and never together with a selection of vertices.
  std::int16_t SelectedBlock = -1;
  BlockDrag blockDrag;
};

// The view the scene is shown in: its size, the walls and ceiling the physics reads from
// it, the camera that picks the part of the world it shows, its colours and the tick of
// the frame being drawn.
struct View {
  std::int16_t ViewWidth = 0;  // size of the view in pixels
  std::int16_t ViewHeight = 0;
  float RightWall = 0;  // ViewWidth - 3
  float Ceiling = 0;    // ViewHeight - 6
  Camera camera;        // offset and zoom; at home by default
  Rgb RimColour{0, 0, 0};
  Rgb GroundColour{255, 255, 255};
  std::uint32_t LastTick = 0;  // millisecond tick at which the current frame began
};

// Where the window draws a link's cross and the mouse picks the link: a point in model
// coordinates, derived from the positions of the link's ends.
struct LinkHandle {
  float X = 0;
  float Y = 0;
};
using LinkHandles = std::array<LinkHandle, MaxLinks + 1>;  // by link slot

// The one scene of the window: its document, the interaction state around it and the
// view. Routines that need only one part take that part.
struct Scene {
  Document doc;
  Interaction interaction;
  View view;
  // The handles as the mouse finds them: placed when a link is made and for every slot
  // by UpdateLinkHandles before each frame is drawn, so that between two frames they
  // stay where the last frame showed them, however the vertices move.
  LinkHandles handles{};
  // Scenes put in place by clearing or reading a file (New, Open, a preset) since the
  // window opened: what lasts only as long as one scene (a recording) ends when it changes.
  std::uint32_t loads = 0;
};

// Sets ViewWidth, ViewHeight, RightWall and Ceiling from the size of the view.
void SetViewGeometry(View& view, double width, double height);

// The handle of a link at the present positions of its ends: their midpoint,
// (end1 - end2) / 2 + end2 in 32-bit floats; an end outside 0..200 reads slot 0. The
// renderer draws each handle here; UpdateLinkHandles keeps them for the mouse.
LinkHandle HandleOf(const Document& doc, const Link& link);

// Places every link slot's handle (live or free, slot 0 aside) by HandleOf. The window
// runs it before each frame is drawn, so that the mouse finds the handles the picture
// shows.
void UpdateLinkHandles(const Document& doc, LinkHandles& handles);

// True when the index names a usable table slot: i in 1..TableSize, one unsigned compare.
inline constexpr bool validIndex(int i) {
  return static_cast<unsigned>(i) - 1u < static_cast<unsigned>(TableSize);
}

// True when the index names a live vertex or link of the document.
inline bool liveVertex(const Document& doc, int vertex) {
  return validIndex(vertex) && doc.Vertices[vertex].InUse == kTrue;
}
inline bool liveLink(const Document& doc, int link) {
  return validIndex(link) && doc.Links[link].InUse == kTrue;
}

}  // namespace velk
