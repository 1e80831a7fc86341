// The record reader and the scene loader: File_Parse applies one record of a ".velk"
// file to the scene; File_Read cuts a file into records, applies them, and brings the
// speed label, the selection and the three sliders up to date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Applies records to one scene during one load. Holds the load's SavedIndexMap: the
// slot each vertex received, by the index its D field saved.
class SceneReader {
 public:
  SceneReader(Scene& s, Controls& c) : s_(s), c_(c) {}

  // msg: one record without its ";" and without surrounding spaces. The kind letter is
  // read in either case, field keys in capitals only; unknown kinds, unknown or empty
  // fields and text after the last "|" are ignored. Every record, whatever its kind,
  // runs the mode switch of EditMode.
  void File_Parse(std::string_view msg);

  // Cuts bytes into records at ";" and hands each, trimmed of spaces, to File_Parse.
  // A record still open at the end of the last chunk waits for the next one.
  void Feed(std::string_view bytes);
  // The file's end: a record without its closing ";" is dropped.
  void Finish() { pending_.clear(); }

 private:
  void parseVertex(std::string_view fields);
  void parseLink(std::string_view fields);

  Scene& s_;
  Controls& c_;
  std::unordered_map<std::int16_t, std::int16_t> savedIndexMap_;  // saved D -> slot
  std::string pending_;  // the record text since the last ";"
};

enum class ReadStatus { Loaded, Missing, Unreadable };

// Loads a file into the scene as it is (callers clear it first): missing file -> nothing
// loaded (Missing, no error); a file that exists but cannot be read (a folder, no
// permission) -> nothing loaded, Unreadable and *error set. In every case the speed
// label, the selection and the sliders are then brought up to date.
ReadStatus File_Read(Scene& s, Controls& c, const std::string& infile,
                     std::string* error = nullptr);

// The same load from a whole file's bytes held in memory.
void LoadSceneText(Scene& s, Controls& c, std::string_view bytes);

// False, with *error set, when a file exists at path but cannot be read (a folder, no
// permission). A missing file is readable in this sense: it loads as nothing.
bool CanReadFile(const std::string& path, std::string* error = nullptr);

}  // namespace velk
