/*
 * Reads command-line arguments into the fields of a program's table and prints the same table as
 * help. Parse and HelpText both check the table first: a faulty table throws std::logic_error,
 * while a user's mistake comes back from Parse as a UsageError. Values pass through the Arg of
 * each row, whose store checks and writes the field and whose show reads it back for the help.
 * Given keeps pointers to the rows, so the program's options must neither move nor die while it is
 * in use.
 */
#include "cli/options.h"

#include <algorithm>

namespace velk::cli {
namespace {

constexpr std::size_t kHelpColumn = 21;  // where the help of each option starts

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// A table that cannot be read or shown is a fault of the program, not of its user.
void CheckTable(const Program& program) {
  auto fault = [&](std::string_view flag, const char* what) {
    throw std::logic_error(std::string(program.name) + ": option '" + std::string(flag) + "' " +
                           what);
  };
  if (!program.input) fault("", "table without an input");
  for (auto it = program.options.begin(); it != program.options.end(); ++it) {
    const Option& o = *it;
    // Parse looks for help before it searches the table, so a row with that flag could never be
    // reached.
    if (o.flag.size() < 3 || o.flag.substr(0, 2) != "--" || IsHelp(o.flag))
      fault(o.flag, "is no flag of its own");
    // Find returns the first match, so a second row with the same flag would never be used.
    if (std::any_of(program.options.begin(), it,
                    [&](const Option& before) { return before.flag == o.flag; }))
      fault(o.flag, "is in the table twice");
    if (!o.arg.store || !o.arg.show) fault(o.flag, "sets no field");
    // True in both bad cases: a value without a name for the help, or a name on an option that
    // takes no value.
    if (o.value.empty() == o.arg.takesValue) fault(o.flag, "names its value wrongly");
    if (o.arg.range.empty() && o.help.find("{range}") != std::string_view::npos)
      fault(o.flag, "shows a range it has not");
  }
  // An operand may lack show, unlike an option; Filled then puts an empty text for {default}.
  for (const Operand& operand : program.operands)
    if (operand.name.empty() || operand.name[0] == '-' || !operand.arg.takesValue ||
        !operand.arg.store)
      fault(operand.name, "is no operand");
}

// Matches the whole argument, so "--steps=5" does not find "--steps" and Parse reports it as
// unknown.
const Option* Find(const Program& program, std::string_view flag) {
  for (const Option& o : program.options)
    if (o.flag == flag) return &o;
  return nullptr;
}

// A help text with {range} and {default} filled in.
std::string Filled(std::string_view help, const Arg& arg) {
  std::string text(help);
  for (const auto& [token, value] : {std::pair<std::string_view, std::string>{"{range}", arg.range},
                                     {"{default}", arg.show ? arg.show() : std::string()}})
    for (std::size_t at; (at = text.find(token)) != std::string::npos;)
      text.replace(at, token.size(), value);
  return text;
}

// "  FLAG VALUE" padded to the help column, then the lines of the help, each indented to it.
void AppendOption(std::string& out, std::string_view flag, std::string_view value,
                  const std::string& help) {
  std::string left = "  ";
  left += flag;
  if (!value.empty()) left.append(" ").append(value);
  // "  --steps N" has 11 characters and gets 10 spaces to reach column 21. From 20 characters on,
  // two spaces follow and the first help line starts further right.
  left.append(left.size() + 2 <= kHelpColumn ? kHelpColumn - left.size() : 2, ' ');
  out += left;
  for (const char c : help) {
    out += c;
    if (c == '\n') out.append(kHelpColumn, ' ');
  }
  out += '\n';
}

}  // namespace

bool Given::has(std::string_view flag) const {
  return std::any_of(options.begin(), options.end(),
                     [flag](const Option* o) { return o->flag == flag; });
}

std::string_view Given::first(unsigned groups) const {
  // A row whose groups are 0 shares no bit with any mask and is passed over.
  for (const Option* o : options)
    if (o->groups & groups) return o->flag;
  return {};
}

std::string_view Given::last(unsigned groups) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it)
    if ((*it)->groups & groups) return (*it)->flag;
  return {};
}

std::variant<Given, UsageError, Help> Parse(const Program& program,
                                            const std::vector<std::string>& args) {
  CheckTable(program);
  Given given;
  std::size_t operandsGiven = 0;
  bool haveInput = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsHelp(arg)) return Help{};
    if (const Option* o = Find(program, arg)) {
      std::string value;
      if (o->arg.takesValue) {
        if (i + 1 >= args.size()) return UsageError{arg + " needs " + o->arg.need};
        // Steps over the value, so it is never tested as an option or as help. Fields stored by
        // earlier arguments keep their new values if this one fails.
        value = args[++i];
      }
      if (!o->arg.store(value))
        return UsageError{arg + " needs " + o->arg.need + ", not '" + value + "'"};
      given.options.push_back(o);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and goes on to the operands or the input.
      return UsageError{"unknown option '" + arg + "'"};
    } else if (operandsGiven < program.operands.size()) {
      const Operand& operand = program.operands[operandsGiven++];
      if (!operand.arg.store(arg))
        return UsageError{std::string(operand.name) + " needs " + operand.arg.need + ", not '" +
                          arg + "'"};
    } else if (haveInput) {
      return UsageError{"more than one input file ('" + *program.input + "', '" + arg + "')"};
    } else {
      *program.input = arg;
      haveInput = true;
    }
  }
  // Operands fill up before the input, so they are checked first. The count is also the index of
  // the first one missing: after one of two, index 1 names the second.
  if (operandsGiven < program.operands.size()) {
    const Operand& operand = program.operands[operandsGiven];
    return UsageError{"no " + std::string(operand.name) + ": it needs " + operand.arg.need};
  }
  if (!haveInput && !program.optionalInput) return UsageError{"no input file"};
  return given;
}

std::string HelpText(const Program& program) {
  CheckTable(program);
  const std::string name(program.name);
  // Lines up later lines with the text after the name: for "velk-sim", 7 + 8 + 1 = 16 spaces.
  const std::string indent(std::string("usage: ").size() + name.size() + 1, ' ');
  std::string out;
  for (std::size_t k = 0; k < program.usage.size(); ++k) {
    out += (k == 0 ? "usage: " : "       ") + name + " ";
    for (const char c : program.usage[k]) {
      out += c;
      if (c == '\n') out += indent;
    }
    out += '\n';
  }
  out += "\n" + program.about + "\n\n";
  for (const Operand& operand : program.operands)
    AppendOption(out, operand.name, "", Filled(operand.help, operand.arg));
  for (const Option& o : program.options) AppendOption(out, o.flag, o.value, Filled(o.help, o.arg));
  // Added by hand because CheckTable refuses a row with this flag.
  AppendOption(out, "--help", "", "this text");
  out += "\n" + program.closing + "\n";
  return out;
}

}  // namespace velk::cli
