// The record reader and the scene loader: File_Parse applies one record of a ".velk"
// file to a document; LoadDocument and ReadDocument cut bytes or a file into records,
// apply them and round the slider settings, headless; File_Read and LoadSceneText do the
// same for the window's scene and bring its controls up to date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// The bounds of a load. No scene comes near them (a full scene of 200 vertices and 200
// links is some 40 KB, its longest record some 200 bytes), yet a device, a pipe or a file
// opened by mistake can be endless: a load reads at most kMaxSceneBytes, and a record
// longer than kMaxRecordBytes is left out and counted while the rest is read on.
inline constexpr std::size_t kMaxSceneBytes = std::size_t{32} << 20;   // 32 MiB
inline constexpr std::size_t kMaxRecordBytes = std::size_t{64} << 10;  // 64 KiB

// What a load met beside the scene: records dropped for want of room, bytes that no scene
// file holds (a binary file opened by mistake), records beyond their bound, input beyond
// the load's bound, and whether it held any record at all.
struct LoadCounts {
  long long vertexRecords = 0, verticesDropped = 0;  // dropped: the vertex table was full
  long long linkRecords = 0, linksKept = 0, linksDroppedFull = 0;
  long long blockRecords = 0, blocksInvalid = 0, blocksDroppedFull = 0;  // invalid: left out
  long long strangeBytes = 0;    // neither printable ASCII nor tab, line feed, return
  long long records = 0;         // records with a kind letter, of whatever kind
  long long recordsTooLong = 0;  // longer than kMaxRecordBytes: left out
  bool cut = false;              // the input went on beyond kMaxSceneBytes: not read
};

// Applies records to one document during one load. Holds the load's SavedIndexMap: the
// slot each vertex received, by the index its D field saved. Given handles (those of the
// window's scene), it places there the handle of each link it makes.
class SceneReader {
 public:
  // A load starts with the side walls standing: a file without walls says so (S0), and
  // one with them never would otherwise bring them back.
  explicit SceneReader(Document& doc, LinkHandles* handles = nullptr)
      : doc_(doc), handles_(handles) {
    doc_.SideWalls = true;
  }

  // msg: one record without its ";" and without surrounding spaces. The kind letter is
  // read in either case, field keys in capitals only; unknown kinds, unknown or empty
  // fields and text after the last "|" are ignored. Every record, whatever its kind,
  // runs the mode switch of EditMode (remembered as lastSwitch for the window).
  void File_Parse(std::string_view msg);

  // Cuts bytes into records at ";" and hands each, trimmed of spaces, to File_Parse.
  // A record still open at the end of the last chunk waits for the next one; one longer
  // than kMaxRecordBytes is left out. Bytes beyond kMaxSceneBytes in all are dropped
  // (counts().cut is then set, and a reader need not read on).
  void Feed(std::string_view bytes);
  // The file's end: a record without its closing ";" is dropped (and counted when it had
  // outgrown its bound).
  void Finish() {
    if (pendingTooLong_) ++counts_.recordsTooLong;
    pending_.clear();
    pendingTooLong_ = false;
  }

  // The mode whose switch the last record ran; none when no record ran one.
  std::optional<std::uint8_t> lastSwitch() const { return lastSwitch_; }
  const LoadCounts& counts() const { return counts_; }
  // Whether any record ran the Construct switch, which resets CurrentPhase.
  bool constructSwitchRan() const { return constructSwitchRan_; }

 private:
  void parseVertex(std::string_view fields);
  void parseLink(std::string_view fields);
  void parseBlock(std::string_view fields);
  // A whole record's text, up to its ";": parsed, or counted when beyond its bound.
  void record(std::string_view text);

  Document& doc_;
  LinkHandles* handles_;
  std::optional<std::uint8_t> lastSwitch_;
  bool constructSwitchRan_ = false;
  LoadCounts counts_;
  std::unordered_map<std::int16_t, std::int16_t> savedIndexMap_;  // saved D -> slot
  std::string pending_;          // the record text since the last ";"
  bool pendingTooLong_ = false;  // it outgrew its bound: dropped, and left out at its ";"
  std::size_t fed_ = 0;          // bytes taken by Feed, at most kMaxSceneBytes
};

enum class ReadStatus { Loaded, Missing, Unreadable };

// What a headless load leaves for the window to show.
struct LoadResult {
  std::optional<std::uint8_t> lastSwitch;  // the mode switch the last record ran
  bool constructSwitchRan = false;         // some record ran the Construct switch
  LoadCounts counts;
};

// What to tell the user after a load, once: "Loaded 200 of 100000 vertices: a scene
// holds at most 200.", the same for links, bytes that are no scene text, records or input
// beyond their bounds, and input without a single record. Records of a kind this version
// does not know are never mentioned: a newer file loads silently. Empty when there is
// nothing to say; lines parted by '\n'.
std::string LoadReport(const LoadCounts& counts);
// The bounds as the programs' --help states them, with their numbers.
std::string LoadBoundsHelp();
// The report of a headless program's load on standard error, each line as
// "PROGRAM: PATH: line"; nothing when there is nothing to say.
void TellLoadReport(const char* program, const std::string& path, const LoadCounts& counts);

// Loads a whole file's bytes into the document as it is (callers clear it first), then
// gives Wind, Atmosphere and Gravity what their sliders can hold. Selection, controls and
// the rest of the window are not touched. Given handles, the handle of each link made is
// placed there.
LoadResult LoadDocument(Document& doc, std::string_view bytes, LinkHandles* handles = nullptr);
// The same from a file: Missing, or Unreadable with *error set, as File_Read.
ReadStatus ReadDocument(Document& doc, const std::string& infile, std::string* error = nullptr,
                        LoadResult* result = nullptr, LinkHandles* handles = nullptr);

// The input scene of a headless program, loaded into doc as the window loads a file: what
// the load left out or met beside the scene is told on standard error (TellLoadReport),
// and the load goes on with what it read. Returns nothing when the file loaded, else the
// line of bad use to say: a missing file (there would be nothing to work on) or one that
// cannot be read.
std::optional<std::string> ReadProgramInput(const char* program, const std::string& path,
                                            Document& doc);

// Loads a file into the scene as it is (callers clear it first), the handles of the links
// it makes placed: missing file -> nothing loaded (Missing, no error); a file that exists
// but cannot be read (a folder, no permission) -> nothing loaded, Unreadable and *error
// set. In every case the speed label, the selection and the sliders are then brought up
// to date, and the scene counts one more load.
ReadStatus File_Read(Scene& scene, Controls& c, const std::string& infile,
                     std::string* error = nullptr, std::string* report = nullptr);

// The same load from a whole file's bytes held in memory.
void LoadSceneText(Scene& scene, Controls& c, std::string_view bytes);

// False, with *error set, when a file exists at path but cannot be read (a folder, no
// permission). A missing file is readable in this sense: it loads as nothing.
bool CanReadFile(const std::string& path, std::string* error = nullptr);

}  // namespace velk
