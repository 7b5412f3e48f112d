#pragma once
// Scenes by name. Each has a builder that makes its objects. A load replaces the loaded scene as
// a whole; objects kept with DontDestroyOnLoad stay.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AsyncOperation {
  std::string scene;
  float progress = 0.0f;  // 0 to 1
  bool isDone = false;
  bool failed = false;    // unknown scene: done at once, nothing changed
  int startFrame = 0;
  int steps = 0;          // scene-loading steps seen; done at the second
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static SceneManager& Current();

  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Immediate replacement (the first scene at launch).
  bool LoadScene(const std::string& name);
  // Runs over at least two frames; finishes at frame step 8.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeName_; }

  // Step 8.
  void Advance();

  static std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name) { return Current().LoadSceneAsync(name); }

 private:
  void Replace(const std::string& name);

  std::map<std::string, Builder> builders_;
  std::vector<std::shared_ptr<AsyncOperation>> loading_;
  std::string activeName_;
  int nextSceneId_ = 1;
};

}  // namespace engine
