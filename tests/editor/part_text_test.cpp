// The records a paste reads from a scene text, and the status line of a frozen run.
#include "editor/part_text.h"

#include <gtest/gtest.h>

#include "editor/frozen.h"

namespace velk {
namespace {

// The expected strings show the filter's rules: kept records come out in source order with their
// fields unchanged, while line breaks, blanks around records and settings are dropped. A link
// survives only when both its ends match the D index of vertex records read before it, so the same
// link text can be dropped early and kept later.
TEST(PasteRecords, KeepsVertexAndBlockRecordsAndTheLinksAmongThem) {
  struct Case {
    const char* name;
    const char* text;
    // Every kept record ends in a semicolon here, even where the input's last one lacks it.
    const char* records;
  };
  // Indices round to the nearest whole number: D6.6 is vertex 7 and B7.9 means 8, so that link
  // stays. With D1 and then D4 in one record the vertex is 4, which drops LA1|B2 but keeps
  // LA3|A4|B2.
  const Case cases[] = {
      {"the writer's own text",
       "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX1|Y2|D1|H0|U0|C0|R0|P1|;VX3|Y4|D2|H0|U0|C0|R0|P1|;"
       "LA1|B2|L5|T0.9|S40|P0|N0|E0|M180|P1|;",
       "VX1|Y2|D1|H0|U0|C0|R0|P1|;VX3|Y4|D2|H0|U0|C0|R0|P1|;LA1|B2|L5|T0.9|S40|P0|N0|E0|M180|P1|;"},
      {"records on lines of their own, indented, CRLF",
       "VX1|Y2|D7|;\r\n   VX3|Y4|D9|;\r\n\tLA7|B9|L5|;\r\n", "VX1|Y2|D7|;VX3|Y4|D9|;LA7|B9|L5|;"},
      {"a record broken across lines", "VX10|\n  Y20|D3|\n;", "VX10|Y20|D3|;"},
      {"blanks between records", "VX1|D1|;   \t VX2|D2|;  LA1|B2|;  ", "VX1|D1|;VX2|D2|;LA1|B2|;"},
      {"the last record without its semicolon", "VX1|D1|;VX2|D2|;LA2|B1|",
       "VX1|D1|;VX2|D2|;LA2|B1|;"},
      {"kind letters in either case", "vX1|D1|;vX2|D2|;la1|b2|;lA1|B2|;",
       "vX1|D1|;vX2|D2|;lA1|B2|;"},  // keys are capitals: b2 is no B field, so B counts as 0
      {"a link to an index no vertex record has", "VX1|D1|;LA1|B5|;LA5|B1|;", "VX1|D1|;"},
      {"a link before its vertex record", "VX1|D1|;LA1|B2|;VX2|D2|;LA1|B2|;",
       "VX1|D1|;VX2|D2|;LA1|B2|;"},
      {"indices read as whole numbers", "VX1|D6.6|;VX2|D8|;LA7|B7.9|;LA7|B8|;",
       "VX1|D6.6|;VX2|D8|;LA7|B7.9|;LA7|B8|;"},
      {"the last D and A count", "VX1|D1|D4|;VX2|D2|;LA1|B2|;LA3|A4|B2|;",
       "VX1|D1|D4|;VX2|D2|;LA3|A4|B2|;"},
      {"an absent end is index 0", "VX1|D0|;VX2|D2|;LB2|;LA2|Bx|;",
       "VX1|D0|;VX2|D2|;LB2|;LA2|Bx|;"},
      {"a vertex without D joins no link", "VX1|;VX2|D2|;LA0|B2|;LB2|;", "VX1|;VX2|D2|;"},
      {"settings, mode and unknown records", "G9;A1;M1;C-3;Q5;VX1|;;  ;", "VX1|;"},
      {"block records with the part, in either case", "VX1|D1|;KX1|Y2|W3|H4|;S0;kX5|;",
       "VX1|D1|;KX1|Y2|W3|H4|;kX5|;"},
      {"no scene text at all", "hello world, this is no bot", ""},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PasteRecords(c.text), c.records);
  }
}

// The result depends only on the shown text and the flag, so applying it repeatedly must neither
// stack marks nor lose the line's own leading space.
TEST(FrozenStatus, MarksTheLineWhileFrozenAndKeepsTheRest) {
  const std::string line = " Simulate Mode:    Click and drag to move vertexes.";
  const std::string marked = std::string(kFrozenMark) + line;
  struct Case {
    std::string shown;
    bool frozen;
    std::string status;
  };
  const Case cases[] = {
      {line, true, marked},
      {marked, true, marked},
      {marked, false, line},
      {line, false, line},
      {"", true, std::string(kFrozenMark)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + (c.frozen ? " frozen" : ""));
    EXPECT_EQ(StatusWithFrozen(c.shown, c.frozen), c.status);
  }
  // The cases above build their expectations from the mark itself and would pass with other
  // wording, so the visible word is checked separately.
  EXPECT_NE(std::string(kFrozenMark).find("Frozen"), std::string::npos);
}

}  // namespace
}  // namespace velk
