/*
 * Records each play in two fixed stores: a ring of the latest names, and a table of names with
 * counts. Both hold names cut to kNameLength, so lookups and comparisons cut theirs first. When
 * full, the ring overwrites its oldest slot, while the table takes no new names but goes on
 * counting those it has.
 */
#include "platform/audio/played_clips.h"

#include <algorithm>

namespace zd {

namespace {
std::string_view cut(std::string_view s) { return s.substr(0, PlayedClips::kNameLength); }
}  // namespace

void PlayedClips::Name::set(std::string_view s) {
  s = cut(s);
  std::copy(s.begin(), s.end(), text.begin());
  length = static_cast<unsigned char>(s.size());
}

void PlayedClips::add(std::string_view name) {
  recent_[next_].set(name);
  next_ = (next_ + 1) % kRecent;
  ++total_;
  std::string_view key = cut(name);
  for (std::size_t i = 0; i < distinct_; ++i) {
    if (names_[i].view() == key) {
      ++counts_[i];
      return;
    }
  }
  if (distinct_ == kDistinct) return;
  names_[distinct_].set(key);
  counts_[distinct_++] = 1;
}

void PlayedClips::clear() {
  // Old names stay in their slots; the zeroed counters hide them.
  next_ = 0;
  total_ = 0;
  distinct_ = 0;
}

long PlayedClips::count(std::string_view name) const {
  std::string_view key = cut(name);
  for (std::size_t i = 0; i < distinct_; ++i)
    if (names_[i].view() == key) return counts_[i];
  return 0;
}

std::string_view PlayedClips::recent(std::size_t i) const {
  std::size_t kept = recentCount();
  if (i >= kept) return {};
  // Slot 0 until the ring wraps; after 33 plays next_ is 1 and kept is 32, giving slot 1.
  std::size_t oldest = (next_ + kRecent - kept) % kRecent;
  return recent_[(oldest + i) % kRecent].view();
}

bool PlayedClips::operator==(const std::vector<std::string>& names) const {
  if (names.size() != total_) return false;
  std::size_t kept = recentCount(), skip = names.size() - kept;
  for (std::size_t i = 0; i < kept; ++i)
    if (recent(i) != cut(names[skip + i])) return false;
  // Once the table is full a zero count may mean an unrecorded name, so such names are skipped.
  for (const std::string& n : names)
    if (distinct_ < kDistinct || count(n) > 0) {
      long want = static_cast<long>(std::count_if(
          names.begin(), names.end(), [&](const std::string& m) { return cut(m) == cut(n); }));
      if (count(n) != want) return false;
    }
  return true;
}

}  // namespace zd
