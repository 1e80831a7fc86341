// Test helpers for the programs run from the outside: a scratch folder per test, a
// command line run in it with its exit status, standard output and standard error, and
// the parts of a log and a report that runs on any number of threads share.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace velk::test {

namespace fs = std::filesystem;

inline const std::string kBin = VELK_BIN_DIR;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Single quotes for the shell.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velk-evolve-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a command line in the scratch folder, standard output and error into files.
  Outcome Run(const std::string& command) {
    const std::string line = "cd " + Quote(dir_.string()) + " && " + command + " >" +
                             Quote((dir_ / "stdout").string()) + " 2>" +
                             Quote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(line.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadFile(dir_ / "stdout");
    o.err = ReadFile(dir_ / "stderr");
    fs::remove(dir_ / "stdout");
    fs::remove(dir_ / "stderr");
    return o;
  }
  Outcome Evolve(const std::string& args) { return Run(Quote(kBin + "/velk-evolve") + " " + args); }
  Outcome Sim(const std::string& args) { return Run(Quote(kBin + "/velk-sim") + " " + args); }
  fs::path Path(const std::string& name) const { return dir_ / name; }
  // The files in the scratch folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;
};

// The log without its seconds and rates columns, the last two.
inline std::string WithoutSeconds(const std::string& log) {
  std::string out, line;
  std::istringstream in(log);
  while (std::getline(in, line)) {
    const std::size_t rates = line.rfind(',');
    out += line.substr(0, line.rfind(',', rates - 1)) + "\n";
  }
  return out;
}

// The report's members up to those that only velk-evolve adds.
inline std::string TrialPart(const std::string& report) {
  return report.substr(0, report.find(",\"evaluations\":")) + "}";
}

}  // namespace velk::test
