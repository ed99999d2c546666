/*
 * Reads and changes the in-memory map; each real change also leaves a record in dirty_ and raises
 * changes_.
 */
#include "platform/store/store.h"

namespace zd {

int Store::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Store::setInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  // Writing the value a key already holds records nothing. A first write of 0 is recorded, as
  // hasKey() tells it from a missing key.
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  dirty_[std::string(key)] = Change{false, value};
  ++changes_;
}

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_[std::string(key)] = Change{true, 0};
  ++changes_;
}

std::map<std::string, int> Store::all() const { return {values_.begin(), values_.end()}; }

}  // namespace zd
