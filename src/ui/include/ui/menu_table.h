// The window's menus built from rows: each row an entry of the menu (object name, caption,
// shortcut, handler), a check mark, a submenu, or a separator.
#pragma once

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace velk {

struct MenuRow {
  enum class Kind {
    Command,  // runs its handler when chosen
    Marked,   // the same, with a check mark (off at first) that its handler sets
    Toggle,   // a check mark; its handler runs whenever the mark changes
    Submenu,  // a menu of its own, filled by its owner
    Separator,
  };
  Kind kind;
  const char* name;            // object name
  const char* caption = "";    // none for a separator
  const char* keys = nullptr;  // the shortcut; several are separated by "; "
  std::function<void()> run = {};
  std::function<void(bool)> toggled = {};
  bool checked = false;      // Toggle: the mark at first
  QAction** keep = nullptr;  // where the entry is kept, when it is needed later
  QMenu** menu = nullptr;    // Submenu: where the menu is kept
};

inline MenuRow Command(const char* name, const char* caption, const char* keys,
                       std::function<void()> run, QAction** keep = nullptr) {
  return {.kind = MenuRow::Kind::Command,
          .name = name,
          .caption = caption,
          .keys = keys,
          .run = std::move(run),
          .keep = keep};
}

inline MenuRow Marked(const char* name, const char* caption, const char* keys,
                      std::function<void()> run, QAction** keep = nullptr) {
  MenuRow row = Command(name, caption, keys, std::move(run), keep);
  row.kind = MenuRow::Kind::Marked;
  return row;
}

inline MenuRow Toggle(const char* name, const char* caption, const char* keys, bool checked,
                      std::function<void(bool)> toggled, QAction** keep = nullptr) {
  return {.kind = MenuRow::Kind::Toggle,
          .name = name,
          .caption = caption,
          .keys = keys,
          .toggled = std::move(toggled),
          .checked = checked,
          .keep = keep};
}

// The menu and its entry in the menu above both carry the object name.
inline MenuRow Submenu(const char* name, const char* caption, QMenu** menu) {
  return {.kind = MenuRow::Kind::Submenu, .name = name, .caption = caption, .menu = menu};
}

inline MenuRow Separator(const char* name) {
  return {.kind = MenuRow::Kind::Separator, .name = name};
}

// Adds the menu (title and object name) to the bar with its rows, in order; the handlers
// are connected in context's name, so that they end with it.
QMenu* AddMenu(QMenuBar* bar, QObject* context, const char* title, const char* name,
               std::initializer_list<MenuRow> rows);

}  // namespace velk
