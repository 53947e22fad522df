/*
 * Checks how a line is split into tokens, by tokenize() on a whole line and by a LineTokenizer
 * that is handed the line in pieces. tokensOf() and tokensInPieces() bring both results into plain
 * vectors, so that one table of expected tokens serves the two ways. In pieces, the tokens gather
 * in a TokenStore, which is read after finish(). Further tests hold the limit on the number of
 * tokens, the slots that a call must leave as they were, and the places where a word was cut into
 * several tokens.
 */
#include "tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphreader.h"

namespace {

struct TokenizeCase {
  const char* name;
  // tokenize() gets this through c_str(), without a length, so a case must not hold a zero byte.
  std::string line;
  std::vector<std::string> tokens;
};

std::vector<std::string> tokensOf(const std::string& line, unsigned capacity = maximumTokensPerLine) {
  std::vector<std::string> slots(capacity);
  const unsigned count = tokenize(line.c_str(), slots.data(), capacity);
  // Drops the slots that were not filled, which would otherwise compare as empty tokens: "a:"
  // fills two.
  slots.resize(count);
  return slots;
}

// The tokens of `line` handed to a LineTokenizer in pieces of the given lengths.
std::vector<std::string> tokensInPieces(const std::string& line, const std::vector<std::size_t>& lengths) {
  // Declared before the tokenizer that works on it, so that it is destroyed after it.
  TokenStore store(maximumTokensPerLine);
  LineTokenizer tokenizer(store);
  std::size_t at = 0;
  for (const std::size_t length : lengths) {
    // The lengths must not add up to more than the line holds, since nothing here checks them. A
    // length may be zero.
    tokenizer.take(line.data() + at, length);
    at += length;
  }
  // Only this call tells the tokenizer that the line is over: the closing quotation mark missing
  // from ab"cd can be supplied no earlier.
  const unsigned count = tokenizer.finish();
  return std::vector<std::string>(store.tokens(), store.tokens() + count);
}

TEST(Tokenize, SplitsLinesAsDocumented) {
  // A byte from 0x80 before a b is written as two literals, "\x80" "b", because a hexadecimal
  // escape would take the b in as one more digit.
  const std::vector<TokenizeCase> cases = {
      {"blanks and colon", "A1 : B2 C3", {"A1", ":", "B2", "C3"}},
      {"colon and comma without blanks", "A1:B2,C3", {"A1", ":", "B2", ",", "C3"}},
      {"white space around", "  a\tb  ", {"a", "b"}},
      {"minus splits", "a-b", {"a", "-", "b"}},
      {"parentheses and comma", "(a,b)", {"(", "a", ",", "b", ")"}},
      {"underscore attaches forward", "v_1", {"v", "_1"}},
      {"number sign attaches forward", "a#b", {"a", "#b"}},
      {"dollar signs", "$a$", {"$a", "$"}},
      {"full stops are word characters", "1.5 .5 a.b.", {"1.5", ".5", "a.b."}},
      {"doubled equals sign", "x==y", {"x", "==", "y"}},
      {"exclamation mark stands alone", "x!=y", {"x", "!", "=", "y"}},
      {"greater or equal", "a>=b", {"a", ">=", "b"}},
      {"doubled slash", "a//b", {"a", "//", "b"}},
      {"tripled equals sign stays one token", "a===b", {"a", "===", "b"}},
      {"doubled ampersand and bar", "a&&b||c", {"a", "&&", "b", "||", "c"}},
      {"single ampersand, bar, less-than", "a&b|c<d", {"a", "&", "b", "|", "c", "<", "d"}},
      {"other characters before an operator", "#(x", {"#(", "x"}},
      {"quoted part keeps its blanks", "\"a b\"c", {"\"a b\"", "c"}},
      {"missing closing quotation mark supplied", "ab\"cd", {"ab", "\"cd\""}},
      {"quotation mark at the end", "a\"", {"a", "\"\""}},
      {"quoted part after other characters is not protected", "#\"x y\"", {"#\"x", "y\""}},
      {"tab inside quotes becomes a blank", "\"a\tb\"", {"\"a b\""}},
      {"two quoted parts back to back", "\"a\"\"b\"", {"\"a\"", "\"b\""}},
      {"a closing quotation mark that begins a token opens a quoted one", "#\"x \"y z\"", {"#\"x", "\"y z \"", "\""}},
      {"bytes from 0x80 join the next token", "caf\xc3\xa9", {"caf", "\xc3\xa9"}},
      {"square brackets are other characters", "a[1]", {"a", "[1", "]"}},
      {"carriage return and form feed separate", "a\rb\fc\vd", {"a", "b", "c", "d"}},
      {"operator at the end of the line", "a:", {"a", ":"}},
      {"operator before a blank", "a , b", {"a", ",", "b"}},
      {"empty line", "", {}},
      {"white space only", " \t\r ", {}},
      {"plain words around other characters", "a : b#c d - e", {"a", ":", "b", "#c", "d", "-", "e"}},
      {"a mark that ends the line after a blank", "v1 w2 :", {"v1", "w2", ":"}},
      {"a word with a mark behind it among plain words", "a b: c", {"a", "b", ":", "c"}},
      // Long words, each ended by a byte just outside the letters, digits and full stop.
      {"long word ended by @", "AZaz09.abcdefghijklmnopqrstuvwxyz@b", {"AZaz09.abcdefghijklmnopqrstuvwxyz", "@b"}},
      {"long word ended by [", "AZaz09.abcdefghijklmnop[b", {"AZaz09.abcdefghijklmnop", "[b"}},
      {"long word ended by `", "AZaz09.abcdefghijklmnop`b", {"AZaz09.abcdefghijklmnop", "`b"}},
      {"long word ended by {", "AZaz09.abcdefghijklmnop{b", {"AZaz09.abcdefghijklmnop", "{", "b"}},
      {"long word ended by /", "AZaz09.abcdefghijklmnop/b", {"AZaz09.abcdefghijklmnop", "/", "b"}},
      {"long word ended by a byte from 0x80", "AZaz09.abcdefghijklmnop\x80" "b", {"AZaz09.abcdefghijklmnop", "\x80" "b"}},
      {"long words between blanks", "abcdefghijklmnopq rstuvwxyz0123456789 :", {"abcdefghijklmnopq", "rstuvwxyz0123456789", ":"}},
  };
  for (const TokenizeCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(tokensOf(testCase.line), testCase.tokens);
    // A line handed over in two pieces, cut anywhere, or a byte at a time, gives the same tokens.
    for (std::size_t cut = 0; cut <= testCase.line.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      // The cuts at 0 and at the line's size hand over an empty piece, and the empty line is
      // handed over as two of them.
      EXPECT_EQ(tokensInPieces(testCase.line, {cut, testCase.line.size() - cut}), testCase.tokens);
    }
    // Round brackets make this one length of 1 for each byte; braces would make the two lengths
    // {size, 1}. For the empty line there are no pieces, so finish() runs without any take().
    EXPECT_EQ(tokensInPieces(testCase.line, std::vector<std::size_t>(testCase.line.size(), 1)), testCase.tokens);
  }
}

TEST(Tokenize, StopsAtTheCapacityAndLeavesLaterSlotsAlone) {
  std::vector<std::string> slots = {"old0", "old1", "old2", "old3"};
  // The result is the number of tokens stored, 3, not the five words of the line.
  EXPECT_EQ(tokenize("a b c d e", slots.data(), 3), 3u);
  EXPECT_EQ(slots, (std::vector<std::string>{"a", "b", "c", "old3"}));

  // The b and c of the call before stay behind the new token, so a caller that reuses its slots
  // must go by the count.
  EXPECT_EQ(tokenize("x", slots.data(), 4), 1u);
  EXPECT_EQ(slots, (std::vector<std::string>{"x", "b", "c", "old3"}));

  EXPECT_EQ(tokenize("  ", slots.data(), 4), 0u);
  EXPECT_EQ(slots[0], "x");
  // With no capacity even the first slot must stay untouched, though the line has tokens.
  EXPECT_EQ(tokenize("a b", slots.data(), 0), 0u);
  EXPECT_EQ(slots[0], "x");
}

TEST(Tokenize, TakesTheFirstTokensOfAVeryLongLine) {
  std::string line;
  for (int i = 0; i < 2000; ++i) line += "n" + std::to_string(i) + " ";
  const std::vector<std::string> tokens = tokensOf(line);
  // The limit stands here as a number, so changing maximumTokensPerLine to another value fails
  // this test. ASSERT ends the test before front() and back() could be called on an empty vector.
  ASSERT_EQ(tokens.size(), 500u);
  EXPECT_EQ(tokens.front(), "n0");
  EXPECT_EQ(tokens.back(), "n499");
}

}  // namespace

// The cuts inside a word, wherever the pieces of the line part: every way of handing the line
// over marks the same tokens.
TEST(Tokenize, MarksTheTokensThatAWordWasCutAfter) {
  const struct {
    const char* name;
    std::string line;
    // Indexes of tokens, from 0, that the same word goes on after. "a : v_1_2 b_" gives a, :, v,
    // _1, _2, b, _, so the cuts come after 2, 3 and 5.
    std::vector<unsigned> cuts;
  } cases[] = {
      {"a letter before a byte of UTF-8", "M\xC3\xBCnchen : Wien", {0}},
      {"underscores, twice in a word", "a : v_1_2 b_", {2, 3, 5}},
      {"a digit and a full stop before an underscore", "1_ x._", {0, 2}},
      {"a byte of UTF-8 that begins a name", "\xC3\xA9lan : a_", {2}},
      {"marks that stand alone, and blanks", "a:b a-b a _b a,_b", {}},
      {"in quotation marks", "\"v_1\" \"M\xC3\xBCnchen\"", {}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    for (std::size_t cut = 0; cut <= testCase.line.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      // A new store for each cut, so that no marks carry over from the run before.
      TokenStore store(maximumTokensPerLine);
      LineTokenizer tokenizer(store);
      tokenizer.take(testCase.line.data(), cut);
      // Some cuts part the two bytes of one UTF-8 character, such as the cut at 2 in the first
      // case, and must add no mark of their own.
      tokenizer.take(testCase.line.data() + cut, testCase.line.size() - cut);
      tokenizer.finish();
      EXPECT_EQ(store.cutsInWords(), testCase.cuts);
    }
  }
}
