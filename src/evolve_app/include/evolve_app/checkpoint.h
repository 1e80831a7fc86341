// A search's checkpoint on disk: a few text lines that say what it belongs to and how far
// it got, then the log so far and the search's state as bytes, then a check sum. A
// checkpoint is read back only by the same program version, for the same input and the
// options that decide the results (not --threads, the outputs or the checkpoint's own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "evolve_app/search.h"

namespace velk {

struct Checkpoint {
  std::string version;        // of the program that wrote it
  std::uint64_t options = 0;  // OptionsHash of its options
  std::uint64_t input = 0;    // FNV-1a 64 of the input scene's bytes
  double seconds = 0;         // run time so far, over every start of the run
  std::string log;            // LOG.csv so far
  SearchState state;
};

// The version that this program writes into its checkpoints and accepts.
const char* CheckpointVersion();

std::string CheckpointBytes(const Checkpoint& c);

// Reads a checkpoint's bytes; nothing, with *error one line, when they are not a whole
// checkpoint ("is not a velk-evolve checkpoint", "is damaged").
std::optional<Checkpoint> ParseCheckpoint(const std::string& bytes, std::string* error);

// Why a checkpoint cannot be resumed by this program for a run of these options (the hash
// of their text) and this input (the hash of its bytes), as the end of a line ("was
// written for another input"); nothing when it can.
std::optional<std::string> CheckpointMismatch(const Checkpoint& c, std::uint64_t options,
                                              std::uint64_t input);

}  // namespace velk
