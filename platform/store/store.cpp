/*
 * Holds the values in a hash table, with a list of pointers to the entries that await saving.
 * Setters edit an entry in place, then changed() lists it. A subclass saves that list and calls
 * clearChanges().
 */
#include "platform/store/store.h"

namespace zd {

int Store::getInt(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() || !it->second.present ? 0 : it->second.value;
}

void Store::changed(Item& item) {
  if (!item.second.dirty) {
    item.second.dirty = true;
    dirty_.push_back(&item);
  }
  // Counts even when the item is already listed, so rewriting a key after a failed save still
  // shows as something new.
  ++changes_;
}

void Store::setInt(std::string_view key, std::int32_t value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.try_emplace(std::string(key)).first;
  Entry& e = it->second;
  // Setting 0 on a missing key passes this test and is stored, though getInt() reads 0 either way.
  if (e.present && e.value == value) return;
  e.present = true;
  e.value = value;
  changed(*it);
}

bool Store::hasKey(std::string_view key) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.present;
}

void Store::deleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.present) return;
  // Erasing the node instead could leave a dangling pointer in dirty_.
  it->second.present = false;
  it->second.value = 0;
  changed(*it);
}

void Store::reserveKey(std::string_view key) {
  if (entries_.find(key) == entries_.end()) entries_.try_emplace(std::string(key));
}

void Store::loaded(std::string key, std::int32_t value) {
  Entry& e = entries_[std::move(key)];
  if (e.present) return;  // the first row of a key wins
  e.present = true;
  e.value = value;
}

void Store::clearChanges() {
  // A flag left set would stop changed() from listing the key again, losing its later writes.
  for (Item* item : dirty_) item->second.dirty = false;
  dirty_.clear();
}

std::map<std::string, int> Store::all() const {
  std::map<std::string, int> out;
  for (const auto& [key, e] : entries_)
    if (e.present) out.emplace(key, e.value);
  return out;
}

}  // namespace zd
