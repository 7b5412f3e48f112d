#pragma once
// Where the preference store keeps its entries. A key holds the type written last.
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  // Returns false when the write could not be kept (the value stays in memory all the same).
  virtual bool Put(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;

  // Writes between BeginBatch and EndBatch reach the disk together or not at all, so a value and
  // its check entries never part. EndBatch returns false when the group could not be kept (the
  // values stay in memory all the same).
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }
  // Why the last write failed, for the error line; empty when nothing is known.
  virtual std::string LastError() const { return {}; }
  // Called once the store is done with, while the rest of the program still runs: a last try at
  // what could not be written, and a line about what is lost.
  virtual void Close() {}

  // Told of every value once it is in the store (on disk, for a lasting one), in write order;
  // a value that waited in memory is told when it is written at last.
  using StoredListener = std::function<void(const std::string& key, const PrefValue& value)>;
  void SetStoredListener(StoredListener listener) { stored_ = std::move(listener); }

 protected:
  void Stored(const std::string& key, const PrefValue& value) const {
    if (stored_) stored_(key, value);
  }

 private:
  StoredListener stored_;
};

}  // namespace engine
