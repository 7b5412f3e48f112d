/*
 * Keeps scene builders by name and swaps the active scene for a newly built one. LoadScene does so
 * before it returns; LoadSceneAsync queues an operation that Advance, called once in each unpaused
 * frame, carries to the same Replace.
 */
#include "engine/runtime/SceneManager.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {
SceneManager* current = nullptr;
}

SceneManager& SceneManager::Current() {
  assert(current && "no engine is running");
  return *current;
}

SceneManager::SceneManager() { current = this; }
SceneManager::~SceneManager() {
  if (current == this) current = nullptr;
}

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  Replace(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene = name;
  op->startFrame = Time::frameCount();
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    // An unknown name still gives an operation, already done, so callers must look at failed as
    // well as isDone.
    op->failed = true;
    op->isDone = true;
    return op;
  }
  loading_.push_back(op);
  return op;
}

void SceneManager::Advance() {
  if (loading_.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  // Swapped out first, since the loop refills loading_ and a builder may queue another load
  // meanwhile.
  pending.swap(loading_);
  for (auto& op : pending) {
    // Counting from 0, the first Advance reports 0.9 and the second replaces the scene.
    if (++op->steps >= 2) {
      Replace(op->scene);
      op->progress = 1.0f;
      op->isDone = true;
    } else {
      op->progress = 0.9f;
      loading_.push_back(op);
    }
  }
}

void SceneManager::Replace(const std::string& name) {
  World& world = World::Current();
  world.DestroyScene(world.activeSceneId());
  int id = ++nextSceneId_;
  // The new id is set before the builder runs, because new objects go into the active scene.
  world.SetActiveSceneId(id);
  activeName_ = name;
  TraceEvent("scene").Str("name", name).Send();
  world.BeginBuild();
  builders_[name]();
  world.EndBuild();
}

}  // namespace engine
