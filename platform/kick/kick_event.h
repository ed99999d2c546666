#pragma once
// A class-wide list of handlers. It starts with one empty handler, so raising it never fails
// and a listener that is gone costs nothing. Handlers added or removed while it is raised take
// effect from the next raise.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zd {

template <class... Args>
class KickEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::size_t;

  KickEvent() { clear(); }

  Token add(Handler h) {
    handlers_.push_back({++lastToken_, std::move(h), false});
    return lastToken_;
  }
  void remove(Token t) {
    for (auto& e : handlers_)
      if (e.token == t) e.removed = true;
    if (raising_ == 0) compact();
  }
  void raise(Args... args) {
    ++raising_;
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (handlers_[i].removed || !handlers_[i].fn) continue;
      Handler fn = handlers_[i].fn;  // a handler may add to the list while it runs
      fn(args...);
    }
    if (--raising_ == 0) compact();
  }
  // Back to the single empty handler.
  void clear() {
    handlers_.clear();
    handlers_.push_back({0, [](Args...) {}, false});
  }
  // Handlers listening, the empty one included.
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& e : handlers_) n += e.removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
    bool removed;
  };
  void compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
  int raising_ = 0;
};

// Removes its handler when it goes away, so a listener never outlives its scene in the list.
template <class... Args>
class KickSubscription {
 public:
  KickSubscription() = default;
  ~KickSubscription() { reset(); }
  KickSubscription(const KickSubscription&) = delete;
  KickSubscription& operator=(const KickSubscription&) = delete;

  void bind(KickEvent<Args...>& ev, typename KickEvent<Args...>::Handler h) {
    reset();
    event_ = &ev;
    token_ = ev.add(std::move(h));
  }
  void reset() {
    if (event_) event_->remove(token_);
    event_ = nullptr;
  }
  bool bound() const { return event_ != nullptr; }

 private:
  KickEvent<Args...>* event_ = nullptr;
  typename KickEvent<Args...>::Token token_ = 0;
};

}  // namespace zd
