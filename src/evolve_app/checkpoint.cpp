/*
 * Turns a checkpoint into bytes and back. The bytes are "KEY VALUE" lines in a fixed order, with
 * the log and the islands as blocks led by their size, closed by a checksum of all that precedes
 * it. Parsing asks for the same keys in the same order, so a change to one side needs the same
 * change to the other. Whether a well-formed checkpoint fits the present run is a separate
 * question, put to CheckpointMismatch after parsing.
 */
#include "evolve_app/checkpoint.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "task/task.h"

#ifndef VELK_VERSION
#error "VELK_VERSION names the program version"
#endif

namespace velk {
namespace {

constexpr std::string_view kMagic = "velk-evolve checkpoint 1\n";

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// scores survive the round trip exactly. It adds no terminating null, hence the end pointer.
std::string Number(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// Reads the lines and byte blocks that CheckpointBytes writes, in its order.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  // The value of the next line "KEY VALUE"; nothing when the line is another.
  std::optional<std::string_view> Line(std::string_view key) {
    const std::size_t end = rest_.find('\n');
    // The space after the key keeps "gene" from matching "genes 3". For "best 1.5" the newline is
    // at 8 and the value is the 3 characters from 5. A mismatch consumes nothing.
    if (end == std::string_view::npos || rest_.substr(0, key.size()) != key ||
        end < key.size() + 1 || rest_[key.size()] != ' ')
      return std::nullopt;
    const std::string_view value = rest_.substr(key.size() + 1, end - key.size() - 1);
    rest_.remove_prefix(end + 1);
    return value;
  }
  template <class T>
  bool Value(std::string_view key, T* out, int base = 10) {
    const auto text = Line(key);
    if (!text) return false;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
      r = std::from_chars(text->data(), text->data() + text->size(), *out);
    else
      r = std::from_chars(text->data(), text->data() + text->size(), *out, base);
    // The number must fill the whole value: "12x" fails, as does one out of T's range. The line is
    // consumed even then.
    return r.ec == std::errc() && r.ptr == text->data() + text->size();
  }
  // "KEY SIZE", then SIZE bytes and a newline.
  bool Block(std::string_view key, std::string* out) {
    std::size_t size = 0;
    // The size is checked first, so that rest_[size] stays in range. Counting bytes lets a block
    // hold newlines of its own.
    if (!Value(key, &size) || size >= rest_.size() || rest_[size] != '\n') return false;
    out->assign(rest_.substr(0, size));
    rest_.remove_prefix(size + 1);
    return true;
  }
  std::size_t consumed(std::string_view all) const { return all.size() - rest_.size(); }
  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

const char* CheckpointVersion() { return VELK_VERSION; }

std::string CheckpointBytes(const Checkpoint& c) {
  std::string out(kMagic);
  out += "version " + c.version + "\n";
  out += "options " + HashText(c.options) + "\n";
  out += "input " + HashText(c.input) + "\n";
  out += "generations " + std::to_string(c.state.generations) + "\n";
  out += "evaluations " + std::to_string(c.state.evaluations) + "\n";
  out += "best " + Number(c.state.bestScore) + "\n";
  out += "seconds " + Number(c.seconds) + "\n";
  out += "genes " + std::to_string(c.state.best.size()) + "\n";
  for (const int gene : c.state.best) out += "gene " + std::to_string(gene) + "\n";
  out += "log " + std::to_string(c.log.size()) + "\n" + c.log + "\n";
  out += "islands " + std::to_string(c.state.islands.size()) + "\n" + c.state.islands + "\n";
  // The hash is taken before this line is appended, so it covers everything up to the newline
  // after the islands.
  out += "check " + HashText(Fnv1a64(out)) + "\n";
  return out;
}

std::optional<Checkpoint> ParseCheckpoint(const std::string& bytes, std::string* error) {
  if (bytes.compare(0, kMagic.size(), kMagic) != 0) {
    *error = "is not a velk-evolve checkpoint";
    return std::nullopt;
  }
  Reader in(std::string_view(bytes).substr(kMagic.size()));
  Checkpoint c;
  std::size_t genes = 0;
  std::uint64_t check = 0;
  bool whole = [&] {
    const auto version = in.Line("version");
    if (!version) return false;
    c.version = std::string(*version);
    if (!in.Value("options", &c.options, 16) || !in.Value("input", &c.input, 16) ||
        !in.Value("generations", &c.state.generations) ||
        !in.Value("evaluations", &c.state.evaluations) || !in.Value("best", &c.state.bestScore) ||
        !in.Value("seconds", &c.seconds) || !in.Value("genes", &genes) || genes > bytes.size())
      return false;
    // The count was held to the size of the input above, so a damaged one cannot ask for a huge
    // allocation here.
    c.state.best.resize(genes);
    for (int& gene : c.state.best)
      if (!in.Value("gene", &gene)) return false;
    if (!in.Block("log", &c.log) || !in.Block("islands", &c.state.islands)) return false;
    // Measured before the check line is read, to match the span hashed in writing.
    const std::size_t summed =
        kMagic.size() + in.consumed(std::string_view(bytes).substr(kMagic.size()));
    return in.Value("check", &check, 16) && in.empty() &&
           check == Fnv1a64(std::string_view(bytes).substr(0, summed));
  }();
  if (!whole) {
    *error = "is damaged";
    return std::nullopt;
  }
  return c;
}

std::optional<std::string> CheckpointMismatch(const Checkpoint& c, std::uint64_t options,
                                              std::uint64_t input) {
  if (c.version != CheckpointVersion())
    return "was written by version " + c.version + " of velk-evolve, this is " +
           CheckpointVersion();
  if (c.options != options) return "was written for other options";
  if (c.input != input) return "was written for another input";
  return std::nullopt;
}

}  // namespace velk
