#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace sky {
namespace {

std::mutex gFaultMutex;
AtomicWriteFault gFault;

bool Continue(AtomicWriteStep step) {
  std::lock_guard lock(gFaultMutex);
  return !gFault || gFault(step);
}

AtomicWriteResult Fail(const std::filesystem::path& path, const char* what, int err) {
  return {false, std::string(what) + " '" + path.string() + "': " + std::strerror(err)};
}

// The temporary name is unique per process and call, so two writers never share one.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  auto name = path.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
              std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

bool WriteAll(int fd, const std::byte* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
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

AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(path, std::as_bytes(std::span(text.data(), text.size())));
}

AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  const auto tmp = TemporaryFor(path);
  if (!Continue(AtomicWriteStep::OpenTemporary)) return {false, "write stopped before open (test fault)"};
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(tmp, "cannot create temporary file", errno);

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
  if (::fsync(fd) != 0) return abandon("cannot flush");
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(tmp, "cannot close", err);
  }
  if (!Continue(AtomicWriteStep::Rename)) return {false, "write stopped before rename (test fault)"};
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(path, "cannot replace", err);
  }
  if (!Continue(AtomicWriteStep::FlushFolder)) return {true, {}};  // the new file is in place already
  auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    ::fsync(dirfd);  // best effort: some file systems refuse fsync on folders
    ::close(dirfd);
  }
  return {true, {}};
}

}  // namespace sky
