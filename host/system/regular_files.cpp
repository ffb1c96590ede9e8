// Temporary files are "<folder>/.<name>.<pid>.<16 hex digits>", so that the
// next writer of the same file knows those of processes that have ended.
#include "host/system/regular_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

#include "host/system/device_paths.h"
#include "host/system/diagnostics.h"
#include "host/system/processes.h"
#include "host/system/text_fields.h"

namespace host::files {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr int kNameAttempts = 8;
constexpr std::size_t kReadChunk = 16384;
constexpr std::size_t kFolderEntriesChunk = 4096;
// Files whose stale temporaries this run has looked for; beyond that many,
// the oldest is forgotten and looked for again.
constexpr int kFilesLookedAt = 32;

// The folder of `path` ("." without one, "/" at the root).
std::string_view FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// Copies `text` into `buffer` with its terminating zero; false with
// ENAMETOOLONG when it does not fit.
bool CopyPath(std::string_view text, char (&buffer)[PATH_MAX]) {
  if (text.size() >= sizeof buffer) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return true;
}

// `path` with `suffix` after it ("<path>.1").
bool PathWith(std::string_view path, std::string_view suffix, char (&buffer)[PATH_MAX]) {
  if (path.size() + suffix.size() >= sizeof buffer) {
    errno = ENAMETOOLONG;
    return false;
  }
  path.copy(buffer, path.size());
  suffix.copy(buffer + path.size(), suffix.size());
  buffer[path.size() + suffix.size()] = '\0';
  return true;
}

// Says why the file could not be read or written, once per file; keeps errno.
void SayFailure(const char* what, std::string_view path, int error) {
  const std::string pathText(path);
  SayOnce(std::string(what) + pathText,
          std::string("cannot ") + what + " " + pathText + ": " + ReasonOf(error));
  errno = error;
}

bool ProcessEnded(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

// A temporary file of this file whose writer has ended, by its name.
bool IsStaleTemporary(std::string_view name, std::string_view fileName) {
  if (name.size() < fileName.size() + 2 || name[0] != '.' ||
      name.substr(1, fileName.size()) != fileName || name[fileName.size() + 1] != '.') {
    return false;
  }
  const std::string_view rest = name.substr(fileName.size() + 2);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  const std::optional<pid_t> process = ParseDecimal(rest.substr(0, dot), 1, kLargestProcessId);
  return process && *process != getpid() && ProcessEnded(*process);
}

// Whether this run has looked for the stale temporaries of `path`; from
// now on it has.
bool LookedAtBefore(std::string_view path) {
  static std::size_t looked[kFilesLookedAt];
  static int next = 0;
  const std::size_t key = std::hash<std::string_view>{}(path) | 1;
  for (const std::size_t seen : looked) {
    if (seen == key) return true;
  }
  looked[next] = key;
  next = (next + 1) % kFilesLookedAt;
  return false;
}

void RemoveStaleTemporary(int folder, const char* name) {
  struct stat status {};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == getuid()) {
    unlinkat(folder, name, 0);
  }
}

// Only writers that died leave temporaries, and a run holds its files
// alone, so those it can find are there when it begins: the folder is read
// at the first write of each file in a run, without taking anything from
// the heap.
void RemoveStaleTemporaries(const char* path) {
  if (LookedAtBefore(path)) return;
  char folderPath[PATH_MAX];
  if (!CopyPath(FolderOf(path), folderPath)) return;
  const int folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  const std::string_view fileName = NameOf(path);
  alignas(dirent64) char entries[kFolderEntriesChunk];
  for (ssize_t got = 0; (got = getdents64(folder, entries, sizeof entries)) > 0;) {
    for (ssize_t offset = 0; offset < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
      offset += entry->d_reclen;
      if (IsStaleTemporary(entry->d_name, fileName)) RemoveStaleTemporary(folder, entry->d_name);
    }
  }
  close(folder);
}

// The errno of something that is not a regular file: EISDIR for a folder.
int NotRegular(mode_t mode) { return S_ISDIR(mode) ? EISDIR : kNotARegularFile; }

// A regular file or a link (which is replaced, not followed) may be
// replaced; nothing there may be made.
bool MayReplace(const char* path) {
  struct stat status {};
  if (lstat(path, &status) != 0) return errno == ENOENT;
  if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) return true;
  errno = NotRegular(status.st_mode);
  return false;
}

// A new name for each temporary file of this process: a random start,
// drawn once, and one more for each file.
std::uint64_t NextTemporaryNumber() {
  static std::uint64_t next = 0;
  static bool drawn = false;
  if (!drawn && getrandom(&next, sizeof next, 0) == sizeof next) drawn = true;
  return next++;
}

int CreateExclusively(const char* path) {
  return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
}

// Made exclusively: an existing name, a link among them, is never opened.
// For a writer that makes its folders, a folder on the way that is missing
// (never made, or removed while the program runs) is made, and the file
// made again: folders cost nothing while they are there.
int MakeTemporaryFile(Writer* writer) {
  const std::string_view path = writer->path;
  const std::string_view folder = FolderOf(path);
  const std::string_view name = NameOf(path);
  bool foldersMade = false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const int length =
        std::snprintf(writer->temporary, sizeof writer->temporary, "%.*s/.%.*s.%d.%016" PRIx64,
                      static_cast<int>(folder.size()), folder.data(), static_cast<int>(name.size()),
                      name.data(), static_cast<int>(getpid()), NextTemporaryNumber());
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof writer->temporary) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int descriptor = CreateExclusively(writer->temporary);
    if (descriptor >= 0) return descriptor;
    if (errno == ENOENT && writer->folders == Folders::MadeWhenMissing && !foldersMade) {
      foldersMade = true;
      if (!MakeParentDirectories(path)) return -1;
      continue;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void SyncFolder(std::string_view path) {
  char folderPath[PATH_MAX];
  if (!CopyPath(FolderOf(path), folderPath)) return;
  const int folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

// Syncs and closes the temporary file and renames it over `target`; on
// failure removes it and keeps errno.
bool Replace(Writer* writer, const char* target, bool written) {
  bool done = written && (writer->sync == Sync::None || fsync(writer->descriptor) == 0);
  int error = errno;
  done = close(writer->descriptor) == 0 && done;
  writer->descriptor = -1;
  if (done) done = MayReplace(target) && rename(writer->temporary, target) == 0;
  if (done) {
    if (writer->sync == Sync::ToDisk) SyncFolder(target);
    return true;
  }
  error = errno != 0 ? errno : error;
  unlink(writer->temporary);
  errno = error;
  return false;
}

// A temporary file of a new write of the writer's path; false with errno
// when none can be made.
bool StartWrite(Writer* writer, Sync sync) {
  writer->descriptor = -1;
  writer->written = 0;
  writer->error = 0;
  writer->journal = false;
  writer->sync = sync;
  if (!MayReplace(writer->path)) return false;
  RemoveStaleTemporaries(writer->path);
  writer->descriptor = MakeTemporaryFile(writer);
  return writer->descriptor >= 0;
}

// The journal's file itself, emptied, when it is a regular file of this
// user's, private to it, with no other name: a start then makes and renames
// nothing. -1 for anything else (none there, a link, a FIFO, a file of
// another user's or that others may read, or one linked elsewhere, which
// emptying would empty too).
int OpenJournalInPlace(const char* path) {
  const int descriptor = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
      status.st_uid == geteuid() && (status.st_mode & 0777) == 0600 &&
      ftruncate(descriptor, 0) == 0) {
    return descriptor;
  }
  close(descriptor);
  return -1;
}

// Otherwise a fresh temporary file takes the target's place at once. Its
// name is not synced: a log lost in a crash of the machine costs nothing,
// and a start waits for no disk.
bool OpenJournalFile(Writer* writer) {
  const int inPlace = OpenJournalInPlace(writer->path);
  if (inPlace >= 0) {
    writer->descriptor = inPlace;
    writer->written = 0;
    writer->error = 0;
    writer->journal = true;
    writer->sync = Sync::ToDisk;
    return true;
  }
  if (!StartWrite(writer, Sync::ToDisk)) return false;
  writer->journal = true;
  if (rename(writer->temporary, writer->path) == 0) return true;
  const int error = errno;
  close(writer->descriptor);
  writer->descriptor = -1;
  unlink(writer->temporary);
  errno = error;
  return false;
}

// What the file held so far becomes "<path>.1"; it goes on in a new file.
bool StartAgain(Writer* writer) {
  char older[PATH_MAX];
  if (!PathWith(writer->path, ".1", older) || !Replace(writer, older, true)) return false;
  return StartWrite(writer, writer->sync);
}

// The same for a journal. A journal without a file (the last new one could
// not be made) makes one.
bool StartJournalAgain(Writer* writer) {
  if (writer->descriptor >= 0) {
    char older[PATH_MAX];
    if (!PathWith(writer->path, ".1", older) || !MayReplace(older) ||
        rename(writer->path, older) != 0) {
      return false;
    }
    fsync(writer->descriptor);
    close(writer->descriptor);
    writer->descriptor = -1;
  }
  const int error = writer->error;
  const bool opened = OpenJournalFile(writer);
  writer->error = error;
  return opened;
}

// A write that failed is cut off where it began, so that the journal holds
// whole lines. The failure is said when it begins, and so is the write that
// works again: what came in between is lost.
void NoteJournalFailure(Writer* writer, int error) {
  if (writer->descriptor >= 0 && ftruncate(writer->descriptor, writer->written) == 0) {
    lseek(writer->descriptor, writer->written, SEEK_SET);
  }
  if (writer->error == 0) {
    Say("cannot write " + std::string(writer->path) + ": " + ReasonOf(error) +
        "; what it is given is lost until it can be written again");
  }
  writer->error = error;
  errno = error;
}

bool WriteToJournal(Writer* writer, const char* data, std::size_t size) {
  const bool full =
      writer->descriptor < 0 ||
      (writer->written > 0 && writer->written + static_cast<long>(size) > kLargestStreamBytes);
  if ((full && !StartJournalAgain(writer)) || !WriteAll(writer->descriptor, data, size)) {
    NoteJournalFailure(writer, errno);
    return false;
  }
  if (writer->error != 0) Say(std::string(writer->path) + " is written again");
  writer->error = 0;
  writer->written += static_cast<long>(size);
  return true;
}

}  // namespace

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadToEnd(int descriptor, std::size_t limit, std::string* bytes) {
  char chunk[kReadChunk];
  while (bytes->size() <= limit) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes->append(chunk, static_cast<std::size_t>(got));
  }
  return true;
}

int OpenRegularFile(const std::string& path, Links links) {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
  const int descriptor = open(path.c_str(), flags);
  if (descriptor < 0) {
    if (errno == ELOOP && links == Links::Refuse) errno = kNotARegularFile;
    return -1;
  }
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  if (known && S_ISREG(status.st_mode)) return descriptor;
  close(descriptor);
  errno = known ? NotRegular(status.st_mode) : kNotARegularFile;
  return -1;
}

FileContent ReadRegularFile(const std::string& path, std::size_t limit, Links links) {
  FileContent content;
  const int descriptor = OpenRegularFile(path, links);
  if (descriptor < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    content.status = missing ? FileContent::Missing : FileContent::Unreadable;
    if (content.status == FileContent::Unreadable) SayFailure("read", path, errno);
    return content;
  }
  content.status = FileContent::Read;
  if (!ReadToEnd(descriptor, limit, &content.bytes)) {
    content.status = FileContent::Unreadable;
    SayFailure("read", path, errno);
  }
  close(descriptor);
  if (content.bytes.size() > limit) {
    content.status = FileContent::TooLarge;
    content.bytes.clear();
    SayOnce("read" + path,
            path + " is larger than " + std::to_string(limit) + " bytes: it is not read");
  }
  return content;
}

std::FILE* OpenReadingStream(const std::string& path) {
  const int descriptor = OpenRegularFile(path, Links::Follow);
  if (descriptor < 0) {
    if (errno != ENOENT && errno != ENOTDIR) SayFailure("read", path, errno);
    return nullptr;
  }
  std::FILE* stream = fdopen(descriptor, "r");
  if (stream == nullptr) close(descriptor);
  return stream;
}

bool StartReplacing(Writer* writer, std::string_view path, Sync sync, Folders folders) {
  writer->folders = folders;
  if (CopyPath(path, writer->path) && StartWrite(writer, sync)) return true;
  SayFailure("write", path, errno);
  return false;
}

bool StartJournal(Writer* writer, std::string_view path, Folders folders) {
  writer->folders = folders;
  writer->journal = true;
  if (CopyPath(path, writer->path) && OpenJournalFile(writer)) return true;
  SayFailure("write", path, errno);
  return false;
}

bool WriteTo(Writer* writer, const char* data, std::size_t size) {
  if (writer->journal) return WriteToJournal(writer, data, size);
  if (writer->error != 0) {
    errno = writer->error;
    return false;
  }
  const bool full =
      writer->written > 0 && writer->written + static_cast<long>(size) > kLargestStreamBytes;
  if ((full && !StartAgain(writer)) || !WriteAll(writer->descriptor, data, size)) {
    writer->error = errno;
    return false;
  }
  writer->written += static_cast<long>(size);
  return true;
}

// A journal's failed writes were said as they failed; a replacing write's
// failure is said with the error of the write that failed.
bool EndWrite(Writer* writer) {
  bool done = writer->descriptor >= 0;
  errno = writer->error;
  if (done && writer->journal) {
    done = fsync(writer->descriptor) == 0;
    done = close(writer->descriptor) == 0 && done;
    writer->descriptor = -1;
  } else if (done) {
    done = Replace(writer, writer->path, writer->error == 0);
  }
  const bool saidAlready = writer->journal && writer->error != 0;
  if (!done && !saidAlready) SayFailure("write", writer->path, errno);
  return done;
}

bool ReplaceFile(const std::string& path, std::string_view content, Sync sync) {
  Writer writer;
  if (!StartReplacing(&writer, path, sync)) return false;
  WriteTo(&writer, content.data(), content.size());
  return EndWrite(&writer);
}

}  // namespace host::files
