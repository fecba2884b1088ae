#include "io/platform.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>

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

// POSIX streams never translate newlines, so there is no mode to switch.
int setStreamByteMode(FILE* stream) {
  (void)stream;
  return STREAM_MODE_NONE;
}

void restoreStreamMode(FILE* stream, int previousMode) {
  (void)stream;
  (void)previousMode;
}

const char* readEnvironment(const char* name) {
  if (!name) return nullptr;
  return std::getenv(name);
}

const char* homeDirectory() {
  return readEnvironment("HOME");
}
