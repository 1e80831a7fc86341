// The message and file boxes of the file commands, as real Qt dialogs over the window.
#pragma once

#include "files/file_commands.h"

class QWidget;

namespace velk {

class WindowDialogs : public FileDialogs {
 public:
  explicit WindowDialogs(QWidget* parent) : parent_(parent) {}

  // "Destroy Current Scene?" with Yes and No, the critical icon and No as the default.
  bool confirmDestroy() override;
  // File boxes with the filter "Velk Files (*.velk);;All Files (*)".
  std::string openFileName(const std::string& folder, std::string_view title) override;
  std::string saveFileName(const std::string& folder, std::string_view title) override;
  std::string savePictureName(const std::string& folder, std::string_view title,
                              std::string_view filter) override;
  void reportError(std::string_view title, std::string_view message) override;
  // A box of its own that does not block the window, centred over it.
  void notify(std::string_view title, std::string_view message) override;
  // Retry, Save As... and Discard.
  CloseChoice saveFailedAtClose(std::string_view message) override;

 private:
  QWidget* parent_;
};

}  // namespace velk
