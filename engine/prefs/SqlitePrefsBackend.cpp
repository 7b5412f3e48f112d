#include "engine/prefs/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

// The smallest page SQLite writes: a shorter file that is not empty is no database.
constexpr off_t kSmallestDatabase = 512;
// How far past the last readable row a salvage looks for more, when the table's size is unknown.
constexpr sqlite3_int64 kSalvageReach = 10000;

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Only these say the file itself is damaged; every other error leaves it where it is.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exists(const std::string& path, struct stat* st = nullptr) {
  struct stat own{};
  return ::lstat(path.c_str(), st ? st : &own) == 0;
}

// A journal with content that an immutable read would pass over.
bool HasJournalContent(const std::string& path) {
  struct stat st{};
  return ::lstat((path + "-wal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// A read-only URI for `path`; `immutable` also skips the journal and every lock, for a folder
// where SQLite cannot make its shared-memory file.
std::string ReadOnlyUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Makes the store's file, owner-only, where there is none. False with `why` when it cannot.
bool MakeStoreFile(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == EEXIST) return true;
  why = ErrnoText(errno);
  return false;
}

std::optional<PrefValue> ColumnValue(sqlite3_stmt* s, int typeColumn) {
  switch (sqlite3_column_int(s, typeColumn)) {
    case kInt:
      return static_cast<int>(sqlite3_column_int64(s, typeColumn + 1));
    case kFloat:
      return static_cast<float>(sqlite3_column_double(s, typeColumn + 1));
    case kString: {
      const char* v = reinterpret_cast<const char*>(sqlite3_column_blob(s, typeColumn + 1));
      return std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(s, typeColumn + 1)));
    }
    default:
      return std::nullopt;
  }
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(s, column));
  return std::string(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

// True also when the schema cannot be read: such a file is not taken for a new one.
bool HasPrefsTable(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  bool known = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1,
                                  &s, nullptr) == SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW;
  bool has = !known || sqlite3_column_int(s, 0) > 0;
  sqlite3_finalize(s);
  return has;
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(const std::string& folder) : folder_(folder) {
  path_ = (fs::path(folder) / kFileName).string();
  OpenFile();
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  if (!closed_) {
    // No line from here: the program may be past its logger. Close() says what is lost.
    if (batching_) EndBatch();
    if (state_ != State::MemoryOnly) WriteUnsaved();
  }
  CloseDb();
}

void SqlitePrefsBackend::OpenFile() {
  std::string why;
  if (!MakeOwnerOnlyFolder(folder_, why)) {
    Log::Error("The data folder " + folder_ + " cannot hold the preference store (" + why +
               "); the game keeps its preferences in memory only");
    return;
  }
  std::error_code ec;
  std::string absolute = fs::absolute(path_, ec).string();
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (vfs && absolute.size() >= static_cast<size_t>(vfs->mxPathname)) {
    Log::Error("The preference store " + path_ + " has a path too long for SQLite (" + std::to_string(absolute.size()) +
               " characters, at most " + std::to_string(vfs->mxPathname - 1) +
               "); the game keeps its preferences in memory only");
    return;
  }

  struct stat st{};
  if (Exists(path_, &st)) {
    if (S_ISLNK(st.st_mode)) {
      Log::Error("The preference store " + path_ +
                 " is a symbolic link, which the game does not follow; it keeps its preferences in memory only");
      return;
    }
    if (!S_ISREG(st.st_mode)) {
      Log::Error("The preference store " + path_ +
                 " is not a plain file; the game leaves it as it is and keeps its preferences in memory only");
      return;
    }
    if (st.st_size == 0 && !HasJournalContent(path_)) {
      Log::Error("The preference store " + path_ + " is empty (0 bytes); the game starts with an empty store");
    } else if (st.st_size > 0 && st.st_size < kSmallestDatabase) {
      Salvage("only " + Count(static_cast<size_t>(st.st_size), "byte", "bytes") + " long, too short for a database");
      return;
    }
  } else if (!MakeStoreFile(path_, why)) {
    // Nothing stored yet: the launch's values may be written once the folder takes a file.
    state_ = State::ReadOnly;
    failing_ = true;
    Log::Error("The preference store " + path_ + " cannot be made (" + why +
               "); the game keeps its preferences in memory until it can store them");
    return;
  }

  Scan open = OpenForWriting(true);
  if (open.rc == SQLITE_OK) {
    values_ = std::move(open.values);
    state_ = State::Writable;
    return;
  }
  if (open.damaged) {
    Salvage(lastError_);
    return;
  }
  const std::string whyNot = lastError_;
  Scan read = ReadOnlyScan();
  values_ = std::move(read.values);
  if (read.rc == SQLITE_OK) {
    state_ = State::ReadOnly;
    failing_ = true;
    Log::Error("The preference store " + path_ + " cannot be written (" + whyNot + "); the game goes on with the " +
               Count(values_.size(), "value", "values") +
               " read from it and keeps its changes in memory until it can store them");
  } else if (read.damaged) {
    salvaged_ = values_.size();
    Log::Error("The preference store " + path_ + " is damaged (" + lastError_ + ") and cannot be written (" + whyNot +
               "); the game goes on with the " + Count(values_.size(), "value", "values") +
               " it could read, leaves the file as it is and keeps its preferences in memory only");
  } else {
    Log::Error("The preference store " + path_ + " cannot be read (" + whyNot +
               "); the game leaves it as it is and keeps its preferences in memory only");
  }
}

void SqlitePrefsBackend::NoteError(sqlite3* db, int rc) {
  lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (lastError_.empty() || lastError_ == "not an error") lastError_ = sqlite3_errstr(rc);
  // What the system said, where SQLite's own words are vague ("unable to open database file").
  // A missing file is mostly SQLite looking for a journal; that would only mislead.
  int os = db ? sqlite3_system_errno(db) : 0;
  if (os != 0 && os != ENOENT) lastError_ += ": " + ErrnoText(os);
}

SqlitePrefsBackend::Scan SqlitePrefsBackend::OpenForWriting(bool load) {
  CloseDb();
  Scan scan;
  auto failed = [&](int rc) {
    if (rc == SQLITE_OK) rc = SQLITE_ERROR;
    NoteError(db_, rc);
    scan.rc = rc;
    scan.damaged = IsDamage(rc);
    CloseDb();
    return scan;
  };
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  // SQLite falls back to reading a file it may not write; that is no store for writing.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    lastError_ = "the file can only be read";
    scan.rc = SQLITE_READONLY;
    CloseDb();
    return scan;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 250);  // someone else holding the file: do not stall the frame
  if (load) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(check);
    std::string problem = rc == SQLITE_ROW ? ColumnText(check, 0) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failed(rc);
    if (problem != "ok") {
      lastError_ = "integrity check: " + problem;
      scan.rc = SQLITE_CORRUPT;
      scan.damaged = true;
      CloseDb();
      return scan;
    }
  }
  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  if (load) {
    Scan rows = ReadRows(db_, false);
    if (rows.rc != SQLITE_OK) return failed(rows.rc);
    scan.values = std::move(rows.values);
  }
#ifdef __EMSCRIPTEN__
  // The browser's files live in memory and go to IndexedDB whole: one file, complete after
  // every commit, which the page can copy at once.
  const char* journal = "PRAGMA journal_mode=DELETE";
#else
  // WAL with NORMAL: a commit is in the operating system's hands when it returns, which a
  // killed process cannot undo.
  const char* journal = "PRAGMA journal_mode=WAL";
#endif
  for (const char* sql : {journal, "PRAGMA synchronous=NORMAL"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }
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
  lastError_.clear();
  return scan;
}

SqlitePrefsBackend::Scan SqlitePrefsBackend::ReadOnlyScan() {
  Scan scan;
  scan.rc = SQLITE_CANTOPEN;
  for (bool immutable : {false, true}) {
    // An immutable read would pass over changes still in the journal.
    if (immutable && HasJournalContent(path_)) break;
    sqlite3* db = nullptr;
    std::string uri = ReadOnlyUri(path_, immutable);
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, 250);
      sqlite3_stmt* check = nullptr;
      rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        std::string problem = rc == SQLITE_ROW ? ColumnText(check, 0) : "";
        sqlite3_finalize(check);
        if (rc == SQLITE_ROW && problem != "ok") {
          scan = ReadRows(db, true);
          lastError_ = "integrity check: " + problem;
          scan.rc = SQLITE_CORRUPT;
          scan.damaged = true;
          sqlite3_close_v2(db);
          return scan;
        }
        if (rc == SQLITE_ROW) {
          scan = ReadRows(db, false);
          if (scan.rc == SQLITE_OK) {
            sqlite3_close_v2(db);
            return scan;
          }
          rc = scan.rc;
        }
      }
    }
    NoteError(db, rc);
    if (IsDamage(rc)) {
      std::string why = lastError_;
      if (db) scan = ReadRows(db, true);
      lastError_ = why;
      scan.rc = rc;
      scan.damaged = true;
      sqlite3_close_v2(db);
      return scan;
    }
    scan.rc = rc;
    sqlite3_close_v2(db);
  }
  return scan;
}

// Every row of the table. With `salvage`, a read that fails part-way goes on row by row past
// the damage, so a damaged page costs only the rows on it.
SqlitePrefsBackend::Scan SqlitePrefsBackend::ReadRows(sqlite3* db, bool salvage) {
  Scan scan;
  sqlite3_int64 lastRow = 0;
  auto take = [&](sqlite3_stmt* s, int first) {
    std::string key = ColumnText(s, first);
    if (auto value = ColumnValue(s, first + 1)) {
      scan.values.emplace(std::move(key), std::move(*value));
    } else {
      Log::Error("The preference " + key + " has an unknown type and is left out");
    }
  };
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs NOT INDEXED", -1, &select, nullptr);
  if (rc == SQLITE_ERROR && !HasPrefsTable(db)) return scan;  // a store that was never written
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      lastRow = sqlite3_column_int64(select, 0);
      take(select, 1);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) NoteError(db, rc);
  sqlite3_finalize(select);
  scan.rc = rc;
  if (rc == SQLITE_OK || !salvage) return scan;

  sqlite3_int64 lastId = lastRow + kSalvageReach;
  sqlite3_stmt* top = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT max(rowid) FROM prefs", -1, &top, nullptr) == SQLITE_OK &&
      sqlite3_step(top) == SQLITE_ROW && sqlite3_column_type(top, 0) == SQLITE_INTEGER) {
    lastId = std::max(lastRow, sqlite3_column_int64(top, 0));
  }
  sqlite3_finalize(top);
  sqlite3_stmt* one = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs WHERE rowid = ?1", -1, &one, nullptr) == SQLITE_OK) {
    for (sqlite3_int64 id = lastRow + 1; id <= lastId; ++id) {
      sqlite3_bind_int64(one, 1, id);
      if (sqlite3_step(one) == SQLITE_ROW) take(one, 0);
      sqlite3_reset(one);
    }
  }
  sqlite3_finalize(one);
  return scan;
}

void SqlitePrefsBackend::Salvage(const std::string& why) {
  Scan read = ReadOnlyScan();
  std::map<std::string, PrefValue> saved = std::move(read.values);
  salvaged_ = saved.size();
  std::string target, moveWhy;
  if (!MoveAside(target, moveWhy)) {
    values_ = std::move(saved);
    state_ = State::MemoryOnly;
    Log::Error("The preference store " + path_ + " is damaged (" + why + ") and cannot be moved aside (" + moveWhy +
               "); the game goes on with the " + Count(values_.size(), "value", "values") +
               " it could read, leaves the file as it is and keeps its preferences in memory only");
    return;
  }
  movedAside_ = target;
  std::string head = "The preference store " + path_ + " could not be read (" + why + "); it was moved to " + target;
  if (!StartFresh(saved)) {
    // The place is free again: what was read waits in memory, all of it, for a later write.
    values_ = saved;
    state_ = State::ReadOnly;
    failing_ = true;
    std::vector<Op> all;
    for (auto& [key, value] : saved) all.push_back({Op::Put, key, value});
    Keep(all);
    Log::Error(head + ", and a fresh store cannot be made (" + lastError_ + "); the game keeps the " +
               Count(saved.size(), "value", "values") + " saved from it in memory until it can store them");
    return;
  }
  values_ = std::move(saved);
  state_ = State::Writable;
  Log::Error(head + (values_.empty() ? std::string(" and the game starts with an empty store")
                                     : " and the game goes on with the " + Count(values_.size(), "value", "values") +
                                           " saved from it into a fresh store"));
}

bool SqlitePrefsBackend::MoveAside(std::string& target, std::string& why) {
  CloseDb();
  target = path_ + ".corrupt-" + TimeStamp();
  for (int n = 2; Exists(target); ++n) target = path_ + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    why = ErrnoText(errno);
    return false;
  }
  // The journals belong to the old file and go with it: left behind, one would be replayed into
  // the fresh store. If one cannot go, the file comes back and stays as it was.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string from = path_ + suffix;
    if (!Exists(from)) continue;
    if (::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      why = std::string("its journal ") + from + " cannot be moved: " + ErrnoText(errno);
      ::rename(target.c_str(), path_.c_str());
      return false;
    }
  }
  // The shared-memory index holds nothing of its own; SQLite makes it again.
  struct stat st{};
  std::string shm = path_ + "-shm";
  if (::lstat(shm.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(shm.c_str());
  return true;
}

bool SqlitePrefsBackend::StartFresh(const std::map<std::string, PrefValue>& values) {
  std::string why;
  if (!MakeStoreFile(path_, why)) {
    lastError_ = why;
    return false;
  }
  if (OpenForWriting(false).rc != SQLITE_OK) return false;
  if (values.empty()) return true;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  for (auto& [key, value] : values) {
    if (!Run({Op::Put, key, value})) {
      std::string keep = lastError_;
      Exec("ROLLBACK");
      lastError_ = keep;
      CloseDb();
      return false;
    }
  }
  if (Exec("COMMIT")) return true;
  std::string keep = lastError_;
  Exec("ROLLBACK");
  lastError_ = keep;
  CloseDb();
  return false;
}

void SqlitePrefsBackend::CloseDb() {
  for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePrefsBackend::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database file");
  int os = db_ ? sqlite3_system_errno(db_) : 0;
  if (os != 0 && os != ENOENT) lastError_ += ": " + ErrnoText(os);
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

void SqlitePrefsBackend::Keep(const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    if (op.kind == Op::DeleteAll) {
      unsaved_.clear();
    } else {
      for (auto it = unsaved_.begin(); it != unsaved_.end(); ++it) {
        if (it->kind != Op::DeleteAll && it->key == op.key) {
          unsaved_.erase(it);
          break;
        }
      }
    }
    unsaved_.push_back(op);
  }
}

// `ops` join what waits in memory, and all of it goes to the file in one commit. The first
// failure says so in one line; the first success after it says the store is written again.
bool SqlitePrefsBackend::Commit(const std::vector<Op>& ops) {
  if (state_ == State::MemoryOnly) {
    lastError_ = "the store keeps to memory in this launch";
    return false;
  }
  Keep(ops);
  if (WriteUnsaved()) {
    if (failing_) {
      failing_ = false;
      Log::Info("The preference store " + path_ + " takes writes again; the values kept in memory are stored");
    }
    return true;
  }
  if (!failing_) {
    failing_ = true;
    std::string what = ops.size() != 1               ? "a group of preferences"
                       : ops[0].kind == Op::Put      ? "the preference " + ops[0].key
                       : ops[0].kind == Op::Delete   ? "the deletion of the preference " + ops[0].key
                                                     : "the deletion of the preferences";
    Log::Error("Could not store " + what + " (" + lastError_ +
               "); the game goes on with the values in memory until it can store them");
  }
  return false;
}

bool SqlitePrefsBackend::WriteUnsaved() {
  if (unsaved_.empty()) return true;
  if (state_ == State::ReadOnly || !db_) {
    std::string why;
    if (!MakeStoreFile(path_, why)) {
      lastError_ = why;
      return false;
    }
    if (OpenForWriting(false).rc != SQLITE_OK) return false;
    state_ = State::Writable;
  }
  bool ok;
  if (unsaved_.size() == 1) {
    ok = Run(unsaved_.front());
  } else {
    ok = Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < unsaved_.size(); ++i) ok = Run(unsaved_[i]);
    ok = ok && Exec("COMMIT");
    if (!ok && db_ && !sqlite3_get_autocommit(db_)) {
      std::string keep = lastError_;
      Exec("ROLLBACK");
      lastError_ = keep;
    }
  }
  if (!ok) {
    // The next try opens the file afresh: a connection that failed may never write again.
    CloseDb();
    state_ = State::ReadOnly;
    return false;
  }
  std::vector<Op> written = std::move(unsaved_);
  unsaved_.clear();
  for (const Op& op : written) {
    if (op.kind == Op::Put) Stored(op.key, op.value);
  }
  return true;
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
  return Commit({op});
}

void SqlitePrefsBackend::Delete(const std::string& key) {
  values_.erase(key);
  Op op{Op::Delete, key, 0};
  if (batching_) {
    pending_.push_back(std::move(op));
  } else {
    Commit({op});
  }
}

void SqlitePrefsBackend::DeleteAll() {
  values_.clear();
  Op op{Op::DeleteAll, {}, 0};
  if (batching_) {
    pending_.clear();
    pending_.push_back(std::move(op));
  } else {
    Commit({op});
  }
}

// Every write is committed at once; what a failed write left in memory gets another try.
void SqlitePrefsBackend::Save() {
  if (!unsaved_.empty()) Commit({});
}

void SqlitePrefsBackend::BeginBatch() { batching_ = true; }

bool SqlitePrefsBackend::EndBatch() {
  batching_ = false;
  std::vector<Op> ops = std::move(pending_);
  pending_.clear();
  if (ops.empty()) return true;
  return Commit(ops);
}

void SqlitePrefsBackend::Close() {
  if (closed_) return;
  closed_ = true;
  if (batching_) EndBatch();
  if (state_ == State::MemoryOnly || WriteUnsaved()) return;
  Log::Error("The preference store " + path_ + " could not take the last " +
             Count(unsaved_.size(), "change", "changes") + " of this launch (" + lastError_ +
             "); it keeps the values it had before them");
}

}  // namespace engine
