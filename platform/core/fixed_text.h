#pragma once
// A short text in room of its own, for lines built while a frame runs: appending never touches
// the heap. What does not fit is cut off, so size the room for the longest line.
#include <charconv>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace zd {

template <std::size_t N>
class FixedText {
 public:
  FixedText() = default;
  explicit FixedText(std::string_view s) { append(s); }

  FixedText& append(std::string_view s) {
    const std::size_t n = s.size() < N - size_ ? s.size() : N - size_;
    for (std::size_t i = 0; i < n; ++i) text_[size_ + i] = s[i];
    size_ += n;
    return *this;
  }
  FixedText& append(int v) {
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    (void)ec;  // an int always fits
    return append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  FixedText& operator+=(std::string_view s) { return append(s); }

  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }
  std::size_t size() const { return size_; }

  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& os, const FixedText& t) { return os << t.view(); }

 private:
  char text_[N] = {};
  std::size_t size_ = 0;
};

}  // namespace zd
