#pragma once
// What a source was asked to play, kept in fixed room so a one-shot in play costs no heap: the
// last kRecent clip names in order, and a count per clip name since the last clear.
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

class PlayedClips {
 public:
  static constexpr std::size_t kRecent = 32;      // names kept in order
  static constexpr std::size_t kDistinct = 24;    // clip names counted apart
  static constexpr std::size_t kNameLength = 31;  // longer names are kept cut to this

  void add(std::string_view name);
  void clear();

  std::size_t size() const { return total_; }  // every play since the last clear
  bool empty() const { return total_ == 0; }
  // Plays of that clip since the last clear (0 for a name past the first kDistinct).
  long count(std::string_view name) const;
  // The kept names, oldest first: the last min(size(), kRecent) plays.
  std::size_t recentCount() const { return total_ < kRecent ? total_ : kRecent; }
  std::string_view recent(std::size_t i) const;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const PlayedClips* p, std::size_t i) : p_(p), i_(i) {}
    std::string_view operator*() const { return p_->recent(i_); }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    const PlayedClips* p_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = std::string_view;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, recentCount()}; }

  // The same plays as the list: as many, the same count of each clip, and the kept names
  // equal to the list's end in order (all of it while it fits in kRecent).
  bool operator==(const std::vector<std::string>& names) const;

 private:
  struct Name {
    std::array<char, kNameLength> text{};
    unsigned char length = 0;
    void set(std::string_view s);
    std::string_view view() const { return {text.data(), length}; }
  };

  std::array<Name, kRecent> recent_{};
  std::size_t next_ = 0;  // slot the next play goes to
  std::size_t total_ = 0;
  std::array<Name, kDistinct> names_{};
  std::array<long, kDistinct> counts_{};
  std::size_t distinct_ = 0;
};

}  // namespace zd
