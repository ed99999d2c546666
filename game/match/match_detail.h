#pragma once
// Small helpers the match controller's files share: store reads, list entries that may be
// missing, and the counts kept in texts.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/progress.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd::match_detail {

inline Store& store() { return progress::store(); }
inline int stored(std::string_view key) { return store().getInt(key); }

template <class T>
T* entry(const std::vector<T*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

inline void setText(UiText* t, int value) {
  if (t) t->text = std::to_string(value);
}

// The texts hold decimal integers as the set-up and the loop write them.
inline int parseCount(const UiText* t) {
  if (!t) return 0;
  int v = 0;
  const std::string& s = t->text;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

inline void switchOn(Object* o, bool on = true) {
  if (o) o->setActive(on);
}

}  // namespace zd::match_detail
