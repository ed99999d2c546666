/*
 * Plays the chosen levels many times without a window and reports the pilot's win rate as a
 * Markdown table and a PNG chart. runBalance turns the command line into options and playBalance
 * makes one job per level and run, forking a child for each, up to the job limit at once. A child
 * plays through runGame and prints its result line into a pipe; the parent polls the pipes, parses
 * that line and stores the outcome under the job's own number. Totals are added only after the
 * last child has ended, so finishing order has no effect on them. Matches that hang travel beside
 * the rows in their own list, and both lists feed the text report, while the chart uses the rows
 * alone.
 */
#include "app/balance.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/number_args.h"
#include "app/options.h"
#include "app/output_file.h"
#include "game/levels/level_catalogue.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/core/printable.h"
#include "platform/render/canvas.h"
#include "platform/render/procedural.h"
#include "platform/render/texture.h"
#include "platform/store/store.h"

namespace zd::app {

namespace fs = std::filesystem;

namespace {

// One match, from the to-do list until its child is reaped. After startJob succeeds the parent
// owns both pid and fd: each path in playBalance that drops a running job first closes fd and
// waits for pid, or descriptors and zombie processes would pile up.
struct Job {
  std::size_t index = 0;  // into the list of every match
  int level = 0;
  int run = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string out;
  std::chrono::steady_clock::time_point started;
};

// The seed depends only on the options, level and run, so a match can be repeated alone. With seed
// 1, level 2 and run 3 it is 1000003 + 2000 + 3 = 1002006. formatBalanceHangs prints this value
// for the reader to pass to --seed.
unsigned long long matchSeed(const BalanceOptions& o, int level, int run) {
  return o.seed * 1000003ull + static_cast<unsigned>(level) * 1000u + static_cast<unsigned>(run);
}

// The match itself, in a child forked from this process: a fresh copy of the engine's state
// with nothing loaded from disk again, and a crash or an abort ends only that child. Its store
// lives in memory, opened at every reachable level or, with --frontier, up to the match's level.
[[noreturn]] void playInChild(const BalanceOptions& o, const Job& j, int out) {
  ::dup2(out, 1);
  ::close(out);
  // The child's messages on stderr are dropped, so parallel matches do not write over the
  // command's own output. If /dev/null cannot be opened, stderr stays as inherited and the match
  // is played all the same.
  if (int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, 2);
    ::close(null);
  }
  // untilEnd makes the game print the "level=... result=..." line that fields() reads. A match
  // that reaches the frame limit prints "unfinished" there, which playBalance takes as a hang.
  // seedGiven must be set, or the game would replace the seed with one from the clock.
  RunOptions r;
  r.headless = true;
  r.autoplay = true;
  r.untilEnd = true;
  r.ads = "nofill";
  r.level = j.level;
  r.frames = o.frameLimit;
  r.seed = matchSeed(o, j.level, j.run);
  r.seedGiven = true;
  r.pilot = o.pilot;
  // Handing over a store keeps the game from opening the player's saved progress. The saved quest
  // has to be at least the match's level, because the game refuses a locked level and would end
  // with status 2 and no result line.
  auto store = std::make_unique<MemoryStore>();
  store->setInt(progress::kSavedQuest, o.frontier ? j.level : progress::kLastReachableLevel);
  store->flush();
  const int status = runGame(r, std::move(store));
  // _exit does not flush stdio buffers, so the result line has to be pushed into the pipe here. It
  // also skips the exit handlers and static destructors copied from the parent, which are the
  // parent's to run.
  std::fflush(stdout);
  ::_exit(status);
}

// Starts one headless match; its stdout comes back through a pipe.
bool startJob(const BalanceOptions& o, Job& j, std::string& why) {
  // p[0] is the end the parent reads, p[1] the end the child writes. Close-on-exec applies to
  // both; the child's dup2 onto descriptor 1 gives a copy without that flag.
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) {
    why = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // Nothing buffered may be written twice, once by each process.
  std::fflush(nullptr);
  // The real-time limit of the match counts from here, just before the fork.
  j.started = std::chrono::steady_clock::now();
  j.pid = ::fork();
  // No child exists, so both ends are closed here; the caller does not add the job to its running
  // list and would never close them.
  if (j.pid < 0) {
    why = std::string("cannot start a match: ") + std::strerror(errno);
    ::close(p[0]);
    ::close(p[1]);
    return false;
  }
  // Only the child enters this branch, and playInChild does not return, so the code below belongs
  // to the parent.
  if (j.pid == 0) {
    ::close(p[0]);
    playInChild(o, j, p[1]);
  }
  ::close(p[1]);
  // The parent's write end is closed by now, leaving the child's as the one that counts. Were it
  // still open, read would never report the end of the output when the child exits, and later
  // children would inherit it too.
  j.fd = p[0];
  return true;
}

// "level=2 mode=football result=won frames=1234 points=1 rival=0"
std::map<std::string, std::string> fields(const std::string& out) {
  // Only lines that start with "level=" are split, so "match: won" is passed over. Words without
  // '=' are skipped, and a key seen twice keeps its last value. Output with no such line gives an
  // empty map, which the caller sees as a missing result.
  std::map<std::string, std::string> f;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("level=", 0) != 0) continue;
    std::istringstream w(line);
    std::string kv;
    while (w >> kv) {
      auto eq = kv.find('=');
      if (eq != std::string::npos) f[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
  }
  return f;
}

// Text that is not a number, is empty or does not fit an int counts as 0 instead of throwing out
// of the polling loop.
int toInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

// Accepts one level or a range: "5" gives a = b = 5, "3-7" gives 3 and 7, and "7-3" is refused.
// Both ends must lie within 0 and the last reachable level. a and b are written only on success,
// so a refused value leaves the caller's defaults alone.
bool parseLevels(const std::string& s, int& a, int& b) {
  const auto dash = s.find('-');
  const std::string_view first = std::string_view(s).substr(0, dash);
  const auto pa = parseWhole(first, 0, progress::kLastReachableLevel);
  const auto pb = dash == std::string::npos ? pa
                                            : parseWhole(std::string_view(s).substr(dash + 1), 0,
                                                         progress::kLastReachableLevel);
  if (!pa || !pb || *pa > *pb) return false;
  a = static_cast<int>(*pa);
  b = static_cast<int>(*pb);
  return true;
}

}  // namespace

// Counts the CPUs in the affinity mask rather than those in the machine, so a process pinned to 2
// of 16 CPUs gets 2. The upper bound of 256 is the same as the one --jobs accepts.
int usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::clamp(CPU_COUNT(&set), 1, 256);
}

// The error string must be empty on entry: it doubles as the stop flag of the loops below, so text
// left in it would start no match and return nothing. hung is cleared and filled only on the way
// to a successful return.
std::optional<std::vector<BalanceRow>> playBalance(const BalanceOptions& o, std::string& error,
                                                   std::vector<BalanceHang>& hung) {
  std::vector<BalanceRow> rows;
  // Maps a level to its place in rows, which differ when the range does not start at 0: for levels
  // 3 to 5, level 4 is row 1.
  std::map<int, std::size_t> index;
  std::vector<Job> todo;
  for (int l = o.firstLevel; l <= o.lastLevel; ++l) {
    BalanceRow r;
    r.level = l;
    r.football = progress::isFootballLevel(l);
    if (r.football) {
      if (const FootballRow* f = footballRow(l)) {
        r.target = f->winval;
        r.triesOrBotLevel = f->tries;
      }
    } else if (const TennisRow* t = tennisRow(l)) {
      r.target = t->target;
      r.triesOrBotLevel = t->botLevel;
    }
    index[l] = rows.size();
    rows.push_back(r);
    for (int k = 0; k < o.runs; ++k) {
      Job j;
      // The job's position in the to-do list is also its slot in results, so an outcome finds its
      // place however the running list is reordered.
      j.index = todo.size();
      j.level = l;
      j.run = k;
      todo.push_back(j);
    }
  }
  struct Result {
    bool played = false, won = false;
    int points = 0, frames = 0;
    std::string hung;  // why the match never ended
  };
  std::vector<Result> results(todo.size());
  std::vector<Job> running;
  std::size_t next = 0;
  // A match that could not be played is no loss: the report would be wrong, so it stops here
  // (the matches already started are waited for).
  while ((error.empty() && next < todo.size()) || !running.empty()) {
    // At least one job is allowed even if the option is 0 or less; otherwise nothing would ever
    // start. A failed start fills error, which ends this loop at once and stops further starts,
    // while matches already running are still collected.
    while (error.empty() && next < todo.size() &&
           static_cast<int>(running.size()) < std::max(1, o.jobs)) {
      Job j = todo[next++];
      if (startJob(o, j, error)) running.push_back(j);
    }
    // Rebuilt each round in the order of running, so pf[i] and running[i] speak of the same match.
    std::vector<pollfd> pf;
    for (auto& j : running) pf.push_back({j.fd, POLLIN, 0});
    // Reached when a start failed with no other match running: there is nothing to wait for.
    if (pf.empty()) break;
    // The one-second timeout lets the time limits be checked even when no child writes anything.
    poll(pf.data(), pf.size(), 1000);
    const auto now = std::chrono::steady_clock::now();
    // Walking from the end keeps the indexes valid: erasing entry i moves only entries already
    // handled, so the lower ones still match their pf entries.
    for (std::size_t i = running.size(); i-- > 0;) {
      Job& j = running[i];
      if (now - j.started > std::chrono::seconds(o.matchSeconds)) {
        // Stuck inside a frame: its process is ended, and the report goes on without it.
        ::kill(j.pid, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait is short. It reaps the child, whose
        // status no longer matters.
        waitpid(j.pid, nullptr, 0);
        close(j.fd);
        results[j.index].hung = "no result after " + std::to_string(o.matchSeconds) + " s";
        running.erase(running.begin() + static_cast<long>(i));
        continue;
      }
      if (!(pf[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      // One read per round takes at most 4096 bytes, and the result line may arrive in pieces, so
      // the text is gathered in out and parsed only at the end. A hang-up with data still in the
      // pipe is handled too: the data is read first, and a later round gets the 0 that marks the
      // end.
      ssize_t n = read(j.fd, buf, sizeof buf);
      if (n > 0) {
        j.out.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      close(j.fd);
      int status = 0;
      waitpid(j.pid, &status, 0);
      auto f = fields(j.out);
      // Three outcomes: "unfinished" is a hang and the report goes on; no result at all, as after
      // a crash or a refused level, is an error that stops the whole report; anything else is a
      // played match, and only "won" counts as a win.
      if (f["result"] == "unfinished") {
        results[j.index].hung = "stopped after " + f["frames"] + " frames";
      } else if (f["result"].empty()) {
        // The first failure is the one reported; matches that fail while the rest are being waited
        // for do not replace it.
        if (error.empty())
          error = "the match of level " + std::to_string(j.level) + " (run " +
                  std::to_string(j.run + 1) + ") ended without a result (" +
                  (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                     : "signal " + std::to_string(WTERMSIG(status))) +
                  ")";
      } else {
        results[j.index] = {true, f["result"] == "won", toInt(f["points"]), toInt(f["frames"]), {}};
      }
      running.erase(running.begin() + static_cast<long>(i));
    }
  }
  if (!error.empty()) return std::nullopt;
  // Summed in the order of the runs, whichever match ended first: the same table for any --jobs.
  std::vector<double> points(rows.size()), seconds(rows.size());
  hung.clear();
  // Results are visited in to-do order, by level and then by run, so the hung list comes out
  // sorted the same way.
  for (std::size_t k = 0; k < todo.size(); ++k) {
    if (!results[k].hung.empty())
      hung.push_back({todo[k].level, todo[k].run, matchSeed(o, todo[k].level, todo[k].run),
                      results[k].hung});
    if (!results[k].played) continue;
    const std::size_t at = index[todo[k].level];
    BalanceRow& r = rows[at];
    ++r.runs;
    if (results[k].won) ++r.wins;
    points[at] += results[k].points;
    // Frames become seconds of play at 60 per second: 5400 frames are 90 s, whatever real time the
    // match took.
    seconds[at] += results[k].frames / 60.0;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A level whose matches all hung keeps runs at 0 and its means at 0, which also avoids a
    // division by zero.
    if (rows[i].runs == 0) continue;
    rows[i].meanPoints = points[i] / rows[i].runs;
    rows[i].meanSeconds = seconds[i] / rows[i].runs;
  }
  return rows;
}

// Wins are shown over the matches that were counted, not those asked for: with 5 runs, one of them
// hung, and 3 wins, the cell reads 3/4. Levels are stored from 0 and shown from 1.
std::string formatBalanceTable(const std::vector<BalanceRow>& rows) {
  std::string s =
      "| level (as in the game) | sport | target | tries / bot level | wins | mean points or goals "
      "| mean match "
      "length (s) |\n"
      "|---|---|---|---|---|---|---|\n";
  char line[256];
  for (const BalanceRow& r : rows) {
    std::snprintf(line, sizeof line, "| %d | %s | %d | %d | %d/%d | %.1f | %.1f |\n", r.level + 1,
                  r.football ? "football" : "foot tennis", r.target, r.triesOrBotLevel, r.wins,
                  r.runs, r.meanPoints, r.meanSeconds);
    s += line;
  }
  return s;
}

std::string formatBalanceHangs(const std::vector<BalanceHang>& hung, const BalanceOptions& o) {
  if (hung.empty()) return {};
  // The command repeats the settings playInChild gives a match, and the store it names has the
  // same saved quest. A change to one must be made in the other, or the match played again would
  // not be the one that hung.
  std::string s = "\nMatches that never ended, left out of the table (play one again with "
                  "`zandrivo --headless --autoplay --until-end --ads nofill --pilot " +
                  o.pilot + " --level L --seed S` on a store with SavedQuest " +
                  (o.frontier ? "L" : std::to_string(progress::kLastReachableLevel)) + "):\n\n";
  char line[256];
  for (const BalanceHang& h : hung) {
    // Both numberings appear because they serve different readers: stored level 4 prints as "level
    // 5 (--level 4)", the first as the game shows it, the second as the flag takes it.
    std::snprintf(line, sizeof line, "- level %d (--level %d), run %d, seed %llu: %s\n", h.level + 1,
                  h.level, h.run + 1, h.seed, h.why.c_str());
    s += line;
  }
  return s;
}

// Two drawing surfaces with opposite row orders are combined here. Bars, grid and digits go into
// the texture, whose row 0 is the bottom; the words go onto a canvas whose row 0 is the top and
// are then blended over it. The result is flipped for the encoder. Returns false when encoding,
// opening or closing the file fails.
bool writeBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath) {
  // Room above for the title and the legend, below for the level numbers and the axis name.
  const int barW = 36, gap = 12, left = 48, top = 70, plotH = 240, bottom = 58;
  // Each level takes 48 pixels: 21 levels need 48 + 21 * 48 + 12 = 1068. Five would need only 300,
  // so the minimum of 520 applies and leaves room for the title and the legend.
  const int w = std::max(520, left + static_cast<int>(rows.size()) * (barW + gap) + gap);
  const int h = top + plotH + bottom;
  const Color ink = Color::rgb(230, 230, 240), faint = Color::rgb(160, 170, 200);
  const Color footballColor = Color::rgb(90, 200, 90), tennisColor = Color::rgb(80, 150, 240);
  Texture t;
  procedural::plain(t, Color::rgb(24, 30, 48), 4);
  t.width = w;
  t.height = h;
  t.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
  // Pixels outside the image are ignored, so the shapes drawn with it need no clipping of their
  // own. Colour parts run from 0 to 1 and are scaled to bytes; each pixel written becomes opaque.
  auto put = [&](int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;  // row 0 at the bottom
    t.rgba[i] = static_cast<std::uint8_t>(c.r * 255);
    t.rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    t.rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    t.rgba[i + 3] = 255;
  };
  auto box = [&](int x0, int y0, int bw, int bh, Color c) {
    for (int y = y0; y < y0 + bh; ++y)
      for (int x = x0; x < x0 + bw; ++x) put(x, y, c);
  };
  box(0, 0, w, h, Color::rgb(24, 30, 48));
  // Grid lines at 0, 25, 50, 75 and 100 percent.
  for (int g = 0; g <= 4; ++g) {
    // Multiplying before dividing keeps the integer steps exact: the lines fall on rows 58, 118,
    // 178, 238 and 298.
    int y = bottom + plotH * g / 4;
    for (int x = left - 6; x < w - gap / 2; ++x) put(x, y, Color::rgb(60, 70, 96));
    procedural::drawNumber(t, g * 25, 4, y - 5, 2, faint);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BalanceRow& r = rows[i];
    int x0 = left + gap + static_cast<int>(i) * (barW + gap);
    double rate = r.runs ? static_cast<double>(r.wins) / r.runs : 0;
    // Rounded to the nearest pixel: 3 wins in 5 runs give 0.6 * 240 = 144 rows. A rate of 0 still
    // draws one row, so the level keeps its place in the chart.
    int bh = static_cast<int>(rate * plotH + 0.5);
    box(x0, bottom, barW, std::max(bh, 1), r.football ? footballColor : tennisColor);
    // Levels as the game numbers them.
    const int shown = r.level + 1;
    procedural::drawNumber(t, shown, x0 + (barW - procedural::numberWidth(shown, 2)) / 2, 30, 2,
                           ink);
  }
  // The legend's swatches; their words and the other texts go on through the canvas below.
  const int legendY = h - 56;  // rows count from the bottom here
  box(w - 250, legendY, 14, 14, footballColor);
  box(w - 130, legendY, 14, 14, tennisColor);

  paint::Canvas c(w, h);  // rows from the top
  auto label = [&](const std::string& text, float px, float cx, float cy, Color color) {
    paint::TextLook look;
    look.top = look.bottom = color;
    paint::drawText(c, paint::textField(text, px, 2), cx, cy, look);
  };
  label("Pilot's win rate per level", 22, static_cast<float>(w) / 2, 18, ink);
  label("win rate (%)", 13, 44, 44, faint);
  label("football", 13, static_cast<float>(w - 250 + 14 + 34), static_cast<float>(h - legendY - 7),
        ink);
  label("foot tennis", 13, static_cast<float>(w - 130 + 14 + 44),
        static_cast<float>(h - legendY - 7), ink);
  label("level (as the game numbers it)", 14, static_cast<float>(w) / 2, static_cast<float>(h - 10),
        faint);
  // Lays the text over the chart by its alpha, turning canvas row y into texture row h - 1 - y.
  // White at alpha 0.5 over a byte of 48 gives 127.5 + 24, stored as 151. The texture's own alpha
  // stays at 255, since only three channels are touched.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color& p = c.px[static_cast<std::size_t>(y * w + x)];
      if (p.a <= 0) continue;
      std::uint8_t* d = &t.rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
      for (int k = 0; k < 3; ++k) {
        const float src = k == 0 ? p.r : k == 1 ? p.g : p.b;
        d[k] =
            static_cast<std::uint8_t>(std::clamp(src * p.a * 255 + d[k] * (1 - p.a), 0.0f, 255.0f));
      }
    }
  // stb writes top row first; our texture keeps row 0 at the bottom.
  std::vector<std::uint8_t> flipped(t.rgba.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<std::size_t>(y) * stride],
                &t.rgba[static_cast<std::size_t>(h - 1 - y) * stride], stride);
  // Encoded in memory and written through a checked file: stb's own writer ignores a failed
  // write.
  std::string png;
  const int encoded = stbi_write_png_to_func(
      [](void* to, void* data, int size) {
        // The encoder may deliver the image in several pieces, so each is appended to the string
        // passed as its context.
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<std::size_t>(size));
      },
      &png, w, h, 4, flipped.data(), static_cast<int>(stride));
  OutputFile f;
  if (!encoded || !f.open(pngPath, false)) return false;
  f.write(png);
  return f.close();
}

// Returns 0 when every match was played and both files were written, or after --help; 1 when a
// match failed or hung or a file could not be written; 2 for a bad command line. Options are read
// from argv[2], after the program and the command name.
int runBalance(int argc, char** argv) {
  BalanceOptions o;
  o.jobs = usableCpus();
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // it again as an option. A null return means the message has already been printed.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zandrivo balance: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    // One line saying what the flag wants, and status 2.
    auto number = [&](const char* flag, int lo, int hi, int& out) {
      const char* v = value(flag);
      if (!v) return false;
      const auto x = parseWhole(v, static_cast<std::uint64_t>(lo), static_cast<std::uint64_t>(hi));
      if (!x) {
        std::fprintf(stderr, "%s\n",
                     wantsWhole("zandrivo balance", flag, static_cast<std::uint64_t>(lo),
                                static_cast<std::uint64_t>(hi), v)
                         .c_str());
        return false;
      }
      out = static_cast<int>(*x);
      return true;
    };
    const char* v = nullptr;
    if (a == "--runs") {
      if (!number("--runs", 1, 10000, o.runs)) return 2;
    } else if (a == "--jobs") {
      if (!number("--jobs", 1, 256, o.jobs)) return 2;
    } else if (a == "--levels") {
      if (!(v = value("--levels")) || !parseLevels(v, o.firstLevel, o.lastLevel)) {
        // A null v has had its message from value(), so only a range that was given but refused is
        // reported here.
        if (v)
          std::fprintf(stderr, "zandrivo balance: --levels wants A-B within 0-%d (got '%s')\n",
                       progress::kLastReachableLevel, printable(v).c_str());
        return 2;
      }
    } else if (a == "--out") {
      if (!(v = value("--out"))) return 2;
      o.outDir = v;
    } else if (a == "--seed") {
      int s = 0;
      if (!number("--seed", 0, 1 << 30, s)) return 2;
      o.seed = static_cast<unsigned long long>(s);
    } else if (a == "--pilot") {
      if (!(v = value("--pilot"))) return 2;
      // Checked here because the game itself compares the name only with "novice" and would
      // quietly play any other word as the default pilot.
      if (std::strcmp(v, "expert") != 0 && std::strcmp(v, "novice") != 0) {
        std::fprintf(stderr, "zandrivo balance: --pilot wants expert or novice (got '%s')\n",
                     printable(v).c_str());
        return 2;
      }
      o.pilot = v;
    } else if (a == "--frontier") {
      o.frontier = true;
    } else if (a == "--frame-limit") {
      // number() fills an int while the option is a long, hence the step through n.
      int n = 0;
      if (!number("--frame-limit", 1, 1 << 30, n)) return 2;
      o.frameLimit = n;
    } else if (a == "--match-seconds") {
      if (!number("--match-seconds", 1, 86400, o.matchSeconds)) return 2;
    } else if (a == "--help" || a == "-h") {
      std::puts(
          "Usage: zandrivo balance --runs N [--jobs J] [--levels A-B] [--out DIR] [--seed S]\n"
          "                        [--pilot expert|novice] [--frontier] [--frame-limit F]\n"
          "                        [--match-seconds S]\n"
          "Plays each level N times with the pilot; writes balance.md and balance.png in DIR.\n"
          "--jobs matches play at once (default: one per CPU this process may use).\n"
          "Every level is open to the matches; --frontier plays each level as a player who has\n"
          "just reached it. It changes foot-tennis levels 1 to 8: until a player reaches level\n"
          "9, the user's kicks go to the aim spot; from then on to one of five spots at random.\n"
          "--levels counts from 0 (0-20); the table and the chart number the levels as the game\n"
          "shows them (1-21).\n"
          "A match that has not ended after --frame-limit frames (default 216000, an hour of\n"
          "play) or --match-seconds real seconds (default 600) is stopped and listed under the\n"
          "table with its seed, not counted; the status is then 1.");
      return 0;
    } else {
      std::fprintf(stderr, "zandrivo balance: unknown option '%s' (see --help)\n",
                   printable(a).c_str());
      return 2;
    }
  }
  std::string error;
  std::vector<BalanceHang> hung;
  auto rows = playBalance(o, error, hung);
  if (!rows) {
    std::fprintf(stderr, "zandrivo balance: %s\n", error.c_str());
    return 1;
  }
  std::string table = formatBalanceTable(*rows) + formatBalanceHangs(hung, o);
  // Printed before any file is touched, so the results of a long run are still seen if writing
  // them fails.
  std::fputs(table.c_str(), stdout);
  std::error_code ec;
  // A failure here is not reported by itself; if the directory is missing, opening the table's
  // file fails just below.
  fs::create_directories(o.outDir, ec);
  std::string md = (fs::path(o.outDir) / "balance.md").string();
  OutputFile f;
  if (f.open(md, false)) f.write(table);
  if (!f.close()) {
    std::fprintf(stderr, "zandrivo balance: cannot write %s: %s\n", printable(md).c_str(),
                 f.error().c_str());
    return 1;
  }
  std::string png = (fs::path(o.outDir) / "balance.png").string();
  if (!writeBalanceChart(*rows, png)) {
    // A failure that sets no errno, such as one in the encoder, is shown as a general input/output
    // error.
    std::fprintf(stderr, "zandrivo balance: cannot write %s: %s\n", printable(png).c_str(),
                 std::strerror(errno != 0 ? errno : EIO));
    return 1;
  }
  // The report is written, but a match that hangs is a fault of the game.
  if (!hung.empty()) {
    std::fprintf(stderr, "zandrivo balance: %zu match%s never ended (listed in %s)\n",
                 hung.size(), hung.size() == 1 ? "" : "es", printable(md).c_str());
    return 1;
  }
  return 0;
}

}  // namespace zd::app
