#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fileio {

namespace {

SafeFile* open_files = nullptr;  // every SafeFile with a temporary file

// The stream of a SafeFile writes through this, so that the first failing
// write's error is kept for the report (stdio itself keeps only a flag).
ssize_t sink_write(void* cookie, const char* data, std::size_t size) {
  auto* sink = static_cast<SafeFile::Sink*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(sink->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (sink->error == 0) sink->error = n < 0 ? errno : EIO;
      return 0;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int sink_close(void* cookie) {
  auto* sink = static_cast<SafeFile::Sink*>(cookie);
  int fd = sink->fd;
  sink->fd = -1;
  if (fd >= 0 && ::close(fd) != 0 && sink->error == 0) sink->error = errno;
  return 0;
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A temporary name of ours for `base`: "." base "." and the six characters
// that mkostemp puts in place of "XXXXXX".
bool is_temporary_of(const char* entry, const std::string& base) {
  std::size_t n = std::strlen(entry);
  if (n != base.size() + 8 || entry[0] != '.' || entry[base.size() + 1] != '.') return false;
  if (std::strncmp(entry + 1, base.data(), base.size()) != 0) return false;
  for (std::size_t i = base.size() + 2; i < n; ++i) {
    char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

}  // namespace

SafeFile::SafeFile(std::string name) : name_(std::move(name)) {}

SafeFile::~SafeFile() {
  discard();
}

void SafeFile::discard_all() {
  while (open_files) open_files->discard();
}

void SafeFile::discard() {
  int saved = errno;
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  finished_ = false;
  if (prev_) prev_->next_ = next_;
  if (next_) next_->prev_ = prev_;
  if (open_files == this) open_files = next_;
  prev_ = next_ = nullptr;
  errno = saved;
}

bool SafeFile::attach(int fd) {
  sink_ = Sink{fd, 0};
  stream_ = ::fopencookie(&sink_, "w", {nullptr, sink_write, nullptr, sink_close});
  if (!stream_) {
    ::close(fd);
    sink_.fd = -1;
    return false;
  }
  std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
  return true;
}

bool SafeFile::open() {
  discard();
  target_ = name_;
  struct stat st;
  if (::lstat(name_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(name_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  exists_ = ::stat(target_.c_str(), &st) == 0;
  if (exists_) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(st.st_mode)) {  // a device or a pipe: nothing to replace
      int fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      return fd >= 0 && attach(fd);
    }
    // A file its owner made read-only stays protected, as with writing in place.
    if (::access(target_.c_str(), W_OK) != 0) return false;
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
  }
  std::string slash_free = target_.substr(folder_of(target_).size());
  std::string temp = folder_of(target_) + "." + slash_free + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  temp_ = temp;
  next_ = open_files;
  if (next_) next_->prev_ = this;
  open_files = this;
  if (!attach(fd)) {
    discard();
    return false;
  }
  return true;
}

bool SafeFile::finish() {
  if (finished_) return true;
  if (!stream_) {
    errno = EBADF;
    return false;
  }
  // Flush, then, for a temporary file, set its permissions, sync it and close
  // it; the first failure of any write counts.
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_) && sink_.error == 0;
  if (ok && !temp_.empty()) {
    mode_t mode = mode_;
    if (!exists_) {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(sink_.fd, mode) != 0) sink_.error = errno;
    if (exists_ && ::geteuid() == 0 && ::fchown(sink_.fd, uid_, gid_) != 0) {
      // keeping the owner is best effort
    }
    if (sink_.error == 0 && ::fsync(sink_.fd) != 0) sink_.error = errno;
  }
  std::FILE* f = stream_;
  stream_ = nullptr;
  std::fclose(f);
  if (!ok || sink_.error != 0) {
    int e = sink_.error ? sink_.error : EIO;
    discard();
    errno = e;
    return false;
  }
  finished_ = true;
  return true;
}

bool SafeFile::commit() {
  if (!finish()) return false;
  if (temp_.empty()) {
    finished_ = false;
    return true;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    int e = errno;
    discard();
    errno = e;
    return false;
  }
  temp_.clear();
  discard();  // leaves the list of open files
  remove_leftovers();
  std::string folder = folder_of(target_);
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void SafeFile::remove_leftovers() const {
  std::string folder = folder_of(target_);
  std::string base = target_.substr(folder.size());
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  int saved = errno;
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!is_temporary_of(entry->d_name, base)) continue;
    // Another SafeFile of this process may be writing the same name right now.
    bool in_use = false;
    for (const SafeFile* f = open_files; f; f = f->next_)
      if (f->temp_ == folder + entry->d_name) in_use = true;
    struct stat st;
    std::string path = folder + entry->d_name;
    if (!in_use && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      ::unlink(path.c_str());
  }
  ::closedir(dir);
  errno = saved;
}

}  // namespace fileio
