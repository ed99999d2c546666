/*
 * Grades a win, keeps the best one per level in the store and puts records into words. footballWin
 * or tennisWin builds the record, keepRecord compares it with what readRecord finds and overwrites
 * only for a better one. The sport is not stored as such: the presence of the tries key tells
 * readRecord which it was, so keepRecord must clear the other sport's keys.
 */
#include "game/progress/records.h"

#include <algorithm>

#include "game/levels/level_catalogue.h"
#include "game/progress/keys.h"

namespace zd::progress {

LevelRecord footballWin(int goals, int triesUsed, int triesGiven, bool keeper) {
  LevelRecord r;
  r.football = true;
  r.keeper = keeper;
  r.goals = goals;
  r.tries = triesUsed;
  r.stars = 1;
  // Later tests override earlier ones, so the strictest comes last. With 10 tries given and 3
  // goals, 6 tries earn 1 star, 5 earn 2 and 3 earn 3.
  if (triesUsed * 2 <= triesGiven) r.stars = 2;
  if (triesUsed <= goals) r.stars = 3;
  return r;
}

LevelRecord tennisWin(int pointsFor, int pointsAgainst, int target) {
  LevelRecord r;
  r.football = false;
  r.pointsFor = pointsFor;
  r.pointsAgainst = pointsAgainst;
  r.stars = 1;
  // Doubling avoids integer division: for a target of 5, conceding 2 gives 4 < 5 and 2 stars,
  // conceding 3 leaves 1.
  if (pointsAgainst * 2 < target) r.stars = 2;
  if (pointsAgainst == 0) r.stars = 3;
  return r;
}

bool better(const LevelRecord& a, const LevelRecord& b) {
  if (a.stars != b.stars) return a.stars > b.stars;
  // Strict comparison, so an equal win is not better and the older record stays. Only a's sport is
  // looked at; keepRecord makes sure both match.
  if (a.football) return a.tries < b.tries;
  return a.pointsAgainst < b.pointsAgainst;
}

std::optional<LevelRecord> readRecord(const Store& store, int level) {
  const int stars = store.getInt(recordStarsKey(level));
  // Only this game writes the keys; anything outside 1 to 3 came from an edited store.
  if (stars < 1) return std::nullopt;
  LevelRecord r;
  r.stars = std::min(stars, 3);
  r.football = store.hasKey(recordTriesKey(level));
  if (r.football) {
    if (const FootballRow* row = footballRow(level)) r.keeper = row->keeper;
    r.goals = store.getInt(recordGoalsKey(level));
    r.tries = store.getInt(recordTriesKey(level));
  } else {
    r.pointsFor = store.getInt(recordForKey(level));
    r.pointsAgainst = store.getInt(recordAgainstKey(level));
  }
  return r;
}

bool keepRecord(Store& store, int level, const LevelRecord& win) {
  const std::optional<LevelRecord> old = readRecord(store, level);
  // A record of the other sport (an edited store) is replaced rather than compared.
  if (old && old->football == win.football && !better(win, *old)) return false;
  store.setInt(recordStarsKey(level), win.stars);
  if (win.football) {
    // A tries key left behind would make a later foot-tennis record read as football, so each
    // branch removes the other sport's pair.
    store.deleteKey(recordForKey(level));
    store.deleteKey(recordAgainstKey(level));
    store.setInt(recordGoalsKey(level), win.goals);
    store.setInt(recordTriesKey(level), win.tries);
  } else {
    store.deleteKey(recordGoalsKey(level));
    store.deleteKey(recordTriesKey(level));
    store.setInt(recordForKey(level), win.pointsFor);
    store.setInt(recordAgainstKey(level), win.pointsAgainst);
  }
  return true;
}

// Covers both sports, since the level's sport is not asked here.
void reserveRecordKeys(Store& store, int level) {
  store.reserveKey(recordStarsKey(level));
  store.reserveKey(recordGoalsKey(level));
  store.reserveKey(recordTriesKey(level));
  store.reserveKey(recordForKey(level));
  store.reserveKey(recordAgainstKey(level));
}

std::string bestText(const LevelRecord& r) {
  if (r.football) return (r.keeper ? "saves:" : "goals:") + std::to_string(r.goals) + " tries:" + std::to_string(r.tries);
  return "points:" + std::to_string(r.pointsFor) + "-" + std::to_string(r.pointsAgainst);
}

FixedText<48> resultLine(const LevelRecord& r) {
  FixedText<48> line;
  auto count = [&line](int n, const char* one, const char* many) {
    line.append(n).append(" ").append(n == 1 ? one : many);
  };
  if (r.football) {
    if (r.keeper)
      count(r.goals, "save", "saves");
    else
      count(r.goals, "goal", "goals");
    line.append(" from ");
    count(r.tries, "try", "tries");
  } else {
    count(r.pointsFor, "point", "points");
    line.append(" to ").append(r.pointsAgainst);
  }
  return line;
}

std::string starsText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) {
    if (i) s += ' ';
    // Each sign is three bytes in UTF-8, so the text is 11 bytes long with its two spaces.
    s += i < stars ? "\xe2\x98\x85" : "\xe2\x98\x86";  // filled and hollow star
  }
  return s;
}

}  // namespace zd::progress
