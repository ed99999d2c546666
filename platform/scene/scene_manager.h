#pragma once
// Scenes by name: each is built by code in steps, so a background load can spread the work
// over frames and show real progress.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace zd {

using SceneStep = std::function<void(Scene&)>;

// A background load. progress rises to 0.9 while the steps build, done once the scene is open.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool additive = false;
};

class SceneManager {
 public:
  void registerScene(const std::string& name, SceneStep build);
  void registerScene(const std::string& name, std::vector<SceneStep> steps);
  bool has(const std::string& name) const { return registry_.count(name) > 0; }
  std::vector<std::string> names() const;

  // Takes effect at the start of the next frame. Unknown names are logged and ignored.
  void loadScene(const std::string& name, bool additive = false);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name, bool additive = false);

  const std::vector<std::unique_ptr<Scene>>& openScenes() const { return open_; }
  Scene* activeScene() const { return open_.empty() ? nullptr : open_.front().get(); }
  Scene* findOpen(const std::string& name) const;
  bool changePending() const { return pending_.has_value() || !async_.empty(); }

  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto& s : open_)
      if (T* t = s->findComponent<T>(includeInactive)) return t;
    return nullptr;
  }
  Object* find(const std::string& objectName) const;
  Object* findWithTag(const std::string& tag) const;

  // Step 1 of the frame. Returns true when the set of open scenes changed.
  bool applyPending();
  void closeAll();

 private:
  struct Pending {
    std::string name;
    bool additive;
  };
  struct Building {
    std::shared_ptr<AsyncLoad> op;
    std::unique_ptr<Scene> scene;
    std::size_t nextStep = 0;
  };
  std::unique_ptr<Scene> buildWhole(const std::string& name);
  void open(std::unique_ptr<Scene> scene, bool additive);

  std::map<std::string, std::vector<SceneStep>> registry_;
  std::vector<std::unique_ptr<Scene>> open_;
  std::optional<Pending> pending_;
  std::vector<Building> async_;
};

}  // namespace zd
