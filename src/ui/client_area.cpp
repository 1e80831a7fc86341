/*
 * Builds the main window's fixed-size central widget with the scene's drawing surface along its
 * top, and supplies an 11-pixel sans-serif font.
 */
#include "ui/client_area.h"

#include <QMainWindow>

#include "ui/surfaces.h"

namespace velk {

QFont WindowFont() {
  QFont font("Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

ClientArea BuildClientArea(QMainWindow* window) {
  auto* client = new QWidget(window);
  client->setAutoFillBackground(true);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, kLightGrey);
  client->setPalette(pal);
  client->setFixedSize(kClientWidth, kClientHeight);
  // The window takes ownership of the central widget here, and the scene view is that widget's
  // child, so neither returned pointer may outlive the window.
  window->setCentralWidget(client);

  auto* sceneView = new Surface(client, 0);
  sceneView->setObjectName("Main");
  sceneView->setGeometry(0, 0, kClientWidth, kMainHeight);
  sceneView->resizeImage(kClientWidth, kMainHeight);
  // The scene view takes the keyboard focus when clicked, so that Delete reaches it.
  sceneView->setFocusPolicy(Qt::ClickFocus);
  return {client, sceneView};
}

}  // namespace velk
