#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <streambuf>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "narration.h"
#include "textbuffer.h"

namespace {

// Records what reaches it between two flushes as one piece.
class FlushRecorder : public std::streambuf {
 public:
  std::vector<std::string> pieces;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    pieces.push_back(pending);
    pending.clear();
    return 0;
  }

 private:
  std::string pending;
};

using Pieces = std::vector<std::string>;

// Every line reaches the stream as a piece of its own, flushed, in order; when it goes out is the
// narration's choice, and by the end of an operation everything ended in it has.
// Pieces of every length up to past the short ones that are copied in place, each from every
// offset of its source, come out whole and in order, also across the buffer's growth.
TEST(TextBuffer, PiecesOfEveryLengthAreCopiedWhole) {
  std::string source;
  for (int k = 0; k < 64; ++k) source.push_back(static_cast<char>('!' + k));
  TextBuffer buffer;
  std::string expected;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t offset = 0; offset + length <= source.size(); offset += 7) {
      buffer.append(source.data() + offset, length);
      expected.append(source, offset, length);
    }
  }
  ASSERT_EQ(buffer.size(), expected.size());
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected);
}

TEST(Narration, EachLineIsFlushedOnItsOwnByTheEndOfAnOperation) {
  struct Case {
    const char* name;
    void (*narrate)(Narration&);
    Pieces pieces;
  };
  const std::vector<Case> cases = {
      {"lines of every kind of item",
       [](Narration& out) {
         const Narration::Operation operation(out);
         out << "a" << lineBreak << 'b' << 12 << -3 << lineBreak << std::string("c") << lineBreak;
       },
       {"a\n", "b12-3\n", "c\n"}},
      {"the line begun waits for its break",
       [](Narration& out) {
         {
           const Narration::Operation operation(out);
           out << "x" << lineBreak << "y";
         }
         out << "z" << lineBreak;
         const Narration::Operation operation(out);
       },
       {"x\n", "yz\n"}},
      {"a flush writes the line begun without a break, and nothing when nothing waits",
       [](Narration& out) {
         out << "x" << lineBreak << "prompt:";
         out.flush();
         out.flush();
       },
       {"x\n", "prompt:"}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    FlushRecorder recorder;
    std::ostream stream(&recorder);
    Narration out(stream);
    testCase.narrate(out);
    EXPECT_EQ(recorder.pieces, testCase.pieces);
  }
}

TEST(Narration, QueuedLinesWaitNoLongerThanABurstOrALongText) {
  FlushRecorder recorder;
  std::ostream stream(&recorder);
  Narration out(stream);
  for (int line = 0; line < 300; ++line) out << line << lineBreak;
  EXPECT_EQ(recorder.pieces.size(), Narration::burst);
  // A long name is not copied behind the queued lines: they go out first, then what stands
  // before it on its line, then the name itself, straight from where it lies.
  const std::string longName(100000, 'n');
  out << "(" << longName;
  ASSERT_EQ(recorder.pieces.size(), 302u);
  EXPECT_EQ(recorder.pieces[299], "299\n");
  EXPECT_EQ(recorder.pieces[300], "(");
  EXPECT_EQ(recorder.pieces[301], longName);
  out << ")" << lineBreak;
  out.flush();
  EXPECT_EQ(recorder.pieces.back(), ")\n");
}

// Pieces put at once are the same as the pieces put one by one, and a line put at once the same
// as its pieces and a line break: after text already begun on the line, with pieces of every
// length up to past the short ones copied in place, and with pieces long enough together, or one
// alone, to be written straight.
TEST(Narration, ALinePutAtOnceIsItsPiecesAndALineBreak) {
  std::string source;
  for (int k = 0; k < 40; ++k) source.push_back(static_cast<char>('!' + k));
  const std::string half(40000, 'h');
  const std::string longName(70000, 'n');
  FlushRecorder atOnce;
  FlushRecorder byPieces;
  std::ostream atOnceStream(&atOnce);
  std::ostream byPiecesStream(&byPieces);
  {
    Narration out(atOnceStream);
    Narration reference(byPiecesStream);
    for (std::size_t length = 0; length <= source.size(); ++length) {
      const std::string_view piece(source.data(), length);
      out.putLine(piece, ',', piece);
      reference << piece << ',' << piece << lineBreak;
    }
    out.put("begun", ' ');
    out.putLine('(', half, ',', half, ')');
    out.putLine(longName, ')');
    reference << "begun " << '(' << half << ',' << half << ')' << lineBreak;
    reference << longName << ')' << lineBreak;
    EXPECT_EQ(out.lineCount(), reference.lineCount());
  }
  EXPECT_EQ(atOnce.pieces, byPieces.pieces);
}

TEST(Narration, AnOperationLeftByAnExceptionWritesItsLines) {
  FlushRecorder recorder;
  std::ostream stream(&recorder);
  Narration out(stream);
  try {
    const Narration::Operation operation(out);
    out << "before" << lineBreak;
    throw 1;
  } catch (int) {
    EXPECT_EQ(recorder.pieces, Pieces{"before\n"});
  }
}

// A file descriptor gets exactly one write() per line: a socket that keeps the bounds of each
// write shows them.
TEST(Narration, ADescriptorGetsOneWritePerLine) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  Pieces writes;
  std::thread reader([&writes, end = ends[1]] {
    std::vector<char> message(1 << 17);
    for (ssize_t size; (size = recv(end, message.data(), message.size(), 0)) > 0;) writes.emplace_back(message.data(), size);
  });
  {
    Narration out(ends[0]);
    out << "first" << lineBreak << "second" << lineBreak << "prompt:";
    out.flush();
    for (int line = 0; line < 300; ++line) out << line << lineBreak;
    out << "(" << std::string(70000, 'n') << ")" << lineBreak;
    EXPECT_FALSE(out.failed());
  }
  close(ends[0]);
  reader.join();
  close(ends[1]);
  Pieces expected = {"first\n", "second\n", "prompt:"};
  for (int line = 0; line < 300; ++line) expected.push_back(std::to_string(line) + "\n");
  expected.insert(expected.end(), {"(", std::string(70000, 'n'), ")\n"});
  EXPECT_EQ(writes, expected);
}

TEST(Narration, AFailedWriteToADescriptorIsKeptAndEndsTheNarration) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Narration out(full);
  out << "lost" << lineBreak;
  out.flush();
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_STREQ(out.errorText(), "No space left on device");
  close(full);
}

// A NarrationText holds whole lines up to its limit: the line that would pass it is refused, and
// with it every line after, even one that would fit; the narration has then failed.
TEST(Narration, ATextHoldsWholeLinesUpToItsLimit) {
  struct Row {
    const char* name;
    std::size_t limit;
    std::string text;  // what the lines "ab\n", "cde\n" and "f\n" leave in it
    bool over;
  };
  const std::vector<Row> rows = {
      {"no room", 0, "", true},
      {"room for the first line alone", 3, "ab\n", true},
      {"a byte short of the second line, room for the third", 6, "ab\n", true},
      {"room for the first two lines", 8, "ab\ncde\n", true},
      {"room for all, to the byte", 9, "ab\ncde\nf\n", false},
      {"no limit", NarrationText::noLimit, "ab\ncde\nf\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NarrationText text(row.limit);
    Narration out(text);
    out << "ab" << lineBreak << "cde" << lineBreak;
    out.putLine('f');
    out.flush();
    EXPECT_EQ(text.text(), row.text);
    EXPECT_EQ(text.overLimit(), row.over);
    EXPECT_EQ(out.failed(), row.over);
    EXPECT_FALSE(text.outOfMemory());
  }
}

// A narration to nothing counts its lines and drops them: nobody reads it, though nothing failed.
TEST(Narration, ANarrationToNothingCountsItsLinesAndDropsThem) {
  Narration out(NarrationSink::nothing());
  for (int line = 0; line < 300; ++line) out << line << lineBreak;
  out << "prompt:";
  out.flush();
  EXPECT_EQ(out.lineCount(), 300u);
  EXPECT_TRUE(out.unread());
  EXPECT_FALSE(out.failed());
}

}  // namespace
