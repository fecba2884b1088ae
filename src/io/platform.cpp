#include "io/platform.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>

FILE* openFileForReading(const char* path) {
  if (!path) return nullptr;
  return std::fopen(path, "rb");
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
