#include "ui/scene_status.h"

#include <QWidget>
#include <optional>

#include "core/construct.h"
#include "editor/block_edit.h"
#include "editor/object_status.h"
#include "ui/client_area.h"
#include "ui/window_controls.h"

namespace velk {
namespace {

// The status line's texts begin with one blank, as the mode texts do.
std::string statusText(const std::string& text) { return text.empty() ? text : " " + text; }

}  // namespace

SceneStatus::SceneStatus(const Scene& scene, StatusLine& status, WindowControls& controls,
                         QWidget* strip)
    : scene_(scene), status_(status), controls_(controls), strip_(strip) {}

void SceneStatus::show(Shown& shown, std::string text) {
  if (text == shown.text) return;  // posted once, not every frame
  shown.text = std::move(text);
  if (shown.text.empty())
    status_.clear(shown.owner);
  else
    status_.post(
        shown.owner,
        {.text = shown.text, .priority = shown.priority, .lifetime = StatusLifetime::UntilCleared});
}

void SceneStatus::follow() {
  const Interaction& in = scene_.interaction;
  const int selected = HowManySelected(scene_);
  // A selected block and a selection of vertices never hold at once.
  const int block = SelectedBlock(scene_);
  show(selection_, block >= 0      ? statusText(SelectedBlockText(block, scene_.doc.Blocks[block]))
                   : selected >= 2 ? statusText(SelectionCountText(selected))
                                   : std::string());

  // The upkeep keeps CurrentLink only while a link is picked.
  const bool picked = in.DragState == LinkPicked && liveLink(scene_.doc, in.CurrentLink);
  const std::string link =
      picked ? PickedLinkText(in.CurrentLink, scene_.doc.Links[in.CurrentLink]) : std::string();
  show(link_, statusText(link));
  const QString tip = qs(link);
  if (strip_->toolTip() != tip) strip_->setToolTip(tip);

  followFields();
  status_.setMark(StatusMark::Paused, in.Paused == kTrue && scene_.doc.EditMode == SimulateMode);
}

void SceneStatus::followFields() {
  const Interaction& in = scene_.interaction;
  const bool vertex = in.DragState != LinkPicked && liveVertex(scene_.doc, in.CurrentVertex);
  std::string said;
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    // Only while the user types into it: the upkeep writes a box back once the edit ends.
    std::optional<std::string> note;
    if (vertex && controls_.fieldEditing(f))
      note = FieldUnreadNote(f, controls_.fieldText(f), scene_.doc.Vertices[in.CurrentVertex]);
    bool& marked = fieldMarked_[static_cast<int>(f)];
    if (note || marked) controls_.markUnreadField(f, note ? *note : std::string());
    marked = note.has_value();
    if (note && said.empty()) said = *note;
  }
  show(field_, statusText(said));
}

}  // namespace velk
