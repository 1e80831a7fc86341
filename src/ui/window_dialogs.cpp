#include "ui/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/client_area.h"

namespace velk {
namespace {
const QString kFilter = "Velk Files (*.velk);;All Files (*)";
}

bool WindowDialogs::confirmDestroy() {
  QMessageBox box(QMessageBox::Critical, "New Scene", "Destroy Current Scene?",
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::string WindowDialogs::openFileName(const std::string& folder, std::string_view title) {
  return QFileDialog::getOpenFileName(parent_, qs(title), QString::fromStdString(folder), kFilter)
      .toStdString();
}

std::string WindowDialogs::saveFileName(const std::string& folder, std::string_view title) {
  return QFileDialog::getSaveFileName(parent_, qs(title), QString::fromStdString(folder), kFilter)
      .toStdString();
}

void WindowDialogs::reportError(std::string_view title, std::string_view message) {
  QMessageBox::critical(parent_, qs(title), qs(message));
}

}  // namespace velk
