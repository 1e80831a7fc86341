// The message and file boxes of the file commands, as real Qt dialogs over the window.
#pragma once

#include <QString>

#include "files/file_commands.h"

class QWidget;

namespace velk {

// The suffix of a file filter's first pattern: "png" for "PNG Images (*.png);;All Files (*)";
// empty when the pattern names none.
QString FilterSuffix(const QString& filter);
// The name as a save box with that default suffix returns it (QFileDialog's rule): a name
// whose last part has no dot gets "." and the suffix; any other name stays as typed.
QString WithDefaultSuffix(const QString& name, const QString& suffix);

class WindowDialogs : public FileDialogs {
 public:
  explicit WindowDialogs(QWidget* parent) : parent_(parent) {}

  // "Destroy Current Scene?" with Yes and No, the critical icon and No as the default.
  bool confirmDestroy() override;
  // File boxes with the filter "Velk Files (*.velk);;All Files (*)", opening in the start's
  // folder with its name proposed.
  std::string openFileName(const FileBoxStart& start, std::string_view title) override;
  std::string saveFileName(const FileBoxStart& start, std::string_view title) override;
  // With the filter's suffix as the default suffix.
  std::string savePictureName(const FileBoxStart& start, std::string_view title,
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
