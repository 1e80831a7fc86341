/*
 * Adds the Help menu to the main window and opens its three windows: the list of shortcuts, the
 * getting started page and the about box. The list is gathered from the live menus and actions of
 * the window and from the scene key table, so it follows whatever shortcuts those hold when it is
 * built. Each window is built at its first opening, kept as a child of the main window and only
 * brought forward after that.
 */
#include "ui/help_windows.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "render/icons.h"
#include "ui/menu_table.h"
#include "ui/scene_keys.h"

namespace velk {
namespace {

// Qt's caption of an entry without its mnemonic and its "...": the entries whose captions
// name a step (Undo, Redo) set it to their verb.
QString caption(const QAction* a) { return a->iconText(); }

QString keysText(const QList<QKeySequence>& keys) {
  QStringList texts;
  for (const QKeySequence& k : keys) texts << k.toString(QKeySequence::NativeText);
  return texts.join(QStringLiteral(", "));
}

// Walks the menu depth first. Entries of a submenu keep the group of the top-level menu, so that
// one menu's rows stay together. An action goes into seen even when it has no shortcut and gets no
// row.
void addMenuRows(const QMenu* menu, const QString& group, QList<ShortcutRow>& rows,
                 QSet<const QAction*>& seen) {
  for (const QAction* a : menu->actions()) {
    seen.insert(a);
    if (a->menu()) addMenuRows(a->menu(), group, rows, seen);
    if (!a->isSeparator() && !a->shortcuts().isEmpty())
      rows.append({group, caption(a), keysText(a->shortcuts())});
  }
}

QString sceneKeyText(const SceneKey& row) {
  // Such a row has no single key to format, so it brings its own text.
  if (row.key == Qt::Key_unknown) return QString::fromLatin1(row.shown);
  // A key that acts with any modifiers is shown bare, whatever its modifiers field holds.
  const QKeyCombination combination(row.anyModifiers ? Qt::NoModifier : row.modifiers, row.key);
  return QKeySequence(combination).toString(QKeySequence::NativeText);
}

// A dialog over the window with a close button below its content; not modal.
QDialog* helpDialog(QMainWindow* window, const char* name, const QString& title, QWidget* content,
                    QSize size) {
  auto* dialog = new QDialog(window);
  dialog->setObjectName(name);
  dialog->setWindowTitle(title);
  auto* layout = new QVBoxLayout(dialog);
  // The content arrives without a parent; from here the dialog owns it.
  content->setParent(dialog);
  layout->addWidget(content);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  // The Close button has the reject role, so the box reports it as rejected. Closing only hides
  // the dialog, as WA_DeleteOnClose is not set, and it can be shown again.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->resize(size);
  return dialog;
}

void raise(QDialog* dialog) {
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace

const char* VelkVersion() { return VELK_VERSION; }

// Rows of one group must come out next to each other, since showShortcuts starts a heading
// wherever the group changes.
QList<ShortcutRow> ShortcutRows(const QMainWindow* window) {
  QList<ShortcutRow> rows;
  QSet<const QAction*> seen;
  for (const QAction* bar : window->menuBar()->actions())
    if (bar->menu()) addMenuRows(bar->menu(), caption(bar), rows, seen);
  // The search goes through all depths and can meet the menus' actions again; seen keeps them from
  // being listed twice.
  for (const QAction* a : window->findChildren<QAction*>())
    if (!seen.contains(a) && !a->shortcuts().isEmpty())
      rows.append({QStringLiteral("Window"), caption(a), keysText(a->shortcuts())});
  for (const SceneKey& row : SceneKeys())
    rows.append(
        {QStringLiteral("Scene view"), QString::fromLatin1(row.description), sceneKeyText(row)});
  return rows;
}

// Empty when the resource cannot be opened; the page is then blank.
QString GettingStartedText() {
  QFile page(QStringLiteral(":/help/getting_started.md"));
  if (!page.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(page.readAll());
}

// The Qt running now and the Qt compiled against are given separately, as a shared library can be
// newer than the build.
QString AboutText() {
  return QStringLiteral(
             "<h3>Velk %1</h3>"
             "<p>A construction kit for two-dimensional soft-bodied bots.</p>"
             "<p>Copyright 2026 The Velk developers.<br>All rights reserved: no licence to "
             "copy, modify or redistribute Velk has been granted yet.</p>"
             "<p>Qt %2 (built with Qt %3)</p>")
      .arg(QString::fromLatin1(VelkVersion()), QString::fromLatin1(qVersion()),
           QStringLiteral(QT_VERSION_STR));
}

// The entries' callbacks hold this, so the object must stay in place for as long as the menu can
// trigger them.
HelpWindows::HelpWindows(QMainWindow* window) : window_(window) {
  // clang-format off
  AddMenu(window_->menuBar(), window_, "&Help", "mnuHelp", {
      Command("mnuShortcuts", "&Keyboard Shortcuts", nullptr, [this] { showShortcuts(); }),
      Command("mnuGettingStarted", "&Getting Started", "F1", [this] { showGettingStarted(); }),
      Separator("mnuHelpDash"),
      Command("mnuAbout", "&About Velk", nullptr, [this] { showAbout(); })});
  // clang-format on
}

void HelpWindows::showShortcuts() {
  // Shortcuts changed after the first opening do not show up in the list.
  if (!shortcuts_) {
    auto* list = new QTreeWidget;
    list->setObjectName("lstShortcuts");
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    QTreeWidgetItem* group = nullptr;
    for (const ShortcutRow& row : ShortcutRows(window_)) {
      // Rows of the groups File, File, Edit give two headings, the first with two children.
      if (!group || group->text(0) != row.group) {
        group = new QTreeWidgetItem(list, {row.group});
        // Spanning takes effect only on an item already in a tree, which the constructor above
        // sees to.
        group->setFirstColumnSpanned(true);
        QFont bold = list->font();
        bold.setBold(true);
        group->setFont(0, bold);
      }
      new QTreeWidgetItem(group, {row.command, row.keys});
    }
    list->expandAll();
    list->setCurrentItem(nullptr);  // nothing marked: the list is there to be read
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Otherwise the last column would take the spare width in place of the first.
    list->header()->setStretchLastSection(false);
    shortcuts_ = helpDialog(window_, "dlgShortcuts", QStringLiteral("Keyboard Shortcuts"), list,
                            QSize(600, 620));
  }
  raise(shortcuts_);
}

void HelpWindows::showGettingStarted() {
  if (!gettingStarted_) {
    auto* page = new QTextBrowser;
    page->setObjectName("txtGettingStarted");
    page->setOpenExternalLinks(true);
    page->setMarkdown(GettingStartedText());
    gettingStarted_ = helpDialog(window_, "dlgGettingStarted", QStringLiteral("Getting Started"),
                                 page, QSize(560, 480));
  }
  raise(gettingStarted_);
}

void HelpWindows::showAbout() {
  if (!about_) {
    about_ = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Velk"), AboutText(),
                             QMessageBox::Ok, window_);
    about_->setObjectName("dlgAbout");
    about_->setTextFormat(Qt::RichText);
    about_->setIconPixmap(QPixmap::fromImage(AppIcon(64)));
    about_->setWindowModality(Qt::NonModal);
  }
  raise(about_);
}

}  // namespace velk
