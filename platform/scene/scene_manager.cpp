/*
 * Keeps named build steps and turns them into open scenes, either whole or one step per frame. The
 * load calls only record a request; applyPending does the work, first the direct load and then the
 * background ones. Opening adds the scene to the open list and then wakes its objects.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/log.h"

namespace zd {

void SceneManager::registerScene(const std::string& name, SceneStep build) {
  registry_[name] = {std::move(build)};
}

void SceneManager::registerScene(const std::string& name, std::vector<SceneStep> steps) {
  registry_[name] = std::move(steps);
}

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : registry_) out.push_back(k);
  return out;
}

void SceneManager::loadScene(const std::string& name, bool additive) {
  if (!has(name)) {
    debugLog("Scene '" + name + "' is not registered");
    return;
  }
  // A second call before applyPending replaces the first, so only the last request is carried out.
  pending_ = Pending{name, additive};
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name, bool additive) {
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = name;
  op->additive = additive;
  if (!has(name)) {
    debugLog("Scene '" + name + "' is not registered");
    return op;  // never done, like a load that cannot start
  }
  async_.push_back(Building{op, std::make_unique<Scene>(name), 0});
  return op;
}

Scene* SceneManager::findOpen(const std::string& name) const {
  for (auto& s : open_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Object* SceneManager::find(const std::string& objectName) const {
  for (auto& s : open_)
    if (Object* o = s->find(objectName)) return o;
  return nullptr;
}

Object* SceneManager::findWithTag(const std::string& tag) const {
  for (auto& s : open_)
    if (Object* o = s->findWithTag(tag)) return o;
  return nullptr;
}

std::unique_ptr<Scene> SceneManager::buildWhole(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  for (auto& step : registry_.at(name)) step(*scene);
  return scene;
}

void SceneManager::open(std::unique_ptr<Scene> scene, bool additive) {
  if (!additive) closeAll();
  Scene* s = scene.get();
  s->open_ = true;
  open_.push_back(std::move(scene));
  // Comes last, so hooks that search the open scenes while waking already find this one.
  s->finishBuild();
}

bool SceneManager::applyPending() {
  bool changed = false;
  if (pending_) {
    Pending p = *pending_;
    // Cleared before opening, so a loadScene called by a waking object is kept for the next
    // applyPending.
    pending_.reset();
    if (!p.additive) async_.clear();  // a direct load replaces whatever was loading
    open(buildWhole(p.name), p.additive);
    changed = true;
  }
  // One build step per frame for each background load; the frame after the last step opens it.
  for (std::size_t i = 0; i < async_.size();) {
    Building& b = async_[i];
    const auto& steps = registry_.at(b.op->sceneName);
    if (b.nextStep < steps.size()) {
      // The scene is still in its building state, so components added here do not wake yet.
      steps[b.nextStep++](*b.scene);
      // With three steps this gives 0.3, 0.6 and 0.9; the last tenth comes when the scene opens.
      b.op->progress = 0.9f * static_cast<float>(b.nextStep) / static_cast<float>(steps.size());
      ++i;
      continue;
    }
    auto op = b.op;
    auto scene = std::move(b.scene);
    // Removed before opening, since hooks may queue another load and move the vector's elements.
    // The index stays, as the next load slides into its place.
    async_.erase(async_.begin() + static_cast<long>(i));
    if (!op->additive) {
      // Keep other background loads going; only the open scenes are replaced.
      for (auto& s : open_) s.reset();
      open_.clear();
    }
    open(std::move(scene), true);
    op->progress = 1;
    op->isDone = true;
    changed = true;
  }
  return changed;
}

void SceneManager::closeAll() {
  while (!open_.empty()) open_.pop_back();
}

}  // namespace zd
