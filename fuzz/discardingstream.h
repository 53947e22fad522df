#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// Output that takes every character and keeps only the last few, so that the narration is
// formatted in full without growing with the input. With a limit, it refuses everything after
// that many characters, as a full disk would.
class DiscardingBuffer : public std::streambuf {
 public:
  explicit DiscardingBuffer(std::size_t limit = static_cast<std::size_t>(-1)) : room(limit) {}
  bool refused() const { return refusals > 0; }
  const std::string& tail() const { return last; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const auto wanted = static_cast<std::size_t>(count);
    const std::size_t taken = wanted < room ? wanted : room;
    room -= taken;
    if (taken < wanted) ++refusals;
    last.append(text, taken);
    if (last.size() > kept) last.erase(0, last.size() - kept);
    return static_cast<std::streamsize>(taken);
  }

 private:
  static constexpr std::size_t kept = 64;
  std::size_t room;
  int refusals = 0;
  std::string last;
};
