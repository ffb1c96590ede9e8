// Device files on the host: wide paths mapped under the device root, wide
// formats over the C library's streams (the bytes are UTF-8), and moving and
// deleting files as the core library does.
//
// Streams are those of host/system/regular_files.h: "r" reads a regular
// file only, "w" writes a fresh temporary file that replaces the file when
// the stream is closed. No other mode is offered. The device keeps
// kStreams streams for the run, each with its writer and its buffer, so
// that a stream for writing takes nothing from the heap; one for reading
// holds the C library's stream, which does.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "host/system/device_lock.h"
#include "host/system/device_paths.h"
#include "host/system/device_streams.h"
#include "host/system/diagnostics.h"
#include "host/system/regular_files.h"
#include "host/system/utf8.h"
#include "host/system/wide_format.h"

// A stream of the device: free, reading (the C library's stream), writing
// (a writer of host/system/regular_files.h and what is not written yet), or
// a standard stream (the C library's).
struct FileStream {
  enum Kind { Free, Reading, Writing, Standard } kind;
  std::FILE* stream;
  host::files::Writer writer;
  std::size_t buffered;
  char buffer[host::kStreamBufferBytes];
};

namespace {

// Enough for the log and a file or two at a time, as the device's C library
// has a fixed number of streams.
constexpr int kStreams = 6;
// Longer than any text the program formats in one call (the plan file's
// 512 units); a longer one takes room from the heap once.
constexpr std::size_t kLongestText = 1024;

FileStream streams[kStreams];
FileStream standardError;

bool IsMode(LPCWSTR mode, std::u16string_view one, std::u16string_view other) {
  return mode == one || mode == other;
}
bool IsReadingMode(LPCWSTR mode) { return IsMode(mode, u"r", u"rb"); }
bool IsWritingMode(LPCWSTR mode) { return IsMode(mode, u"w", u"wb"); }

FileStream* FreeStream() {
  for (FileStream& stream : streams) {
    if (stream.kind == FileStream::Free) return &stream;
  }
  errno = EMFILE;
  return nullptr;
}

// The host path of the device path, in a string kept for the run.
const std::string* HostPathFor(LPCWSTR path) {
  thread_local std::string hostPath = [] {
    std::string room;
    room.reserve(PATH_MAX);
    return room;
  }();
  return host::HostPathInto(path, &hostPath) ? &hostPath : nullptr;
}

FileStream* OpenForReading(FileStream* stream, const std::string& path) {
  stream->stream = host::files::OpenReadingStream(path);
  if (stream->stream == nullptr) return nullptr;
  stream->kind = FileStream::Reading;
  return stream;
}

// A log is read while the program runs; every other file is replaced
// whole when its stream is closed.
FileStream* OpenForWriting(FileStream* stream, const std::string& path) {
  using host::files::Folders;
  const bool started =
      path.ends_with(".log")
          ? host::files::StartJournal(&stream->writer, path, Folders::MadeWhenMissing)
          : host::files::StartReplacing(&stream->writer, path, host::files::Sync::ToDisk,
                                        Folders::MadeWhenMissing);
  if (!started) return nullptr;
  stream->kind = FileStream::Writing;
  stream->buffered = 0;
  return stream;
}

// What the stream holds reaches its writer; false with errno when it
// could not.
bool Drain(FileStream* stream) {
  if (stream->kind == FileStream::Standard) return std::fflush(stderr) == 0;
  const std::size_t size = stream->buffered;
  stream->buffered = 0;
  return size == 0 || host::files::WriteTo(&stream->writer, stream->buffer, size);
}

bool Put(FileStream* stream, const std::string& bytes) {
  if (stream->kind == FileStream::Standard) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stderr) == bytes.size();
  }
  if (stream->buffered + bytes.size() > sizeof stream->buffer && !Drain(stream)) return false;
  if (bytes.size() > sizeof stream->buffer) {
    return host::files::WriteTo(&stream->writer, bytes.data(), bytes.size());
  }
  std::memcpy(stream->buffer + stream->buffered, bytes.data(), bytes.size());
  stream->buffered += bytes.size();
  return true;
}

bool IsWritable(const FileStream* stream) {
  return stream != nullptr &&
         (stream->kind == FileStream::Writing || stream->kind == FileStream::Standard);
}

// The C library's stream of a reading stream; null with EBADF otherwise.
std::FILE* ReadingStreamOf(FileStream* stream) {
  if (stream != nullptr && stream->kind == FileStream::Reading) return stream->stream;
  errno = EBADF;
  return nullptr;
}

DWORD ErrorOf(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The files of a device that another copy of Wenlox holds are that copy's.
bool DeviceIsOurs() {
  if (!host::DeviceHeldElsewhere()) return true;
  errno = EBUSY;
  return false;
}

// The file's data and then its new name reach the disk before the move
// answers, so that a crash leaves either the old file or the whole new one.
void SyncPath(const std::string& path, int flags) {
  const int descriptor = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// Only regular files move, and only over a regular file or a link: a link
// planted at the source is not moved into the target's place.
bool MayMove(const std::string& from, const std::string& to) {
  struct stat status {};
  if (lstat(from.c_str(), &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = host::kNotARegularFile;
    return false;
  }
  if (lstat(to.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
    return true;
  }
  errno = host::kNotARegularFile;
  return false;
}

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Skips white space in the stream; answers the first other character (or EOF).
int SkipSpace(std::FILE* stream) {
  int next = std::fgetc(stream);
  while (next != EOF && std::isspace(next)) next = std::fgetc(stream);
  return next;
}

// Reads a signed decimal integer; an out-of-range one wraps modulo 2^32.
bool ReadDecimal(std::FILE* stream, INT* destination) {
  int next = SkipSpace(stream);
  const bool negative = next == '-';
  if (next == '-' || next == '+') next = std::fgetc(stream);
  if (next == EOF || !std::isdigit(next)) {
    if (next != EOF) std::ungetc(next, stream);
    return false;
  }
  DWORD magnitude = 0;
  for (; next != EOF && std::isdigit(next); next = std::fgetc(stream)) {
    magnitude = magnitude * 10 + static_cast<DWORD>(next - '0');
  }
  if (next != EOF) std::ungetc(next, stream);
  *destination = static_cast<INT>(negative ? 0u - magnitude : magnitude);
  return true;
}

bool IsFormatSpace(char16_t unit) { return unit < 0x80 && std::isspace(unit); }

}  // namespace

FileStream* _wfopen(LPCWSTR path, LPCWSTR mode) {
  const std::string* hostPath = HostPathFor(path);
  if (hostPath == nullptr || mode == nullptr || (!IsReadingMode(mode) && !IsWritingMode(mode))) {
    errno = EINVAL;
    return nullptr;
  }
  if (IsWritingMode(mode) && !DeviceIsOurs()) return nullptr;
  FileStream* stream = FreeStream();
  if (stream == nullptr) return nullptr;
  return IsReadingMode(mode) ? OpenForReading(stream, *hostPath)
                             : OpenForWriting(stream, *hostPath);
}

FileStream* _getstdfilex(int descriptor) {
  if (descriptor == 2) {
    standardError.kind = FileStream::Standard;
    return &standardError;
  }
  errno = EINVAL;
  return nullptr;
}

int fwprintf(FileStream* stream, LPCWSTR format, ...) {
  if (!IsWritable(stream)) {
    errno = EBADF;
    return -1;
  }
  std::va_list arguments;
  va_start(arguments, format);
  // Kept between calls, with room from the first (the log's first line)
  // for any text the program writes in one call, so that a write
  // allocates nothing.
  thread_local std::u16string text = [] {
    std::u16string room;
    room.reserve(kLongestText);
    return room;
  }();
  thread_local std::string bytes = [] {
    std::string room;
    room.reserve(3 * kLongestText);
    return room;
  }();
  host::FormatWideInto(format, arguments, &text);
  va_end(arguments);
  bytes.clear();
  host::AppendUtf8(text, &bytes);
  if (!Put(stream, bytes)) return -1;
  return static_cast<int>(text.size());
}

int fwscanf(FileStream* fileStream, LPCWSTR format, ...) {
  std::FILE* stream = ReadingStreamOf(fileStream);
  if (stream == nullptr) return EOF;
  std::va_list arguments;
  va_start(arguments, format);
  int stored = 0;
  bool inputEnded = false;
  for (LPCWSTR cursor = format; *cursor != 0; ++cursor) {
    if (IsFormatSpace(*cursor)) {
      const int next = SkipSpace(stream);
      if (next != EOF) std::ungetc(next, stream);
      continue;
    }
    const bool conversion = cursor[0] == u'%' && cursor[1] == u'd';
    const bool percent = cursor[0] == u'%' && cursor[1] == u'%';
    if (conversion || percent) ++cursor;
    const int next = conversion ? SkipSpace(stream) : std::fgetc(stream);
    inputEnded = next == EOF;
    if (inputEnded) break;
    if (!conversion && next == *cursor) continue;
    std::ungetc(next, stream);
    if (!conversion || !ReadDecimal(stream, va_arg(arguments, INT*))) break;
    ++stored;
  }
  va_end(arguments);
  return inputEnded && stored == 0 ? EOF : stored;
}

// Every UTF-8 sequence of a character is as long as its UTF-16 units or
// longer, so that the bytes of a line read up to `units` - 1 fit the buffer;
// a sequence is read whole.
LPWSTR fgetws(LPWSTR buffer, int units, FileStream* fileStream) {
  std::FILE* stream = ReadingStreamOf(fileStream);
  if (stream == nullptr || buffer == nullptr || units < 1) return nullptr;
  thread_local std::string bytes;
  bytes.clear();
  for (int next = std::fgetc(stream); next != EOF; next = std::fgetc(stream)) {
    const bool continuing = (next & 0xC0) == 0x80;
    if (!continuing && static_cast<int>(bytes.size()) >= units - 1) {
      std::ungetc(next, stream);
      break;
    }
    bytes.push_back(static_cast<char>(next));
    if (next == '\n') break;
  }
  if (bytes.empty()) return nullptr;
  const std::u16string text = host::FromUtf8(bytes);
  const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(units - 1));
  std::copy_n(text.begin(), kept, buffer);
  buffer[kept] = 0;
  return buffer;
}

int fflush(FileStream* stream) {
  if (ReadingStreamOf(stream) != nullptr) return 0;
  if (!IsWritable(stream)) {
    errno = EBADF;
    return EOF;
  }
  return Drain(stream) ? 0 : EOF;
}

int fseek(FileStream* stream, long offset, int origin) {
  std::FILE* reading = ReadingStreamOf(stream);
  return reading == nullptr ? -1 : std::fseek(reading, offset, origin);
}

int fclose(FileStream* stream) {
  if (stream == nullptr || stream->kind == FileStream::Free) {
    errno = EBADF;
    return EOF;
  }
  if (stream->kind == FileStream::Standard) return Drain(stream) ? 0 : EOF;
  bool done = true;
  if (stream->kind == FileStream::Reading) {
    done = std::fclose(stream->stream) == 0;
    stream->stream = nullptr;
  } else {
    const bool drained = Drain(stream);
    done = host::files::EndWrite(&stream->writer) && drained;
  }
  stream->kind = FileStream::Free;
  return done ? 0 : EOF;
}

BOOL MoveFileExW(LPCWSTR existingPath, LPCWSTR newPath, DWORD flags) {
  const std::optional<std::string> from = host::HostPathOf(existingPath);
  const std::optional<std::string> to = host::HostPathOf(newPath);
  if (!from || !to) return FailWith(ERROR_INVALID_NAME);
  if (!DeviceIsOurs() || !MayMove(*from, *to)) return FailWith(ErrorOf(errno));
  SyncPath(*from, O_RDONLY);
  const unsigned renameFlags = (flags & MOVEFILE_REPLACE_EXISTING) ? 0 : RENAME_NOREPLACE;
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), renameFlags) != 0) {
    // A file that is there but cannot reach its new folder misses the path.
    const bool pathMissing = errno == ENOENT && access(from->c_str(), F_OK) == 0;
    return FailWith(pathMissing ? ERROR_PATH_NOT_FOUND : ErrorOf(errno));
  }
  SyncPath(DirectoryOf(*to), O_RDONLY | O_DIRECTORY);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  const std::optional<std::string> hostPath = host::HostPathOf(path);
  if (!hostPath) return FailWith(ERROR_INVALID_NAME);
  if (!DeviceIsOurs() || unlink(hostPath->c_str()) != 0) return FailWith(ErrorOf(errno));
  return TRUE;
}

namespace host::files {

void CloseOpenStreams() {
  for (FileStream& stream : streams) {
    if (stream.kind != FileStream::Free) fclose(&stream);
  }
}

}  // namespace host::files
