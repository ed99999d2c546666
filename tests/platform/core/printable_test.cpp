// What reaches a terminal from a file or the command line stays one harmless line.
#include "platform/core/printable.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

TEST(PrintableTest, ControlsAndBrokenUtf8AreEscapedLettersStay) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"SavedQuest", "SavedQuest"},
      {"a\nb\r\x1b[2J\x7f", "a\\x0ab\\x0d\\x1b[2J\\x7f"},
      {"\x9b"
       "31m",
       "\\x9b31m"},  // C1 CSI as a raw byte
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // the same control written as UTF-8
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
      {"\xc3", "\\xc3"},                             // cut sequence at the end
      {"\xc3(", "\\xc3("},                           // lead byte without its continuation
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace zd
