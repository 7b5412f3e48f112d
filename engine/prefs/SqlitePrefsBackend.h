#pragma once
// The lasting preference store: one SQLite file, prefs.sqlite3, in the game's data folder, with
// an in-memory copy that serves every read. Each write is committed on its own (or with its
// batch), so a process killed right after a write returns keeps it.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens or makes the store in `folder` (made owner-only). A file that cannot be opened or read
  // is moved aside with a time stamp in its name and the store starts empty; when no file can be
  // used at all the store keeps to memory. Every such case logs an error line.
  explicit SqlitePrefsBackend(const std::string& folder);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Put(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  std::map<std::string, PrefValue> Entries() const override { return values_; }
  void BeginBatch() override;
  bool EndBatch() override;
  std::string LastError() const override { return lastError_; }

  // False when the store could not use its file and keeps to memory.
  bool IsOnDisk() const { return db_ != nullptr; }
  const std::string& FilePath() const { return path_; }
  // Where an unreadable file was moved at start, or empty.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  struct Op {
    enum Kind { Put, Delete, DeleteAll } kind;
    std::string key;
    PrefValue value;
  };

  int TryOpen();
  void Close();
  void MoveAside(const std::string& why);
  bool Run(const Op& op);
  bool Exec(const char* sql);
  void Fail(const char* what);

  std::string path_;
  std::string movedAside_;
  std::string lastError_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::map<std::string, PrefValue> values_;
  bool batching_ = false;
  std::vector<Op> pending_;
};

}  // namespace engine
