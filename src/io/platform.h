#pragma once
// The engine's only door to the operating system: files in byte mode, file
// times, the standard streams' translation mode and the environment. No
// other file calls platform-specific functions.

#include <cstdint>
#include <cstdio>

namespace vemo::engine {

// Open in byte mode (no newline translation). Null when the file cannot be
// opened. Writing creates or truncates.
FILE* openFileForReading(const char* path);
FILE* openFileForWriting(const char* path);
void closeFile(FILE* file);  // null is ignored
// Creates a new file, for reading and writing, that only its owner may open;
// null (errno EEXIST) when the name is taken.
FILE* createPrivateFile(const char* path);

// Times are seconds since the epoch: times[0] last access, times[1] last
// modification. Both return false when the platform refuses.
bool readFileTimes(FILE* file, int64_t times[2]);
bool setFileTimes(const char* path, const int64_t times[2]);

// What a replacement of a file must keep. `links` counts the names of the
// file; owner and group are the platform's numbers.
struct FileIdentity {
  uint64_t links = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
};
bool readFileIdentity(const char* path, FileIdentity* identity);
// Gives the open file the owner, group and extended attributes of the file
// at `original`; false when any of them could not be carried over (the
// platform refused, or it has no such attributes to copy).
bool copyFileIdentity(const char* original, const FileIdentity& identity, FILE* file);
// Cuts an open file to `size` bytes.
bool truncateOpenFile(FILE* file, int64_t size);

// Switches a standard stream to byte mode. Returns the previous mode, or
// STREAM_MODE_NONE when the platform has no such modes (POSIX), in which case
// restoreStreamMode does nothing.
constexpr int STREAM_MODE_NONE = -1;
int setStreamByteMode(FILE* stream);
void restoreStreamMode(FILE* stream, int previousMode);

// Whether the stream is a terminal, someone reading as it is written.
bool isTerminal(FILE* stream);

// Environment. Both return null when unset; the strings are not owned.
const char* readEnvironment(const char* name);
const char* homeDirectory();
}  // namespace vemo::engine
