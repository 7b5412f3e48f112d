#pragma once
// Real faults for the store's tests, where the machine allows them: a file-size limit (the
// disk-full case without root), a small tmpfs, a read-only bind mount, an immutable folder, and a
// SQLite VFS whose reads fail. Each guard undoes its fault when it goes; a fault the machine
// refuses leaves `why` set so the test can skip with it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace faults {

inline std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Mounts made from here on vanish with the test's process.
inline bool PrivateMounts(std::string& why) {
  static bool done = false;
  if (done) return true;
  if (::unshare(CLONE_NEWNS) != 0) {
    why = Errno("unshare(CLONE_NEWNS)");
    return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = Errno("mount --make-rprivate /");
    return false;
  }
  done = true;
  return true;
}

class Mount {
 public:
  // A tmpfs of `bytes` on `dir`.
  static Mount Tmpfs(const std::string& dir, size_t bytes) {
    Mount m(dir);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (PrivateMounts(m.why_) && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      m.why_ = Errno("mount -t tmpfs");
    }
    m.mounted_ = m.why_.empty();
    return m;
  }
  // `dir` over itself, read-only.
  static Mount ReadOnly(const std::string& dir) {
    Mount m(dir);
    if (PrivateMounts(m.why_)) {
      if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m.why_ = Errno("mount --bind");
      } else {
        m.mounted_ = true;
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
          m.why_ = Errno("mount -o remount,ro,bind");
        }
      }
    }
    return m;
  }
  Mount(Mount&& other) noexcept : dir_(other.dir_), why_(other.why_), mounted_(other.mounted_) {
    other.mounted_ = false;
  }
  ~Mount() { Undo(); }
  void Undo() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  explicit Mount(std::string dir) : dir_(std::move(dir)) {}
  std::string dir_;
  std::string why_;
  bool mounted_ = false;
};

// chattr +i on a folder: nothing in it can be made, renamed or removed, even by root.
class Immutable {
 public:
  explicit Immutable(const std::string& path) : path_(path) { Set(true); }
  ~Immutable() { Undo(); }
  void Undo() {
    if (set_) Set(false);
  }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  void Set(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
      why_ = Errno("FS_IOC_GETFLAGS");
    } else {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        why_ = Errno("chattr +i");
      } else {
        set_ = on;
      }
    }
    if (fd >= 0) ::close(fd);
  }
  std::string path_;
  std::string why_;
  bool set_ = false;
};

// No file of this process may grow past `bytes`: writes beyond fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { Undo(); }
  void Undo() {
    if (done_) return;
    done_ = true;
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool done_ = false;
};

// The default VFS, with reads that fail while `failReads` is set: a disk with bad sectors under
// a sound file. Installed as the default for as long as it lives.
class FailingReadsVfs {
 public:
  FailingReadsVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "failing-reads";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    Self() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingReadsVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    Self() = nullptr;
  }
  bool failReads = false;

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static FailingReadsVfs*& Self() {
    static FailingReadsVfs* self = nullptr;
    return self;
  }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FailingReadsVfs*>(vfs->pAppData);
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
      f->base.pMethods = nullptr;
      return rc;
    }
    self->methods_ = *f->real->pMethods;
    self->methods_.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
    self->methods_.xRead = [](sqlite3_file* x, void* buf, int n, sqlite3_int64 at) {
      if (Self() && Self()->failReads) return SQLITE_IOERR_READ;
      return Real(x)->pMethods->xRead(Real(x), buf, n, at);
    };
    self->methods_.xWrite = [](sqlite3_file* x, const void* buf, int n, sqlite3_int64 at) {
      return Real(x)->pMethods->xWrite(Real(x), buf, n, at);
    };
    self->methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return Real(x)->pMethods->xTruncate(Real(x), n); };
    self->methods_.xSync = [](sqlite3_file* x, int flags) { return Real(x)->pMethods->xSync(Real(x), flags); };
    self->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return Real(x)->pMethods->xFileSize(Real(x), n); };
    self->methods_.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
    self->methods_.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
    self->methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
      return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
    };
    self->methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
      return Real(x)->pMethods->xFileControl(Real(x), op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
      return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
    };
    self->methods_.xShmMap = [](sqlite3_file* x, int pg, int sz, int extend, void volatile** out) {
      return Real(x)->pMethods->xShmMap(Real(x), pg, sz, extend, out);
    };
    self->methods_.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
      return Real(x)->pMethods->xShmLock(Real(x), offset, n, flags);
    };
    self->methods_.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
    self->methods_.xShmUnmap = [](sqlite3_file* x, int del) { return Real(x)->pMethods->xShmUnmap(Real(x), del); };
    // No memory-mapped reads around the failing ones.
    self->methods_.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
      *out = nullptr;
      return SQLITE_OK;
    };
    self->methods_.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    f->base.pMethods = &self->methods_;
    return SQLITE_OK;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace faults
