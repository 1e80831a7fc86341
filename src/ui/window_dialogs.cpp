#include "ui/window_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "ui/client_area.h"

namespace velk {
namespace {

const QString kFilter = "Velk Files (*.velk);;All Files (*)";

// The path a file box opens at: the folder, with the proposed file in it when there is one.
QString startPath(const FileBoxStart& start) {
  const QString folder = QString::fromStdString(start.folder);
  return start.name.empty() ? folder : QDir(folder).filePath(QString::fromStdString(start.name));
}

}  // namespace

QString FilterSuffix(const QString& filter) {
  // "Name (*.suffix ...)": the first pattern of the first filter.
  static const QRegularExpression pattern(QStringLiteral(R"(^[^(]*\(\*\.([^ ;)*]+))"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString WithDefaultSuffix(const QString& name, const QString& suffix) {
  if (name.isEmpty() || suffix.isEmpty()) return name;
  const QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  if (last.isEmpty() || last.contains(QLatin1Char('.'))) return name;
  return name + QLatin1Char('.') + suffix;
}

bool WindowDialogs::confirmDestroy() {
  QMessageBox box(QMessageBox::Critical, "New Scene", "Destroy Current Scene?",
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::string WindowDialogs::openFileName(const FileBoxStart& start, std::string_view title) {
  return QFileDialog::getOpenFileName(parent_, qs(title), startPath(start), kFilter).toStdString();
}

std::string WindowDialogs::saveFileName(const FileBoxStart& start, std::string_view title) {
  // No default suffix: a scene is saved under exactly the name typed.
  return QFileDialog::getSaveFileName(parent_, qs(title), startPath(start), kFilter).toStdString();
}

std::string WindowDialogs::savePictureName(const FileBoxStart& start, std::string_view title,
                                           std::string_view filter) {
  QFileDialog box(parent_, qs(title), startPath(start), qs(filter));
  box.setObjectName("pictureFileBox");
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  const QString suffix = FilterSuffix(qs(filter));
  box.setDefaultSuffix(suffix);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
  // A native box may leave the suffix to the program: the same rule once more.
  return WithDefaultSuffix(box.selectedFiles().constFirst(), suffix).toStdString();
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
