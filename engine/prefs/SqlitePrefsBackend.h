#pragma once
// The lasting preference store: one SQLite file, prefs.sqlite3, in the game's data folder, with
// an in-memory copy that serves every read. Each write is committed on its own (or with its
// batch), so a process killed right after a write returns keeps it.
//
// Nothing stored is given up for a fault that leaves the file intact. Only a file SQLite finds
// damaged is moved aside, after what can still be read from it is saved into a fresh store. A
// file that cannot be written (a full disk, a read-only folder, an unusable journal) is read as
// far as it can be, and the changes wait in memory until a later write gets through; a file that
// cannot be read at all is left as it is and the launch keeps to memory.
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

  // Opens or makes the store in `folder`. A folder or file the store makes is owner-only; one
  // that is already there keeps its modes. A `folder` that is not a directory, or a store file
  // that is a symbolic link or not a plain file, is refused and the store keeps to memory. Every
  // such case logs one error line.
  explicit SqlitePrefsBackend(const std::string& folder);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Put(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  void BeginBatch() override;
  bool EndBatch() override;
  std::string LastError() const override { return lastError_; }
  void Close() override;

  // True while the store writes to its file: it is open for writing and nothing waits in memory.
  bool IsOnDisk() const { return state_ == State::Writable && unsaved_.empty(); }
  // True when the values were read from the file at start (all of them, or what a damaged file
  // still gave): only then may the launch's changes be written to it later.
  bool ReadFromFile() const { return state_ != State::MemoryOnly; }
  // Changes that wait in memory for the file to take them.
  size_t UnsavedCount() const { return unsaved_.size(); }
  const std::string& FilePath() const { return path_; }
  // Where a damaged file was moved at start, or empty.
  const std::string& MovedAsidePath() const { return movedAside_; }
  // How many values were saved from a damaged file at start.
  size_t SalvagedCount() const { return salvaged_; }

 private:
  enum class State {
    Writable,    // open for writing
    ReadOnly,    // read at start, not writable now: every write tries again
    MemoryOnly,  // not read: nothing is written to the file in this launch
  };
  struct Op {
    enum Kind { Put, Delete, DeleteAll } kind;
    std::string key;
    PrefValue value;
  };
  struct Scan {
    std::map<std::string, PrefValue> values;
    int rc = 0;            // of the open or the read; 0 when all went well
    bool damaged = false;  // SQLite says the file is not a database or is corrupt
  };

  void OpenFile();
  Scan OpenForWriting(bool load);
  Scan ReadOnlyScan();
  Scan ReadRows(sqlite3* db, bool salvage);
  void Salvage(const std::string& why);
  bool MoveAside(std::string& target, std::string& why);
  bool StartFresh(const std::map<std::string, PrefValue>& values);
  void CloseDb();
  bool Commit(const std::vector<Op>& ops);
  bool WriteUnsaved();
  void Keep(const std::vector<Op>& ops);
  bool Run(const Op& op);
  bool Exec(const char* sql);
  void Fail(const char* what);
  void NoteError(sqlite3* db, int rc);

  std::string folder_;
  std::string path_;
  std::string movedAside_;
  std::string lastError_;
  size_t salvaged_ = 0;
  State state_ = State::MemoryOnly;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::map<std::string, PrefValue> values_;
  bool batching_ = false;
  std::vector<Op> pending_;
  // Writes the file has not taken yet, the last one per key, oldest first.
  std::vector<Op> unsaved_;
  bool closed_ = false;
  bool failing_ = false;  // a line said the store cannot write
};

}  // namespace engine
