// The bounded JSON reader: the same trees and the same acceptance as the library's own parser.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/JsonText.h"

namespace vz {
namespace {

using Json = nlohmann::json;

// Equal values of equal kinds: the library's == takes 1 and 1u (and 1.0) as the same.
bool SameTree(const Json& a, const Json& b) {
  // The library stores 1 as signed or unsigned and 1.0 as a float, so the kinds are compared
  // before == gets a chance to convert between them.
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    // With equal sizes, finding each key of a in b is enough: b has no room left for a key that a
    // lacks.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !SameTree(it.value(), b.at(it.key()))) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameTree(a[i], b[i])) return false;
    return true;
  }
  // == takes -0.0 and 0.0 as equal, so the sign bit is compared as well; a reader that lost the
  // minus of "-0.0" would fail here.
  if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  return a == b;
}

// What the library makes of the text: the tree, or discarded when it refuses it.
Json Library(const std::string& text, bool comments) { return Json::parse(text, nullptr, false, comments); }

// Reads the text with both parsers and compares first whether they accept it, then the trees. A
// failed ASSERT returns from this helper only, so a caller that loops goes on unless it checks for
// failure itself.
void ExpectLikeLibrary(const std::string& text, bool comments = false) {
  Json ours;
  std::string error;
  bool ok = ReadJsonText(text, ours, error, JsonReadOptions{.allowComments = comments});
  Json theirs = Library(text, comments);
  ASSERT_EQ(ok, !theirs.is_discarded()) << text << "\n" << error;
  if (ok) {
    EXPECT_TRUE(SameTree(ours, theirs)) << text << "\nours:   " << ours.dump() << "\ntheirs: " << theirs.dump();
    EXPECT_TRUE(error.empty());
  } else {
    // A refused text must leave the result null, with nothing half read in it, and an error that
    // begins with its place.
    EXPECT_TRUE(ours.is_null());
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

TEST(JsonText, ReadsValuesOfEveryKindLikeTheLibrary) {
  // The long integers sit on the edges of the 64-bit kinds: 18446744073709551615 is the largest
  // unsigned value and -9223372036854775808 the smallest signed one. One step beyond either, the
  // library turns to a float.
  const char* cases[] = {
      "0", "-0", "17", "-17", "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "1.5", "-0.0", "1e3", "1E+3", "2.5e-3", "1e308", "4.9e-324", "1e-400", "1e400", "-1e400", "123456789012345678901234567890",
      "true", "false", "null", "\"\"", "\"plain\"", "\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t\"",
      "\"\\u0041\\u00e9\\u20AC\\ud83d\\ude00\"", "\"\\u0000\"", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", "[]", "{}",
      " [ 1 , [ ] , { } ] ", "{\"a\":1,\"a\":2}", "{\"k\":{\"n\":[1,2.5,\"x\",null,true]},\"\":0}", "\t\r\n 5 \n",
      // Refused by both.
      "", " ", "01", "+1", "1.", ".5", "1e", "1e+", "-", "--1", "0x10", "NaN", "Infinity", "tru", "nul", "truex", "[1,]", "[,1]",
      "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":}", "[1 2]", "[", "]", "{", "\"open", "\"a\" \"b\"", "1 2", "\"\\x\"",
      "\"\\u12\"", "\"\\u12G4\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"tab\there\"", "\"\x01\"", "\"\xc0\xaf\"",
      "\"\xc3\"", "\"\xe0\x80\x80\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\x80\"", "\"\xff\"",
      "\xef\xbb\xbf[1]", "[1] // c", "/* c */ 1", "[1]\x00"};
  for (const char* text : cases) ExpectLikeLibrary(text);
  // The explicit length 4 keeps the NUL after the bracket; building the string from a plain const
  // char* would stop before it.
  ExpectLikeLibrary(std::string("[1]\0", 4));
  ExpectLikeLibrary("// note\n{\"a\": /* inline */ [1, 2]} // end", true);
  for (const char* text :
       {"{\"a\": 1 /* open", "1 /", "1 /x", "[1,/**/2]", "[1//\n]", "[1/* * / **/]", "1//", "1/*/", "true//x\r"})
    ExpectLikeLibrary(text, true);
  // Length 8 takes in the seven characters written, among them the NUL inside the line comment,
  // and the literal's own closing NUL. The block comment below does the same with 9.
  ExpectLikeLibrary(std::string("[1//x\0]", 8), true);
  ExpectLikeLibrary(std::string("[1/*\0*/]", 9), true);
}

TEST(JsonText, RefusesTooDeepNestingWithItsPlace) {
  Json out;
  std::string error;
  // Exactly kMaxJsonDepth open arrays must still be read; the limit itself is allowed.
  std::string ok = std::string(size_t(kMaxJsonDepth), '[') + std::string(size_t(kMaxJsonDepth), ']');
  EXPECT_TRUE(ReadJsonText(ok, out, error)) << error;
  std::string deep = "\n" + std::string(size_t(kMaxJsonDepth) + 1, '[') + std::string(size_t(kMaxJsonDepth) + 1, ']');
  EXPECT_FALSE(ReadJsonText(deep, out, error));
  EXPECT_EQ(error, "line 2, column " + std::to_string(kMaxJsonDepth + 1) + ": nested deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels");
  // Objects and arrays count alike: the brace at column 1 is level 1, the bracket at column 6
  // level 2, and the brace at column 7 would be level 3.
  EXPECT_FALSE(ReadJsonText("{\"a\":[{\"b\":1}]}", out, error, JsonReadOptions{.maxDepth = 2}));
  EXPECT_EQ(error, "line 1, column 7: nested deeper than 2 levels");
}

TEST(JsonText, FaultsAreReportedWithLineAndColumn) {
  Json out;
  std::string error;
  EXPECT_FALSE(ReadJsonText("{\n  \"a\": 1,\n  \"b\": tru\n}", out, error));
  // The word "tru" fills columns 8 to 10, and the fault is placed on the line break at column 11
  // that cuts it short. Only the start of the message is compared.
  EXPECT_EQ(error.rfind("line 3, column 11: syntax error while parsing value - invalid literal", 0), 0u) << error;
  EXPECT_FALSE(ReadJsonText("[1, 1e999]", out, error));
  EXPECT_EQ(error.rfind("line 1, column ", 0), 0u) << error;
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

// Mutations of a document with every kind of token: whatever either parser makes of the result, the
// other makes the same.
TEST(JsonText, MutatedDocumentsReadLikeTheLibrary) {
  const std::string seed =
      "{\"name\": \"Str\\u00e9et \\\"A\\\"\", \"pos\": [1.25, -3, 0, 1e2, 18446744073709551615],\n"
      " \"on\": true, \"off\": false, \"none\": null, // a note\n \"kids\": [{\"x\": -0.5E-1}, /* none */ {}, []],"
      " \"t\": \"caf\xc3\xa9\"}";
  const char pieces[] = "{}[],:\"\\/*-+.0123456789eEtrufalsn \n\r\t\x01\x80\xc3\xa9u";
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // comes back on the next run.
  std::mt19937 rng(20240607u);
  for (int round = 0; round < 4000; ++round) {
    std::string text = seed;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may be one past the end. An insert there appends, while erasing and
      // overwriting check the bound and leave the text alone.
      size_t at = rng() % (text.size() + 1);
      // The - 1 leaves out the array's closing NUL, so it is not drawn as a piece.
      char c = pieces[rng() % (sizeof(pieces) - 1)];
      switch (rng() % 3) {
        case 0:
          text.insert(at, 1, c);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          if (at < text.size()) text[at] = c;
          break;
      }
    }
    ExpectLikeLibrary(text, true);
    if (text.find('/') == std::string::npos) ExpectLikeLibrary(text, false);
    // Stops at the first document the parsers disagree on, since the ASSERT in the helper does not
    // end this loop.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vz
