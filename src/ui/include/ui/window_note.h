// A note over the scene view for what the user must see without a box interrupting the
// work: a save in the background that failed, the resume file held elsewhere or out of
// reach, values written as 0. Each cause shows once, until that cause is resolved (a later
// save succeeds) or the user closes the note; raising an open cause again (an autosave
// failing every 20 s) shows nothing new. Visible in the window and in full screen alike;
// hidden, and drawing nothing, while no cause is open.
#pragma once

#include <array>
#include <string>

class QFrame;
class QLabel;
class QWidget;
class QToolButton;

namespace velk {

enum class NoteCause {
  ResumeFile,      // the resume file cannot be locked, read or kept by this window
  BackgroundSave,  // a save of the resume file failed
  NonFinite,       // a save wrote values that are not finite numbers as 0
};

// What the parts of the window that save are given to say what failed.
struct Notes {
  virtual ~Notes() = default;
  virtual void raise(NoteCause cause, const std::string& text) = 0;
  virtual void resolve(NoteCause cause) = 0;
};

class WindowNote : public Notes {
 public:
  // Over the scene view, along its top edge. The note's widgets are made when a cause is
  // first raised, so a window that never shows one holds none.
  explicit WindowNote(QWidget* sceneView) : view_(sceneView) {}

  void raise(NoteCause cause, const std::string& text) override;
  void resolve(NoteCause cause) override;
  // The texts shown now, one line per open cause ("" when hidden).
  std::string text() const;
  // Follows the scene view's width (the window's layouts differ in size).
  void fit();

 private:
  struct Open {
    bool open = false;       // raised and not yet resolved
    bool dismissed = false;  // the user closed the note while it was open
    std::string text;
  };
  void refresh();
  void build();

  QWidget* view_;
  std::array<Open, 3> causes_{};
  QFrame* frame_ = nullptr;       // noteBar
  QLabel* label_ = nullptr;       // noteText
  QToolButton* close_ = nullptr;  // noteClose
};

}  // namespace velk
