#pragma once
// Names for code addresses of this program, read from its own symbol table (a Release build
// keeps one), and for addresses in shared libraries through dladdr. Also tells a coroutine's
// ramp (the call that allocates a task's frame) by the ".Frame.actor" clone GCC emits beside it.
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

namespace zd::bench {

class Symbols {
 public:
  Symbols() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* self) {
          auto* me = static_cast<Symbols*>(self);
          me->bias_ = info->dlpi_addr;
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const auto& ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
            me->lo_ = info->dlpi_addr + ph.p_vaddr;
            me->hi_ = me->lo_ + ph.p_memsz;
          }
          return 1;  // the first entry is the program itself
        },
        this);
    std::ifstream f("/proc/self/exe", std::ios::binary);
    std::vector<char> elf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (elf.size() < sizeof(Elf64_Ehdr)) return;
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(elf.data());
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_shoff == 0) return;
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(elf.data() + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
      if (sh[i].sh_type != SHT_SYMTAB) continue;
      const auto* syms = reinterpret_cast<const Elf64_Sym*>(elf.data() + sh[i].sh_offset);
      const char* names = elf.data() + sh[sh[i].sh_link].sh_offset;
      std::size_t n = sh[i].sh_size / sizeof(Elf64_Sym);
      for (std::size_t k = 0; k < n; ++k) {
        if (ELF64_ST_TYPE(syms[k].st_info) != STT_FUNC || syms[k].st_value == 0) continue;
        std::string name = names + syms[k].st_name;
        noteActor(name);
        syms_.push_back({bias_ + syms[k].st_value, syms[k].st_size, std::move(name)});
      }
    }
    std::sort(syms_.begin(), syms_.end(),
              [](const Sym& a, const Sym& b) { return a.addr < b.addr; });
  }

  bool inProgram(void* pc) const {
    auto a = reinterpret_cast<std::uintptr_t>(pc);
    return a >= lo_ && a < hi_;
  }

  // The mangled name of the function a return address lies in, or empty.
  std::string mangled(void* pc) const {
    auto a = reinterpret_cast<std::uintptr_t>(pc) - 1;  // inside the call, not after it
    if (inProgram(pc)) {
      auto it = std::upper_bound(syms_.begin(), syms_.end(), a,
                                 [](std::uintptr_t v, const Sym& s) { return v < s.addr; });
      if (it == syms_.begin()) return {};
      --it;
      return it->size == 0 || a < it->addr + it->size ? it->name : std::string();
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(a), &info) && info.dli_sname) return info.dli_sname;
    return {};
  }

  std::string name(void* pc) const {
    std::string m = mangled(pc);
    if (m.empty()) {
      Dl_info info{};
      char buf[64];
      std::snprintf(buf, sizeof buf, "%p", pc);
      if (dladdr(pc, &info) && info.dli_fname) return std::string(info.dli_fname) + "@" + buf;
      return buf;
    }
    return demangle(m);
  }

  static std::string demangle(const std::string& m) {
    // Clone suffixes (".cold", ".isra.0", ".Frame.actor") are kept after the readable name.
    std::string base = m, suffix;
    if (auto dot = m.find('.'); dot != std::string::npos && m.compare(0, 2, "_Z") == 0) {
      base = m.substr(0, dot);
      suffix = " [" + m.substr(dot + 1) + "]";
    }
    int status = 0;
    char* d = abi::__cxa_demangle(base.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? std::string(d) + suffix : m;
    std::free(d);
    return out;
  }

  // True when the function holding pc is a coroutine's ramp: calling it makes a task.
  bool isCoroutineRamp(void* pc) const { return ramps_.count(mangled(pc)) > 0; }

 private:
  struct Sym {
    std::uintptr_t addr;
    std::size_t size;
    std::string name;
  };

  // "...<len><ramp>.Frame.actor": the length prefix tells where the ramp's name starts.
  void noteActor(const std::string& name) {
    static const std::string tail = ".Frame.actor";
    if (name.size() <= tail.size() ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
      return;
    std::string s = name.substr(0, name.size() - std::string(".actor").size());
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
      if (s[i] != '_' || s[i + 1] != 'Z' || !std::isdigit(static_cast<unsigned char>(s[i - 1])))
        continue;
      // The digits may follow a name that ends in digits itself: try each tail of the run.
      std::size_t want = s.size() - i, len = 0, place = 1;
      for (std::size_t j = i; j > 0 && std::isdigit(static_cast<unsigned char>(s[j - 1])); --j) {
        len += static_cast<std::size_t>(s[j - 1] - '0') * place;
        place *= 10;
        if (len == want && s[j - 1] != '0') {
          ramps_.insert(s.substr(i, want - std::string(".Frame").size()));
          return;
        }
      }
    }
  }

  std::vector<Sym> syms_;
  std::unordered_set<std::string> ramps_;
  std::uintptr_t bias_ = 0, lo_ = 0, hi_ = 0;
};

}  // namespace zd::bench
