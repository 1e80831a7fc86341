// The scene files of tests/shared, which the tests, the benchmarks and velk-sim share, and
// the headless load of one into a scene. Needs velk_files, and VELK_TEST_SCENES naming
// that folder (the test and benchmark targets define it).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/model.h"
#include "files/scene_reader.h"

namespace velk {

// The full scene: all 200 vertex and 200 link slots live, 20 wheels of radius 8, every
// fifth link a muscle. The physics and file benchmarks run it, as velk-sim --bench does.
inline constexpr const char* kFullScene = "full.velk";

// tests/shared/name.
inline std::filesystem::path SharedScenePath(const std::string& name) {
  return std::filesystem::path(VELK_TEST_SCENES) / name;
}

// The shared scene of that name, loaded headless into an empty scene with the window's
// default 640 x 341 view. Throws std::runtime_error when the file is missing or unreadable.
inline Scene LoadSharedScene(const std::string& name) {
  Scene s;
  SetViewGeometry(s.view, 640, 341);
  const std::filesystem::path p = SharedScenePath(name);
  std::string error = "no such file";
  if (ReadDocument(s.doc, p.string(), &error) != ReadStatus::Loaded)
    throw std::runtime_error("cannot load " + p.string() + ": " + error);
  return s;
}

}  // namespace velk
