#include "engine/prefs/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Errors that say nothing about the file itself: it is left where it is.
bool FileMayBeSound(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

void MakeOwnerOnlyFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  ::chmod(path.c_str(), 0600);
}
}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  ::chmod(folder.c_str(), 0700);
  path_ = (fs::path(folder) / kFileName).string();

  int rc = TryOpen();
  if (rc == SQLITE_OK) return;
  if (FileMayBeSound(rc)) {
    Log::Error("The preference store " + path_ + " could not be opened (" + lastError_ +
               "); the game keeps its preferences in memory only");
    return;
  }
  MoveAside(lastError_);
  if (TryOpen() != SQLITE_OK) {
    Log::Error("The preference store " + path_ + " could not be made (" + lastError_ +
               "); the game keeps its preferences in memory only");
  }
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  if (batching_) EndBatch();
  Close();
}

int SqlitePrefsBackend::TryOpen() {
  Close();
  MakeOwnerOnlyFile(path_);
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failed = [&](int code) {
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    Close();
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  };
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(db_, 250);  // another copy of the game holding the file: do not stall the frame
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(check);
  bool ok = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  std::string problem = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (!ok) {
    if (rc != SQLITE_ROW) return failed(rc);
    lastError_ = "integrity check: " + problem;
    Close();
    return SQLITE_CORRUPT;
  }

  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);

  std::map<std::string, PrefValue> loaded;
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_int(select, 1)) {
      case kInt:
        loaded[key] = static_cast<int>(sqlite3_column_int64(select, 2));
        break;
      case kFloat:
        loaded[key] = static_cast<float>(sqlite3_column_double(select, 2));
        break;
      case kString: {
        const char* v = reinterpret_cast<const char*>(sqlite3_column_blob(select, 2));
        loaded[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        break;
      }
      default:
        Log::Error("The preference " + key + " has an unknown type and is left out");
        break;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failed(rc);

  // Only a file found sound is changed: WAL with NORMAL, where a commit is in the operating
  // system's hands when it returns, which a killed process cannot undo.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }
  // The WAL and shared-memory files take the database file's mode; the pair may be left over
  // from an older run, so they are made owner-only as well.
  ::chmod((path_ + "-wal").c_str(), 0600);
  ::chmod((path_ + "-shm").c_str(), 0600);

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
       &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &delete_},
      {"DELETE FROM prefs", &deleteAll_},
  };
  for (auto& [sql, stmt] : statements) {
    rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }
  values_ = std::move(loaded);
  lastError_.clear();
  return SQLITE_OK;
}

void SqlitePrefsBackend::Close() {
  for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePrefsBackend::MoveAside(const std::string& why) {
  std::string target = path_ + ".corrupt-" + TimeStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = path_ + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  fs::rename(path_, target, ec);
  if (ec) {
    // Without the rename the file would be opened again as it is: take it out of the way.
    Log::Error("The preference store " + path_ + " could not be read (" + why + ") nor moved aside (" +
               ec.message() + ")");
    fs::remove(path_, ec);
  } else {
    movedAside_ = target;
    Log::Error("The preference store " + path_ + " could not be read (" + why + "); it was moved to " + target +
               " and the game starts with an empty store");
  }
  // The journal belongs to the old file: it goes with it, or it would be replayed into the new one.
  fs::rename(path_ + "-wal", target + "-wal", ec);
  if (ec) fs::remove(path_ + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
}

void SqlitePrefsBackend::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database file");
}

bool SqlitePrefsBackend::Exec(const char* sql) {
  if (!db_) return false;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Fail(sql);
  return false;
}

bool SqlitePrefsBackend::Run(const Op& op) {
  if (!db_) {
    Fail("write");
    return false;
  }
  sqlite3_stmt* s = op.kind == Op::Put ? upsert_ : op.kind == Op::Delete ? delete_ : deleteAll_;
  if (op.kind != Op::DeleteAll) {
    sqlite3_bind_text(s, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
  }
  if (op.kind == Op::Put) {
    if (auto* i = std::get_if<int>(&op.value)) {
      sqlite3_bind_int(s, 2, kInt);
      sqlite3_bind_int64(s, 3, *i);
    } else if (auto* f = std::get_if<float>(&op.value)) {
      sqlite3_bind_int(s, 2, kFloat);
      sqlite3_bind_double(s, 3, *f);
    } else {
      const auto& text = std::get<std::string>(op.value);
      sqlite3_bind_int(s, 2, kString);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) Fail("write");
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}

std::optional<PrefValue> SqlitePrefsBackend::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SqlitePrefsBackend::Put(const std::string& key, const PrefValue& value) {
  values_[key] = value;
  Op op{Op::Put, key, value};
  if (batching_) {
    pending_.push_back(std::move(op));
    return true;
  }
  return Run(op);
}

void SqlitePrefsBackend::Delete(const std::string& key) {
  values_.erase(key);
  Op op{Op::Delete, key, 0};
  if (batching_) {
    pending_.push_back(std::move(op));
  } else if (!Run(op)) {
    Log::Error("Could not delete the preference " + key + " (" + lastError_ + ")");
  }
}

void SqlitePrefsBackend::DeleteAll() {
  values_.clear();
  Op op{Op::DeleteAll, {}, 0};
  if (batching_) {
    pending_.clear();
    pending_.push_back(std::move(op));
  } else if (!Run(op)) {
    Log::Error("Could not delete the preferences (" + lastError_ + ")");
  }
}

// Every write is already committed; there is nothing left to flush.
void SqlitePrefsBackend::Save() {}

void SqlitePrefsBackend::BeginBatch() { batching_ = true; }

bool SqlitePrefsBackend::EndBatch() {
  batching_ = false;
  std::vector<Op> ops = std::move(pending_);
  pending_.clear();
  if (ops.empty()) return true;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  for (const Op& op : ops) {
    if (!Run(op)) {
      std::string why = lastError_;
      Exec("ROLLBACK");
      lastError_ = why;
      return false;
    }
  }
  if (Exec("COMMIT")) return true;
  std::string why = lastError_;
  Exec("ROLLBACK");
  lastError_ = why;
  return false;
}

}  // namespace engine
