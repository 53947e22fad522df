#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "narration.h"
#include "outputbuffer.h"

namespace {

// Records what reaches it between two flushes as one piece, empty pieces included.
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

// Every line reaches the stream as a piece of its own, flushed, in order, however it was ended.
TEST(Narration, EachLineIsFlushedOnItsOwn) {
  struct Case {
    const char* name;
    void (*narrate)(Narration&);
    Pieces pieces;
  };
  const std::vector<Case> cases = {
      {"line breaks", [](Narration& out) { out << "a" << lineBreak << 'b' << 12 << lineBreak; }, {"a\n", "b12\n"}},
      {"queued lines, then the rest of a line",
       [](Narration& out) {
         out << "x" << queuedLineBreak << "y" << queuedLineBreak << "z";
         out.flushLines();
         out << "!" << lineBreak;
       },
       {"x\n", "y\n", "z!\n"}},
      {"a flush writes what is queued and no empty piece",
       [](Narration& out) {
         out << "x" << queuedLineBreak;
         out.flush();
       },
       {"x\n"}},
      {"a flush of a line without its break",
       [](Narration& out) {
         out << "prompt:";
         out.flush();
       },
       {"prompt:"}},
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
  for (int line = 0; line < 300; ++line) out << line << queuedLineBreak;
  EXPECT_EQ(recorder.pieces.size(), 256u);
  // A long name is not copied behind the queued lines: they go out first, then what stands
  // before it on its line, then the name itself, straight from where it lies.
  const std::string longName(100000, 'n');
  out << "(" << longName;
  ASSERT_EQ(recorder.pieces.size(), 302u);
  EXPECT_EQ(recorder.pieces[299], "299\n");
  EXPECT_EQ(recorder.pieces[300], "(");
  EXPECT_EQ(recorder.pieces[301], longName);
  out << ")" << lineBreak;
  EXPECT_EQ(recorder.pieces.back(), ")\n");
}

// Standard output gets exactly one write() per line: a socket that keeps the bounds of each
// write shows them.
TEST(Narration, StandardOutputGetsOneWritePerLine) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  {
    OutputBuffer buffer(ends[0]);
    std::ostream stream(&buffer);
    Narration out(stream);
    out << "first" << lineBreak << "second" << queuedLineBreak << "third" << queuedLineBreak << "fourth";
    out.flushLines();
    out << " end" << lineBreak;
  }
  close(ends[0]);
  Pieces writes;
  char message[256];
  for (ssize_t size; (size = recv(ends[1], message, sizeof message, 0)) > 0;) writes.emplace_back(message, size);
  close(ends[1]);
  EXPECT_EQ(writes, (Pieces{"first\n", "second\n", "third\n", "fourth end\n"}));
}

}  // namespace
