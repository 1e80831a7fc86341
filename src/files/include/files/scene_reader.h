// The record reader and the scene loader: File_Parse applies one record of a ".velk"
// file to a document; LoadDocument and ReadDocument cut bytes or a file into records,
// apply them and round the slider settings, headless; File_Read and LoadSceneText do the
// same for the window's scene and bring its controls up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// What a load met beside the scene: records dropped for want of room, and bytes that no
// scene file holds (a binary file opened by mistake).
struct LoadCounts {
  long long vertexRecords = 0, verticesDropped = 0;  // dropped: the vertex table was full
  long long linkRecords = 0, linksKept = 0, linksDroppedFull = 0;
  long long strangeBytes = 0;  // neither printable ASCII nor tab, line feed, return
};

// Applies records to one document during one load. Holds the load's SavedIndexMap: the
// slot each vertex received, by the index its D field saved. Given handles (those of the
// window's scene), it places there the handle of each link it makes.
class SceneReader {
 public:
  explicit SceneReader(Document& doc, LinkHandles* handles = nullptr)
      : doc_(doc), handles_(handles) {}

  // msg: one record without its ";" and without surrounding spaces. The kind letter is
  // read in either case, field keys in capitals only; unknown kinds, unknown or empty
  // fields and text after the last "|" are ignored. Every record, whatever its kind,
  // runs the mode switch of EditMode (remembered as lastSwitch for the window).
  void File_Parse(std::string_view msg);

  // Cuts bytes into records at ";" and hands each, trimmed of spaces, to File_Parse.
  // A record still open at the end of the last chunk waits for the next one.
  void Feed(std::string_view bytes);
  // The file's end: a record without its closing ";" is dropped.
  void Finish() { pending_.clear(); }

  // The mode whose switch the last record ran; none when no record ran one.
  std::optional<std::uint8_t> lastSwitch() const { return lastSwitch_; }
  const LoadCounts& counts() const { return counts_; }
  // Whether any record ran the Construct switch, which resets CurrentPhase.
  bool constructSwitchRan() const { return constructSwitchRan_; }

 private:
  void parseVertex(std::string_view fields);
  void parseLink(std::string_view fields);

  Document& doc_;
  LinkHandles* handles_;
  std::optional<std::uint8_t> lastSwitch_;
  bool constructSwitchRan_ = false;
  LoadCounts counts_;
  std::unordered_map<std::int16_t, std::int16_t> savedIndexMap_;  // saved D -> slot
  std::string pending_;  // the record text since the last ";"
};

enum class ReadStatus { Loaded, Missing, Unreadable };

// What a headless load leaves for the window to show.
struct LoadResult {
  std::optional<std::uint8_t> lastSwitch;  // the mode switch the last record ran
  bool constructSwitchRan = false;         // some record ran the Construct switch
  LoadCounts counts;
};

// What to tell the user after a load, once: "Loaded 200 of 100000 vertices: a scene
// holds at most 200.", the same for links, and bytes that are no scene text. Empty when
// there is nothing to say.
std::string LoadReport(const LoadCounts& counts);

// Loads a whole file's bytes into the document as it is (callers clear it first), then
// gives Wind, Atmosphere and Gravity what their sliders can hold. Selection, controls and
// the rest of the window are not touched. Given handles, the handle of each link made is
// placed there.
LoadResult LoadDocument(Document& doc, std::string_view bytes, LinkHandles* handles = nullptr);
// The same from a file: Missing, or Unreadable with *error set, as File_Read.
ReadStatus ReadDocument(Document& doc, const std::string& infile, std::string* error = nullptr,
                        LoadResult* result = nullptr, LinkHandles* handles = nullptr);

// Loads a file into the scene as it is (callers clear it first), the handles of the links
// it makes placed: missing file -> nothing loaded (Missing, no error); a file that exists
// but cannot be read (a folder, no permission) -> nothing loaded, Unreadable and *error
// set. In every case the speed label, the selection and the sliders are then brought up
// to date.
ReadStatus File_Read(Scene& scene, Controls& c, const std::string& infile,
                     std::string* error = nullptr, std::string* report = nullptr);

// The same load from a whole file's bytes held in memory.
void LoadSceneText(Scene& scene, Controls& c, std::string_view bytes);

// False, with *error set, when a file exists at path but cannot be read (a folder, no
// permission). A missing file is readable in this sense: it loads as nothing.
bool CanReadFile(const std::string& path, std::string* error = nullptr);

}  // namespace velk
