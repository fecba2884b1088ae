#include "io/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/xattr.h>

namespace vemo::engine {
#endif

// A folder opens for reading here and then reads as empty: it is no more a
// readable document or configuration file than a missing one.
FILE* openFileForReading(const char* path) {
  if (!path) return nullptr;
  FILE* file = std::fopen(path, "rb");
  struct stat info;
  if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

FILE* openFileForWriting(const char* path) {
  if (!path) return nullptr;
  return std::fopen(path, "wb");
}

FILE* createPrivateFile(const char* path) {
  if (!path) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w+b");
  if (!file) {
    const int error = errno;
    close(fd);
    unlink(path);
    errno = error;
  }
  return file;
}

void closeFile(FILE* file) {
  if (file) std::fclose(file);
}

bool readFileTimes(FILE* file, int64_t times[2]) {
  if (!file) return false;
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return false;
  times[0] = static_cast<int64_t>(info.st_atime);
  times[1] = static_cast<int64_t>(info.st_mtime);
  return true;
}

bool setFileTimes(const char* path, const int64_t times[2]) {
  if (!path) return false;
  struct timeval values[2];
  for (int i = 0; i < 2; ++i) {
    values[i].tv_sec = static_cast<time_t>(times[i]);
    values[i].tv_usec = 0;
  }
  return utimes(path, values) == 0;
}

bool readFileIdentity(const char* path, FileIdentity* identity) {
  struct stat info;
  if (!path || !identity || stat(path, &info) != 0) return false;
  identity->links = static_cast<uint64_t>(info.st_nlink);
  identity->owner = static_cast<uint32_t>(info.st_uid);
  identity->group = static_cast<uint32_t>(info.st_gid);
  return true;
}

#if defined(__linux__)
// Every extended attribute of the original, set on the copy. Attributes of
// the kernel's own (a security label the copy got already) may refuse to be
// set; they count as kept when the copy already holds the same value.
static bool copyExtendedAttributes(const char* original, int target) {
  ssize_t size = listxattr(original, nullptr, 0);
  if (size < 0) return errno == ENOTSUP;  // nothing the file system keeps
  if (size == 0) return true;
  std::vector<char> names(static_cast<size_t>(size));
  size = listxattr(original, names.data(), names.size());
  if (size < 0) return false;
  for (size_t at = 0; at < static_cast<size_t>(size);) {
    const char* name = names.data() + at;
    at += std::char_traits<char>::length(name) + 1;
    ssize_t length = getxattr(original, name, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> value(static_cast<size_t>(length));
    length = getxattr(original, name, value.data(), value.size());
    if (length < 0) return false;
    if (fsetxattr(target, name, value.data(), static_cast<size_t>(length), 0) == 0) continue;
    std::vector<char> present(value.size() + 1);
    ssize_t had = fgetxattr(target, name, present.data(), present.size());
    if (had != length || !std::equal(value.begin(), value.begin() + length, present.begin()))
      return false;
  }
  return true;
}
#endif

bool copyFileIdentity(const char* original, const FileIdentity& identity, FILE* file) {
  if (!original || !file) return false;
  const int target = fileno(file);
  struct stat info;
  if (fstat(target, &info) != 0) return false;
  if ((info.st_uid != identity.owner || info.st_gid != identity.group) &&
      fchown(target, static_cast<uid_t>(identity.owner), static_cast<gid_t>(identity.group)) != 0)
    return false;
#if defined(__linux__)
  return copyExtendedAttributes(original, target);
#else
  return true;
#endif
}

bool truncateOpenFile(FILE* file, int64_t size) {
  if (!file) return false;
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

// POSIX streams never translate newlines, so there is no mode to switch.
int setStreamByteMode(FILE* stream) {
  (void)stream;
  return STREAM_MODE_NONE;
}

void restoreStreamMode(FILE* stream, int previousMode) {
  (void)stream;
  (void)previousMode;
}

bool isTerminal(FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

const char* readEnvironment(const char* name) {
  if (!name) return nullptr;
  return std::getenv(name);
}

const char* homeDirectory() {
  return readEnvironment("HOME");
}
}  // namespace vemo::engine
