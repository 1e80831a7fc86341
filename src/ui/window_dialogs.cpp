#include "ui/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

std::string WindowDialogs::savePictureName(const std::string& folder, std::string_view title,
                                           std::string_view filter) {
  return QFileDialog::getSaveFileName(parent_, qs(title), QString::fromStdString(folder),
                                      qs(filter))
      .toStdString();
}

void WindowDialogs::reportError(std::string_view title, std::string_view message) {
  QMessageBox::critical(parent_, qs(title), qs(message));
}

void WindowDialogs::notify(std::string_view title, std::string_view message) {
  auto* box =
      new QMessageBox(QMessageBox::Critical, qs(title), qs(message), QMessageBox::Ok, parent_);
  box->setObjectName("notice");
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Not modal: a close request to the window still reaches it while the box is up.
  box->setWindowModality(Qt::NonModal);
  box->show();
  // Centred over the window (a dialog is placed over its parent when first shown).
  box->move(parent_->frameGeometry().center() - box->rect().center());
}

FileDialogs::CloseChoice WindowDialogs::saveFailedAtClose(std::string_view message) {
  QMessageBox box(QMessageBox::Critical, qs(kCloseTitle), qs(message), QMessageBox::NoButton,
                  parent_);
  QPushButton* retry = box.addButton(QMessageBox::Retry);
  QPushButton* saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Discard);
  box.setDefaultButton(retry);
  box.exec();
  if (box.clickedButton() == retry) return CloseChoice::Retry;
  if (box.clickedButton() == saveAs) return CloseChoice::SaveAs;
  return CloseChoice::Discard;
}

}  // namespace velk
