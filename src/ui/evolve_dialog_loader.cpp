#include "ui/evolve_dialog_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace velk {
namespace {

constexpr char kModuleName[] = "libvelk_evolve_dialog.so";

// The loaded module's entry; the library stays loaded for the rest of the process.
ShowEvolveDialogFunction& Entry() {
  static ShowEvolveDialogFunction entry = nullptr;
  return entry;
}

// The loaded module, kept (and never unloaded) for the rest of the process.
QLibrary*& Module() {
  static QLibrary* module = nullptr;
  return module;
}

// Loads the first of the files that loads and has the entry; the reasons of the others,
// one a line, in why.
ShowEvolveDialogFunction LoadModule(QString& why) {
  QStringList reasons;
  for (const QString& file : EvolveDialogModuleFiles()) {
    // Never unloaded (the dialog's code must stay), and every symbol bound at load: a
    // module that does not fit the program fails here, not with a crash at a later call.
    auto* library = new QLibrary(file);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
      reasons << library->errorString();
    } else if (auto entry = reinterpret_cast<ShowEvolveDialogFunction>(
                   library->resolve(kShowEvolveDialogSymbol))) {
      Module() = library;
      return entry;
    } else {
      // A library, but not the module (QLibrary gives no reason for a missing symbol).
      reasons << QString("Cannot resolve symbol \"%1\" in %2").arg(kShowEvolveDialogSymbol, file);
      library->unload();
    }
    delete library;
  }
  why = reasons.join('\n');
  return nullptr;
}

}  // namespace

QStringList EvolveDialogModuleFiles() {
  const QString named = qEnvironmentVariable(kEvolveDialogModuleVariable);
  if (!named.isEmpty()) return {named};
  const QDir folder(QCoreApplication::applicationDirPath());
  return {folder.filePath(kModuleName),
          QDir::cleanPath(folder.filePath(QStringLiteral(VELK_MODULE_DIR "/") + kModuleName))};
}

void UseBuiltInEvolveDialog(ShowEvolveDialogFunction show) { Entry() = show; }

QDialog* OpenEvolveDialog(const EvolveDialogHost& host, FileDialogs& boxes) {
  if (!Entry()) {
    QString why;
    Entry() = LoadModule(why);
    if (!Entry()) {
      const QString message = "The Evolve dialog cannot open: the optimiser part of Velk (" +
                              QString(kModuleName) + ") could not be loaded.\n\n" + why +
                              "\n\nEverything else in the window works as before.";
      boxes.reportError(kEvolveUnavailableTitle, message.toStdString());
      return nullptr;
    }
  }
  return Entry()(host);
}

}  // namespace velk
