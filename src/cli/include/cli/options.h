// The command line of a program as one table: a row per option names its flag, what
// follows it (with its range), the field it sets and its help. Parse reads arguments by
// the table and HelpText prints --help from it, so the two cannot drift apart. No Qt.
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace velk::cli {

// What follows an option on the command line, how it is checked and the field it sets.
// Made by one of the kinds below from a reference to the field, or filled in by a program
// for a value of a kind of its own.
struct Arg {
  bool takesValue = false;
  std::string need;   // what the value must be, for messages: "a whole number from 1 to 50"
  std::string range;  // the allowed values for {range} in the help: "1..50"; may be empty
  std::function<bool(std::string_view value)> store;  // false, field unchanged, when bad
  std::function<std::string()> show;                  // the field's value, for {default}
};

// No value: the option sets the field to `value`.
Arg Flag(bool& field, bool value = true);

// A whole number in plain decimal digits (no sign, at most 19 digits), lo..hi. Bounds that
// are powers of ten from 10^6 up read as 10^k in messages and help.
Arg WholeNumber(unsigned long long lo, unsigned long long hi,
                std::function<void(unsigned long long)> store, std::function<std::string()> show);
template <class Int>
Arg Whole(Int& field, unsigned long long lo, unsigned long long hi) {
  static_assert(std::numeric_limits<Int>::is_integer && !std::is_same_v<Int, bool>);
  if (lo > hi || hi > static_cast<unsigned long long>(std::numeric_limits<Int>::max()))
    throw std::logic_error("cli::Whole: the range does not fit the field");
  return WholeNumber(
      lo, hi, [&field](unsigned long long n) { field = static_cast<Int>(n); },
      [&field] { return std::to_string(field); });
}

// A decimal number without exponent ("0.3", "1", ".5"), lo..hi; or, with `parse`, read by
// the grammar of the module that owns the value (within lo..hi).
Arg Real(double& field, double lo, double hi,
         std::optional<double> (*parse)(std::string_view) = nullptr);

// A file name, never empty; with Output also "-", standard output.
enum class FileKind { Output, NotStandardOutput };
Arg File(std::string& field, FileKind kind);

// WxH: two whole numbers joined by 'x', each lo..hi.
Arg Size(int& width, int& height, int lo, int hi);

// One of the names that `name` gives the values, in the order listed.
Arg NamedChoice(std::vector<std::string> names, std::function<void(std::size_t)> store,
                std::function<std::string()> show);
template <class T>
Arg Choice(T& field, std::initializer_list<T> values, const char* (*name)(T)) {
  std::vector<std::string> names;
  for (T v : values) names.emplace_back(name(v));
  return NamedChoice(
      std::move(names), [&field, all = std::vector<T>(values)](std::size_t k) { field = all[k]; },
      [&field, name] { return std::string(name(field)); });
}
// The same, read by the parser of the module that owns the values, so that a program and
// the module accept the same names; messages and help list the names of the values.
template <class T>
Arg Choice(T& field, std::initializer_list<T> values, const char* (*name)(T),
           std::optional<T> (*parse)(std::string_view)) {
  Arg a = Choice(field, values, name);
  a.store = [&field, parse](std::string_view text) {
    const std::optional<T> v = parse(text);
    if (v) field = *v;
    return v.has_value();
  };
  return a;
}

// A value of a kind the program's own module reads: store reads the text (false, nothing
// changed, when bad), show gives the field's value; need and range as for the other kinds.
Arg Parsed(std::string need, std::string range, std::function<bool(std::string_view)> store,
           std::function<std::string()> show);

// One row of the table.
struct Option {
  std::string_view flag;   // "--steps"
  std::string_view value;  // the value's name in the help ("N"); empty for a Flag
  Arg arg;
  // The help, lines parted by '\n', indented under the first by HelpText. "{range}" and
  // "{default}" read arg.range and the field's value when the help is made.
  std::string_view help;
  unsigned groups = 0;  // bits of the program's own, for its checks after Parse
};

// An argument that is no option and comes before the input, in the order of the table:
// "KIND" of "velk-course KIND IN". Its value is checked and stored by arg.
struct Operand {
  std::string_view name;  // "KIND", as the synopsis writes it
  Arg arg;                // takesValue set; need and range as for an option's value
  std::string_view help;  // as an option's help, "{range}" filled in
};

struct Program {
  std::string_view name;  // "velk-sim"
  // The synopsis: one text per form of the command line, after "usage: NAME " (lines
  // parted by '\n' and indented under the first).
  std::vector<std::string_view> usage = {};
  std::string about = {};        // the paragraph after the synopsis
  std::string closing = {};      // the paragraph after the options
  std::string* input = nullptr;  // the argument after the operands (may be "-")
  // Whether the input may be left out (an option names what to work on instead); the
  // program checks which of the two it was given.
  bool optionalInput = false;
  std::vector<Option> options = {};    // --help (and -h) comes with every program
  std::vector<Operand> operands = {};  // arguments that are no option, before the input
};

// The options given, in the order of the command line.
struct Given {
  std::vector<const Option*> options;

  bool has(std::string_view flag) const;
  // The flag of the first or the last option given of any of the groups; empty if none.
  std::string_view first(unsigned groups) const;
  std::string_view last(unsigned groups) const;
};

struct UsageError {
  std::string message;  // one line that names the option, without the program name
};
struct Help {};

// Reads the arguments after the program name into the fields of the table, from left to
// right, stopping at the first bad one: "--help" or "-h" before it asks for the help; an
// option's value is the next argument, whatever it is; any other argument that starts
// with '-' (but "-" itself) is an unknown option; the arguments that are no option fill
// the operands in order, then the input: each operand and exactly one input. The Program
// must outlive the result.
std::variant<Given, UsageError, Help> Parse(const Program& program,
                                            const std::vector<std::string>& args);

// The --help text: the synopsis, the about paragraph, every operand and every option with
// its help, --help, the closing paragraph; ends with a newline.
std::string HelpText(const Program& program);

}  // namespace velk::cli
