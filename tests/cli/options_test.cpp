// Tests of the option tables: good argument lists and the fields they set, bad ones and
// the one line each gives, --help before and after a fault, the help text made from the
// table, and tables that are faults of the program.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velk::cli {
namespace {

// Values for the choice options. The operand tests offer only two of the three, which shows that a
// choice accepts what its list names and not whatever the enum holds.
enum class Colour : std::uint8_t { Red, Green, Blue };
const char* ColourName(Colour c) {
  switch (c) {
    case Colour::Red:
      return "red";
    case Colour::Green:
      return "green";
    case Colour::Blue:
      return "blue";
  }
  // Reached only by a value outside the three enumerators, since each case above returns.
  return "red";
}

// One bit per group, so an option can belong to both, as --count does, and a mask can ask for
// either.
enum : unsigned { kLoud = 1, kQuiet = 2 };

// The fields of the test program, one of each kind.
struct Fields {
  std::string in = {};
  bool fast = false;
  // Starts true because --no-colour stores false; from a false start the option would change
  // nothing that a test could see.
  bool colourful = true;
  unsigned long long count = 3;
  std::uint8_t small = 7;
  // Zero lies outside the option's range of 1 to 100000, so it can mean that no number was given.
  // The help row therefore says "default none" and does not print the field.
  int lanes = 0;
  double ratio = 0.25;
  std::string out = "-";
  std::string log = {};
  int width = 640, height = 341;
  // Not the first enumerator, so a default of green in the help text must come from this field and
  // not from a zero value.
  Colour colour = Colour::Green;

  // Compares the whole struct, so a good case also fails when an option disturbs a field other
  // than its own.
  bool operator==(const Fields&) const = default;
};

// Builds a table bound to f: a parse writes through the options into these fields, and {default}
// is filled from them. The Fields object must therefore outlive the Program and its use.
Program TestProgram(Fields& f, std::string_view name = "velk-test") {
  return {
      .name = name,
      .usage = {"IN [--fast] [--count N]\n[--out FILE]", "IN --colour red|green|blue"},
      .about = "Tests the table.",
      .closing = "Exit status: 0.",
      .input = &f.in,
      .options = {
          {"--fast", "", Flag(f.fast), "go fast (default: off)", kLoud},
          {"--no-colour", "", Flag(f.colourful, false), "grey (default: colour)", kQuiet},
          {"--count", "N", Whole(f.count, 0, 1'000'000'000'000ULL),
           "how many, {range}\n(default {default})", kLoud | kQuiet},
          {"--small", "S", Whole(f.small, 2, 200), "{range}, default {default}"},
          {"--lanes", "K", Whole(f.lanes, 1, 100000), "{range}, default none"},
          {"--ratio", "F", Real(f.ratio, 0, 1), "{range}, default {default}"},
          {"--out", "FILE", File(f.out, FileKind::Output), "default {default}"},
          {"--a-very-long-flag", "LOG", File(f.log, FileKind::NotStandardOutput), "default none"},
          {"--size", "WxH", Size(f.width, f.height, 1, 32767), "each {range}, default {default}"},
          {"--colour", "C",
           Choice(f.colour, {Colour::Red, Colour::Green, Colour::Blue}, ColourName),
           "{range}, default {default}"},
      }};
}

struct Outcome {
  Fields fields;
  // Kept as strings because Given holds pointers to options, and the table they belong to is gone
  // once ParseArgs returns.
  std::vector<std::string> given;  // the flags, in order
  std::string error;               // empty when none
  bool help = false;
};

Outcome ParseArgs(const std::vector<std::string>& args) {
  Outcome out;
  // Parsing stores straight into out.fields, so there is no copying step afterwards, and out has
  // to be declared before the table that refers to it.
  const Program program = TestProgram(out.fields);
  const auto parsed = Parse(program, args);
  // The result holds one of UsageError, Help or Given. get_if yields null for the other two, so a
  // fault leaves given empty and help false, and a good parse leaves error empty.
  if (const auto* e = std::get_if<UsageError>(&parsed)) out.error = e->message;
  out.help = std::holds_alternative<Help>(parsed);
  if (const auto* g = std::get_if<Given>(&parsed))
    for (const Option* o : g->options) out.given.emplace_back(o->flag);
  return out;
}

TEST(CliOptions, GoodArgumentsSetTheirFields) {
  const Fields defaults{.in = "a.velk"};
  // Makes the expected fields from a copy of the defaults with one change applied, so a case
  // states only what its arguments should alter.
  auto with = [&](auto change) {
    Fields f = defaults;
    change(f);
    return f;
  };
  // The numbers sit on the ends of their ranges, which are inclusive: --count takes both 0 and
  // 10^12. Leading zeros do not mean octal or a fault, so 007 gives 7, and a fraction may start
  // with its point, so .5 gives 0.5.
  const struct {
    std::vector<std::string> args;
    Fields fields;
    std::vector<std::string> given;
  } cases[] = {
      {{"a.velk"}, defaults, {}},
      {{"--fast", "a.velk"}, with([](Fields& f) { f.fast = true; }), {"--fast"}},
      {{"a.velk", "--no-colour"}, with([](Fields& f) { f.colourful = false; }), {"--no-colour"}},
      {{"a.velk", "--count", "0"}, with([](Fields& f) { f.count = 0; }), {"--count"}},
      {{"a.velk", "--count", "1000000000000"},
       with([](Fields& f) { f.count = 1'000'000'000'000ULL; }),
       {"--count"}},
      {{"a.velk", "--count", "007"}, with([](Fields& f) { f.count = 7; }), {"--count"}},
      {{"a.velk", "--small", "200"}, with([](Fields& f) { f.small = 200; }), {"--small"}},
      {{"a.velk", "--lanes", "100000"}, with([](Fields& f) { f.lanes = 100000; }), {"--lanes"}},
      {{"a.velk", "--ratio", ".5"}, with([](Fields& f) { f.ratio = 0.5; }), {"--ratio"}},
      {{"a.velk", "--ratio", "1.0"}, with([](Fields& f) { f.ratio = 1; }), {"--ratio"}},
      {{"a.velk", "--ratio", "0"}, with([](Fields& f) { f.ratio = 0; }), {"--ratio"}},
      {{"a.velk", "--out", "-"}, defaults, {"--out"}},
      {{"a.velk", "--out", "b.velk"}, with([](Fields& f) { f.out = "b.velk"; }), {"--out"}},
      // A value is the next argument, whatever it is.
      {{"a.velk", "--out", "--fast"}, with([](Fields& f) { f.out = "--fast"; }), {"--out"}},
      {{"a.velk", "--a-very-long-flag", "l.csv"},
       with([](Fields& f) { f.log = "l.csv"; }),
       {"--a-very-long-flag"}},
      {{"a.velk", "--size", "1x32767"},
       with([](Fields& f) {
         // 1x32767 puts the width on the lower limit and the height on the upper one, so mixing up
         // the two sides would show.
         f.width = 1;
         f.height = 32767;
       }),
       {"--size"}},
      {{"a.velk", "--colour", "blue"},
       with([](Fields& f) { f.colour = Colour::Blue; }),
       {"--colour"}},
      // "-" is an input, not an option; the last of repeated options wins.
      {{"-", "--count", "4", "--count", "5"},
       with([](Fields& f) {
         f.in = "-";
         // The value 4 is stored first and then overwritten by 5, yet both uses stay in the given
         // list.
         f.count = 5;
       }),
       {"--count", "--count"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome o = ParseArgs(c.args);
    EXPECT_EQ(o.error, "");
    EXPECT_FALSE(o.help);
    EXPECT_TRUE(o.fields == c.fields);
    // Order and repeats count here: the list follows the command line, with one entry for each
    // time an option was used.
    EXPECT_EQ(o.given, c.given);
  }
}

TEST(CliOptions, BadArgumentsGiveOneLineNamingTheOption) {
  const struct {
    std::vector<std::string> args;
    // The full message, compared exactly. When the value is absent it ends after the requirement;
    // when a value was there but bad, ", not" and the quoted value follow, so an empty argument
    // reads as not ''. The twenty-digit count is above the largest 64-bit number,
    // 18446744073709551615, and must be refused like a value just past the limit.
    const char* error;
  } cases[] = {
      {{}, "no input file"},
      {{"--fast"}, "no input file"},
      {{"a", "b"}, "more than one input file ('a', 'b')"},
      {{"a", "--slow"}, "unknown option '--slow'"},
      {{"a", "-x"}, "unknown option '-x'"},
      {{"a", "--count=4"}, "unknown option '--count=4'"},
      {{"a", "--count"}, "--count needs a whole number from 0 to 10^12"},
      {{"a", "--count", ""}, "--count needs a whole number from 0 to 10^12, not ''"},
      {{"a", "--count", "-1"}, "--count needs a whole number from 0 to 10^12, not '-1'"},
      {{"a", "--count", "+1"}, "--count needs a whole number from 0 to 10^12, not '+1'"},
      {{"a", "--count", " 1"}, "--count needs a whole number from 0 to 10^12, not ' 1'"},
      {{"a", "--count", "1.5"}, "--count needs a whole number from 0 to 10^12, not '1.5'"},
      {{"a", "--count", "1e3"}, "--count needs a whole number from 0 to 10^12, not '1e3'"},
      {{"a", "--count", "1000000000001"},
       "--count needs a whole number from 0 to 10^12, not '1000000000001'"},
      {{"a", "--count", "99999999999999999999"},
       "--count needs a whole number from 0 to 10^12, not '99999999999999999999'"},
      {{"a", "--small", "1"}, "--small needs a whole number from 2 to 200, not '1'"},
      {{"a", "--small", "201"}, "--small needs a whole number from 2 to 200, not '201'"},
      {{"a", "--lanes", "0"}, "--lanes needs a whole number from 1 to 100000, not '0'"},
      {{"a", "--ratio", "1.01"}, "--ratio needs a number from 0 to 1, not '1.01'"},
      {{"a", "--ratio", "-0.1"}, "--ratio needs a number from 0 to 1, not '-0.1'"},
      {{"a", "--ratio", "1e-1"}, "--ratio needs a number from 0 to 1, not '1e-1'"},
      {{"a", "--ratio", "nan"}, "--ratio needs a number from 0 to 1, not 'nan'"},
      {{"a", "--ratio", "0.3x"}, "--ratio needs a number from 0 to 1, not '0.3x'"},
      {{"a", "--ratio"}, "--ratio needs a number from 0 to 1"},
      {{"a", "--out"}, "--out needs a file name or -"},
      {{"a", "--out", ""}, "--out needs a file name or -, not ''"},
      {{"a", "--a-very-long-flag", "-"}, "--a-very-long-flag needs a file name, not '-'"},
      {{"a", "--a-very-long-flag", ""}, "--a-very-long-flag needs a file name, not ''"},
      {{"a", "--size", "0x341"},
       "--size needs WxH with whole numbers from 1 to 32767, not '0x341'"},
      {{"a", "--size", "640x0"},
       "--size needs WxH with whole numbers from 1 to 32767, not '640x0'"},
      {{"a", "--size", "640"}, "--size needs WxH with whole numbers from 1 to 32767, not '640'"},
      {{"a", "--size", "640x"}, "--size needs WxH with whole numbers from 1 to 32767, not '640x'"},
      {{"a", "--size", "640x341x2"},
       "--size needs WxH with whole numbers from 1 to 32767, not '640x341x2'"},
      {{"a", "--size", "32768x1"},
       "--size needs WxH with whole numbers from 1 to 32767, not '32768x1'"},
      {{"a", "--size"}, "--size needs WxH with whole numbers from 1 to 32767"},
      {{"a", "--colour", "Red"}, "--colour needs red, green or blue, not 'Red'"},
      {{"a", "--colour"}, "--colour needs red, green or blue"},
      // The first fault is told, and its value is taken even when it looks like an option.
      {{"a", "--count", "x", "--slow"}, "--count needs a whole number from 0 to 10^12, not 'x'"},
      {{"a", "--count", "--help"}, "--count needs a whole number from 0 to 10^12, not '--help'"},
      {{"a", "b", "--help"}, "more than one input file ('a', 'b')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome o = ParseArgs(c.args);
    EXPECT_EQ(o.error, c.error);
    // Matters for the two cases that contain --help: in one it is consumed as the value of
    // --count, in the other the second input file is already a fault before --help is reached.
    EXPECT_FALSE(o.help);
  }
}

TEST(CliOptions, AnOptionalInputMayBeLeftOut) {
  const struct {
    std::vector<std::string> args;
    const char* error;
    // What the input field holds afterwards, also on failure. With a and b the first name has been
    // stored by the time the second is refused, so a remains.
    const char* in;
  } cases[] = {
      {{}, "", ""},
      {{"--fast"}, "", ""},
      {{"a"}, "", "a"},
      {{"a", "b"}, "more than one input file ('a', 'b')", "a"},
      {{"--slow"}, "unknown option '--slow'", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Fields fields;
    Program program = TestProgram(fields);
    // The only difference from the usual table: an empty argument list, a fault elsewhere, now
    // parses, while a second input and an unknown option are still refused.
    program.optionalInput = true;
    const auto parsed = Parse(program, c.args);
    const auto* e = std::get_if<UsageError>(&parsed);
    // A parse without a fault counts as an empty message, so one comparison covers good and bad
    // cases.
    EXPECT_EQ(e ? e->message : "", c.error);
    EXPECT_EQ(fields.in, c.in);
  }
}

TEST(CliOptions, HelpBeforeAnyFault) {
  // Arguments are taken from left to right and help ends the matter, so the unknown --slow, the
  // bad count x and the second input after it go unreported. The short form -h works too, although
  // the help text lists only --help.
  const std::vector<std::string> cases[] = {{"--help"},
                                            {"-h"},
                                            {"--help", "--slow"},
                                            {"a", "--fast", "-h", "--count", "x"},
                                            {"--help", "a", "b"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Outcome o = ParseArgs(args);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.error, "");
  }
}

TEST(CliOptions, GivenFindsGroupsInOrder) {
  Fields f;
  const Program program = TestProgram(f);
  // The options come in another order than in the table, where --fast precedes --no-colour, so the
  // answers below show that the command line's order decides.
  const auto parsed =
      Parse(program, {"a", "--no-colour", "--fast", "--count", "2", "--fast", "--out", "o"});
  // std::get throws if the parse gave a fault or help, which fails the test here. The reference
  // points into parsed, which must stay alive while it is used.
  const Given& given = std::get<Given>(parsed);
  EXPECT_TRUE(given.has("--count"));
  EXPECT_FALSE(given.has("--ratio"));
  EXPECT_EQ(given.first(kLoud), "--fast");
  EXPECT_EQ(given.first(kQuiet), "--no-colour");
  // A mask of two bits matches an option in either group, so the earliest of both wins:
  // --no-colour, ahead of --fast.
  EXPECT_EQ(given.first(kLoud | kQuiet), "--no-colour");
  // --count carries both bits and comes after --no-colour, so it is the last quiet option as well
  // as a loud one.
  EXPECT_EQ(given.last(kQuiet), "--count");
  // The second --fast, which follows --count. The --out after it has no group and is passed over.
  EXPECT_EQ(given.last(kLoud), "--fast");
  // No option carries bit 4, and a search without a match gives an empty name.
  EXPECT_EQ(given.first(4), "");
  EXPECT_EQ(given.last(4), "");
}

TEST(CliOptions, HelpTextComesFromTheTable) {
  Fields f;
  f.count = 12;  // {default} shows the field's value as the table is shown
  // A usage line's continuation is indented to the text after the program name: "usage: " is 7
  // characters, the name 16 and a space 1, so 24. Option texts start at column 21 counted from
  // zero, as do their continuation lines. "--a-very-long-flag LOG" with its indent takes 24 and
  // overruns that column, so its text follows after two spaces. Ranges are written 0..10^12 here,
  // but "from 0 to 10^12" in error messages.
  EXPECT_EQ(HelpText(TestProgram(f, "velk-longer-name")),
            "usage: velk-longer-name IN [--fast] [--count N]\n"
            "                        [--out FILE]\n"
            "       velk-longer-name IN --colour red|green|blue\n"
            "\n"
            "Tests the table.\n"
            "\n"
            "  --fast             go fast (default: off)\n"
            "  --no-colour        grey (default: colour)\n"
            "  --count N          how many, 0..10^12\n"
            "                     (default 12)\n"
            "  --small S          2..200, default 7\n"
            "  --lanes K          1..100000, default none\n"
            "  --ratio F          0..1, default 0.25\n"
            "  --out FILE         default -\n"
            "  --a-very-long-flag LOG  default none\n"
            "  --size WxH         each 1..32767, default 640x341\n"
            "  --colour C         red|green|blue, default green\n"
            "  --help             this text\n"
            "\n"
            "Exit status: 0.\n");
}

// Operands come before the input, in the order of the table, each checked as a value.
TEST(CliOptions, OperandsFillInOrderBeforeTheInput) {
  // Both colours start as Red, so an operand that was not reached or was refused is expected to
  // read Red.
  struct Two {
    Colour first = Colour::Red, second = Colour::Red;
    unsigned long long count = 0;
    std::string in;
  };
  // The two operands accept different pairs of colours, so a value checked against the wrong
  // operand shows: green suits only SECOND and red only FIRST.
  auto program = [](Two& t) {
    return Program{
        .name = "p",
        .usage = {"FIRST SECOND IN"},
        .about = "Two operands.",
        .closing = "Exit status: 0.",
        .input = &t.in,
        .options = {{"--count", "N", Whole(t.count, 0, 9), "{range}"}},
        .operands = {
            {"FIRST", Choice(t.first, {Colour::Red, Colour::Blue}, ColourName), "one of {range}"},
            {"SECOND", Choice(t.second, {Colour::Green, Colour::Blue}, ColourName),
             "one of {range}"}}};
  };
  // Options may stand before or between the operands without taking their places. Missing operands
  // are reported in table order, ahead of a missing input. Operands filled before a fault keep
  // their values, as with blue alone, where first is Blue although SECOND is missing.
  const struct {
    std::vector<std::string> args;
    const char* error;
    Colour first, second;
    const char* in;
  } cases[] = {
      {{"blue", "green", "a"}, "", Colour::Blue, Colour::Green, "a"},
      {{"--count", "3", "red", "blue", "-"}, "", Colour::Red, Colour::Blue, "-"},
      {{"red", "--count", "3", "blue", "a"}, "", Colour::Red, Colour::Blue, "a"},
      {{}, "no FIRST: it needs red or blue", Colour::Red, Colour::Red, ""},
      {{"blue"}, "no SECOND: it needs green or blue", Colour::Blue, Colour::Red, ""},
      {{"blue", "green"}, "no input file", Colour::Blue, Colour::Green, ""},
      {{"green", "green", "a"},
       "FIRST needs red or blue, not 'green'",
       Colour::Red,
       Colour::Red,
       ""},
      {{"red", "red", "a"}, "SECOND needs green or blue, not 'red'", Colour::Red, Colour::Red, ""},
      {{"red", "blue", "a", "b"},
       "more than one input file ('a', 'b')",
       Colour::Red,
       Colour::Blue,
       "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Made anew for each case, so that a value stored by one case cannot satisfy the next, and
    // declared before the Program that refers to it.
    Two t;
    const Program p = program(t);
    const auto parsed = Parse(p, c.args);
    const auto* e = std::get_if<UsageError>(&parsed);
    EXPECT_EQ(e ? e->message : "", c.error);
    EXPECT_EQ(t.first, c.first);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.in, c.in);
  }
  Two t;
  // Operands are listed ahead of the options and share their text column. Their {range} names only
  // the colours offered, joined by bars, where an error message says "red or blue".
  EXPECT_EQ(HelpText(program(t)),
            "usage: p FIRST SECOND IN\n"
            "\n"
            "Two operands.\n"
            "\n"
            "  FIRST              one of red|blue\n"
            "  SECOND             one of green|blue\n"
            "  --count N          0..9\n"
            "  --help             this text\n"
            "\n"
            "Exit status: 0.\n");
  // An operand must take a value and be no flag.
  Program flagged = program(t);
  // Breaks one rule in a table that is otherwise good.
  flagged.operands[0].name = "--first";
  // With a sound table, red alone would come back as a UsageError about SECOND. The exception
  // shows that a fault of the table is kept apart from a fault of the user.
  EXPECT_THROW(Parse(flagged, {"red"}), std::logic_error);
  bool flag = false;
  Program valueless = program(t);
  // A flag takes no value from the command line, so an operand made of one would have nothing to
  // fill.
  valueless.operands[0].arg = Flag(flag);
  EXPECT_THROW(HelpText(valueless), std::logic_error);
}

TEST(CliOptions, FaultyTablesAreRefused) {
  bool flag = false;
  unsigned long long n = 0;
  std::string in;
  // Wraps a single row in a Program that has a name, usage and input, so that the row is the one
  // thing wrong with it.
  auto program = [&](Option row) {
    return Program{.name = "p", .usage = {"IN"}, .input = &in, .options = {std::move(row)}};
  };
  // One broken rule per entry: a single dash, the reserved --help, a value and its name not going
  // together in either direction, {range} where there is no range, the same option twice, and no
  // place to store the input.
  const Program cases[] = {
      program({"-f", "", Flag(flag), "one dash"}),
      program({"--help", "", Flag(flag), "the parser's own"}),
      program({"--n", "", Whole(n, 0, 9), "a value without a name"}),
      program({"--f", "X", Flag(flag), "a name without a value"}),
      program({"--f", "", Flag(flag), "{range} of a flag"}),
      Program{.name = "p",
              .usage = {"IN"},
              .input = &in,
              .options = {{"--f", "", Flag(flag), "once"}, {"--f", "", Flag(flag), "twice"}}},
      Program{.name = "p", .usage = {"IN"}, .options = {{"--f", "", Flag(flag), "no input"}}},
  };
  for (const Program& p : cases) {
    // The help text of the last row names the fault, so it serves as the label of a failing case.
    SCOPED_TRACE(p.options.empty() ? "" : std::string(p.options.back().help));
    // The argument is a plain input name that a sound table would accept, so only the table can
    // cause the exception.
    EXPECT_THROW(Parse(p, {"a"}), std::logic_error);
    // Needs no arguments, so a faulty table is also found by merely showing its help.
    EXPECT_THROW(HelpText(p), std::logic_error);
  }
  std::uint8_t small = 0;
  // A std::uint8_t ends at 255, so the upper limit of 256 could not be stored. The throw comes
  // while the argument is being described, before there is a Program.
  EXPECT_THROW(Whole(small, 0, 256), std::logic_error);
  // Both limits fit the type here; the range is refused because it is empty, with 5 above 4.
  EXPECT_THROW(Whole(n, 5, 4), std::logic_error);
  int side = 0;
  // The limits are the wrong way round for a size too. One variable can stand for both sides
  // because the call throws before a value is read.
  EXPECT_THROW(Size(side, side, 2, 1), std::logic_error);
}

}  // namespace
}  // namespace velk::cli
