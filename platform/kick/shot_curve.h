#pragma once
// A curve of keys (time, value), linear between keys and flat beyond the ends.
#include <vector>

namespace zd {

struct ShotCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;  // in rising time

  float evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        float f = span > 0 ? (t - a.time) / span : 1;
        return a.value + (b.value - a.value) * f;
      }
    }
    return keys.back().value;
  }
};

}  // namespace zd
