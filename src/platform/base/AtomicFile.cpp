/*
 * Replaces files atomically and reads them with a size limit. A write goes to a temporary file in
 * the target's folder, is flushed, closed and renamed over the target, and then the folder is
 * flushed; that order is what protects the old contents. Most system calls pass through small
 * wrappers that first ask DueFault whether a test wants them to fail, while Continue can stop a
 * write between steps. Both kinds of fault are shared by the process under one mutex. Errors
 * travel through errno, so it is saved before any cleanup call.
 */
#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace sky {
namespace {

std::mutex gFaultMutex;
AtomicWriteFault gFault;
std::vector<FileFault> gFileFaults;

bool Continue(AtomicWriteStep step) {
  std::lock_guard lock(gFaultMutex);
  // The hook runs with the mutex held, so it must not call the functions that set, inject or clear
  // faults: they take the same lock.
  return !gFault || gFault(step);
}

// The injected fault for this call, if one is due (its errno), else 0. `written` gets the short-write bytes.
int DueFault(FileCall call, std::size_t* written = nullptr) {
  std::lock_guard lock(gFaultMutex);
  for (FileFault& f : gFileFaults) {
    // With skip 2 and times 1, the first two matching calls pass, the third fails and the fourth
    // passes again. A times of -1 is not counted down, so it goes on failing. Spent entries stay
    // in the list until it is cleared.
    if (f.call != call || f.times == 0) continue;
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    if (f.times > 0) --f.times;
    if (written) *written = f.written;
    // The error must be non-zero to have an effect, since callers take 0 to mean no fault.
    return f.error;
  }
  return 0;
}

// The system calls of this file, each with its injectable failure.
int OpenFile(const char* path, int flags, FileCall call) {
  if (int e = DueFault(call)) {
    errno = e;
    return -1;
  }
  // The mode matters only when the flags create the file; open ignores it for plain reads.
  return ::open(path, flags, 0644);
}

ssize_t WriteSome(int fd, const std::byte* data, std::size_t size) {
  std::size_t shortBy = 0;
  if (int e = DueFault(FileCall::Write, &shortBy)) {
    // The cap at size keeps a large injected count from reading past the caller's buffer.
    if (shortBy > 0) return ::write(fd, data, std::min(shortBy, size));  // part reaches the disk, then the error
    errno = e;
    return -1;
  }
  return ::write(fd, data, size);
}

int SyncFile(int fd) {
  if (int e = DueFault(FileCall::Fsync)) {
    errno = e;
    return -1;
  }
  return ::fsync(fd);
}

int CloseFile(int fd) {
  if (int e = DueFault(FileCall::Close)) {
    ::close(fd);
    // Set after the real close, which could overwrite errno. Closing for real keeps an injected
    // failure from leaking the descriptor.
    errno = e;
    return -1;
  }
  return ::close(fd);
}

int RenameFile(const char* from, const char* to) {
  if (int e = DueFault(FileCall::Rename)) {
    errno = e;
    return -1;
  }
  return ::rename(from, to);
}

ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size) {
  if (int e = DueFault(FileCall::Read)) {
    errno = e;
    return -1;
  }
  return ::read(fd, data, size);
}

AtomicWriteResult Fail(const std::filesystem::path& path, const char* what, int err) {
  return {false, std::string(what) + " '" + path.string() + "': " + std::strerror(err)};
}

// Shared by CreateTemporary and RemoveStaleTemporaries, so the names written are the names
// recognised: "save.dat" gives "save.dat.tmp.".
std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp."; }

// A fresh temporary beside `path`, created exclusively. The name is unique per process and call; a name
// left by an earlier process with the same pid is skipped, never fatal.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& tmp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0;; ++attempt) {
    // Kept in the target's folder because rename cannot move a file across file systems. Process
    // 4242 would make save.dat.tmp.4242.0, then a higher number on its next call.
    tmp = path.parent_path() / (TemporaryPrefix(path) + std::to_string(::getpid()) + "." +
                                std::to_string(counter.fetch_add(1)));
    const int fd = OpenFile(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileCall::OpenWrite);
    // O_EXCL makes open fail with EEXIST when the name is taken, and only that error is worth
    // another number. Other errors return at once with errno intact for the caller.
    if (fd >= 0 || errno != EEXIST || attempt >= 1000) return fd;
  }
}

// Writes until nothing is left, since write may take only part: if 4 of 10 bytes go through, the
// next round starts at byte 4 with 6 to go. Empty input succeeds without a write.
bool WriteAll(int fd, const std::byte* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = WriteSome(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // a write that makes no progress: the disk took nothing more
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SetAtomicWriteFaultForTests(AtomicWriteFault fault) {
  std::lock_guard lock(gFaultMutex);
  gFault = std::move(fault);
}

void InjectFileFaultForTests(FileFault fault) {
  std::lock_guard lock(gFaultMutex);
  gFileFaults.push_back(fault);
}

void ClearFileFaultsForTests() {
  std::lock_guard lock(gFaultMutex);
  gFileFaults.clear();
}

AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(path, std::as_bytes(std::span(text.data(), text.size())));
}

AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  std::filesystem::path tmp;
  if (!Continue(AtomicWriteStep::OpenTemporary)) return {false, "write stopped before open (test fault)"};
  int fd = CreateTemporary(path, tmp);
  if (fd < 0) return Fail(tmp, "cannot create temporary file", errno);

  // For failures while fd is still open. After CloseFile it must not be used, as the number may
  // already belong to another file.
  auto abandon = [&](const char* what) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(tmp, what, err);
  };

  if (!Continue(AtomicWriteStep::WriteData)) {
    ::close(fd);
    return {false, "write stopped before data (test fault)"};
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon("cannot write");
  if (!Continue(AtomicWriteStep::FlushData)) {
    ::close(fd);
    return {false, "write stopped before flush (test fault)"};
  }
  // Flushed before the rename, or a power loss could leave the target's name on a file whose data
  // never reached the disk.
  if (SyncFile(fd) != 0) return abandon("cannot flush");
  // Close can still report a failed write, so the target is not replaced until it succeeds. The
  // descriptor is not closed a second time.
  if (CloseFile(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(tmp, "cannot close", err);
  }
  if (!Continue(AtomicWriteStep::Rename)) return {false, "write stopped before rename (test fault)"};
  if (RenameFile(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(path, "cannot replace", err);
  }
  if (!Continue(AtomicWriteStep::FlushFolder)) return {true, {}};  // the new file is in place already
  // A bare "save.dat" has an empty parent path, which open would refuse, so the current folder is
  // named instead.
  auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    ::fsync(dirfd);  // best effort: some file systems refuse fsync on folders
    ::close(dirfd);
  }
  return {true, {}};
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  // With two C strings this picks the wrapper above, not this function again, so injected rename
  // faults apply here too.
  if (RenameFile(from.c_str(), to.c_str()) == 0) return true;
  if (error) *error = std::strerror(errno);
  return false;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const std::string prefix = TemporaryPrefix(path);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return 0;
  int removed = 0;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    long pid = 0;
    auto [end, err] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // After the prefix, "4242.7" parses as pid 4242 and stops at the dot, so it qualifies. "4242"
    // without a dot and "abc.1" were not named by CreateTemporary and are left alone.
    if (err != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '.') continue;
    // This process writes from one thread and is not writing now; another live writer keeps its file.
    const bool ours = pid == static_cast<long>(::getpid());
    // Signal 0 delivers nothing and only tests whether the process exists. Any error but ESRCH,
    // such as EPERM for another user's process, counts as alive. Zero and negative pids are caught
    // first, because kill would take them as process groups.
    const bool gone = pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (!ours && !gone) continue;
    if (std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

ReadFileResult ReadFileLimited(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  ReadFileResult r;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
    r.status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    r.error = "'" + path.string() + "': " + std::strerror(err);
    return r;
  }
  // Checked before opening, since opening something like a named pipe could block.
  if (!S_ISREG(st.st_mode)) {
    r.status = ReadStatus::NotAFile;
    r.error = "'" + path.string() + "' is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    return r;
  }
  r.size = static_cast<std::uintmax_t>(st.st_size);
  if (r.size > maxBytes) {
    r.status = ReadStatus::TooLarge;
    r.error = "'" + path.string() + "' is " + std::to_string(r.size) + " bytes; the limit is " +
              std::to_string(maxBytes);
    return r;
  }
  const int fd = OpenFile(path.c_str(), O_RDONLY | O_CLOEXEC, FileCall::OpenRead);
  if (fd < 0) {
    r.status = ReadStatus::Unreadable;
    r.error = "cannot open '" + path.string() + "': " + std::strerror(errno);
    return r;
  }
  // Read at most one byte past the limit: a file that grew since the stat is still refused without reading it all.
  r.bytes.resize(static_cast<std::size_t>(r.size) + 1);
  std::size_t have = 0;
  // The spare byte lets an unchanged file finish without growing the buffer: 100 bytes fill 100 of
  // 101, and the next read returns 0 for the end.
  for (;;) {
    if (have == r.bytes.size()) {
      if (have > maxBytes) break;
      // With a limit of 10000 and a file that was 100 bytes at the stat, the buffer goes 101,
      // 4298, then 10001, where the cap holds.
      r.bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, have * 2 + 4096));
    }
    const ssize_t n = ReadSome(fd, r.bytes.data() + have, r.bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      r.bytes.clear();
      r.status = ReadStatus::Unreadable;
      r.error = "cannot read '" + path.string() + "': " + std::strerror(err);
      return r;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (have > maxBytes) {
    r.bytes.clear();
    r.status = ReadStatus::TooLarge;
    // This is only what was read, one byte past the limit; the file may be larger still.
    r.size = have;
    r.error = "'" + path.string() + "' is more than " + std::to_string(maxBytes) + " bytes";
    return r;
  }
  // Drops the unused tail, so bytes holds exactly the file's contents.
  r.bytes.resize(have);
  r.size = have;
  r.status = ReadStatus::Ok;
  return r;
}

}  // namespace sky
