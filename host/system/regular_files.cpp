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
#include <optional>
#include <set>
#include <string_view>

#include "host/system/diagnostics.h"
#include "host/system/processes.h"
#include "host/system/text_fields.h"

namespace host::files {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr int kNameAttempts = 8;
constexpr std::size_t kReadChunk = 16384;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string TemporaryPrefix(const std::string& path) {
  return FolderOf(path) + "/." + NameOf(path) + ".";
}

// Says why the file could not be read or written, once per file; keeps errno.
void SayFailure(const char* what, const std::string& path, int error) {
  SayOnce(std::string(what) + path,
          std::string("cannot ") + what + " " + path + ": " + ReasonOf(error));
  errno = error;
}

bool ProcessEnded(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

// A temporary file of this file whose writer has ended, by its name.
bool IsStaleTemporary(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  const std::optional<pid_t> process = ParseDecimal(rest.substr(0, dot), 1, kLargestProcessId);
  return process && *process != getpid() && ProcessEnded(*process);
}

void RemoveStaleTemporaries(const std::string& path) {
  DIR* folder = opendir(FolderOf(path).c_str());
  if (folder == nullptr) return;
  const std::string prefix = "." + NameOf(path) + ".";
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (!IsStaleTemporary(name, prefix)) continue;
    struct stat status {};
    if (fstatat(dirfd(folder), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == getuid()) {
      unlinkat(dirfd(folder), name.c_str(), 0);
    }
  }
  closedir(folder);
}

// The errno of something that is not a regular file: EISDIR for a folder.
int NotRegular(mode_t mode) { return S_ISDIR(mode) ? EISDIR : kNotARegularFile; }

// A regular file or a link (which is replaced, not followed) may be
// replaced; nothing there may be made.
bool MayReplace(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) return true;
  errno = NotRegular(status.st_mode);
  return false;
}

// Made exclusively: an existing name, a link among them, is never opened.
int MakeTemporaryFile(const std::string& path, std::string* temporary) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random) return -1;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%d.%016" PRIx64, static_cast<int>(getpid()), random);
    *temporary = TemporaryPrefix(path) + suffix;
    const int descriptor =
        open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// False with errno when not all was written; a write that took nothing and
// said nothing is EIO.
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

void SyncFolder(const std::string& path) {
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

// Syncs and closes the temporary file and renames it over the target; on
// failure removes it and keeps errno.
bool Finish(int descriptor, const std::string& temporary, const std::string& path, bool written,
            Sync sync = Sync::ToDisk) {
  bool done = written && (sync == Sync::None || fsync(descriptor) == 0);
  int error = errno;
  done = close(descriptor) == 0 && done;
  if (done) done = MayReplace(path) && rename(temporary.c_str(), path.c_str()) == 0;
  if (done) {
    if (sync == Sync::ToDisk) SyncFolder(path);
    return true;
  }
  error = errno != 0 ? errno : error;
  unlink(temporary.c_str());
  errno = error;
  return false;
}

// A temporary file of a new write of `path`; -1 with errno when none can be made.
int StartWrite(const std::string& path, std::string* temporary) {
  if (!MayReplace(path)) return -1;
  RemoveStaleTemporaries(path);
  return MakeTemporaryFile(path, temporary);
}

// The cookie of a replacing stream or a journal.
struct Replacing {
  std::string path;
  std::string temporary;
  int descriptor = -1;
  long written = 0;
  // The errno of the write that failed: a replacing stream's file is then
  // not replaced; a journal tries again with its next write.
  int error = 0;
  bool journal = false;  // the file is at `path` already and grows there
  std::FILE* stream = nullptr;
};

std::set<std::FILE*>& OpenStreams() {
  static std::set<std::FILE*> streams;
  return streams;
}

// A journal's fresh temporary file takes the target's place at once. Its
// name is not synced: a log lost in a crash of the machine costs nothing,
// and a start waits for no disk.
int StartJournal(const std::string& path) {
  std::string temporary;
  const int descriptor = StartWrite(path, &temporary);
  if (descriptor < 0) return -1;
  if (rename(temporary.c_str(), path.c_str()) == 0) return descriptor;
  const int error = errno;
  close(descriptor);
  unlink(temporary.c_str());
  errno = error;
  return -1;
}

// What the stream held so far becomes "<path>.1"; it goes on in a new file.
bool StartAgain(Replacing* file) {
  file->written = 0;
  if (!Finish(file->descriptor, file->temporary, file->path + ".1", true)) return false;
  file->descriptor = StartWrite(file->path, &file->temporary);
  return file->descriptor >= 0;
}

// The same for a journal. A journal without a file (the last new one could
// not be made) makes one.
bool StartJournalAgain(Replacing* file) {
  if (file->descriptor >= 0) {
    const std::string older = file->path + ".1";
    if (!MayReplace(older) || rename(file->path.c_str(), older.c_str()) != 0) return false;
    fsync(file->descriptor);
    close(file->descriptor);
  }
  file->written = 0;
  file->descriptor = StartJournal(file->path);
  return file->descriptor >= 0;
}

// A write that failed is cut off where it began, so that the journal holds
// whole lines. The failure is said when it begins, and so is the write that
// works again: what came in between is lost.
void NoteJournalFailure(Replacing* file, int error) {
  if (file->descriptor >= 0 && ftruncate(file->descriptor, file->written) == 0) {
    lseek(file->descriptor, file->written, SEEK_SET);
  }
  if (file->error == 0) {
    Say("cannot write " + file->path + ": " + ReasonOf(error) +
        "; what it is given is lost until it can be written again");
  }
  file->error = error;
  errno = error;
}

ssize_t WriteToJournal(Replacing* file, const char* data, std::size_t size) {
  const bool full =
      file->descriptor < 0 ||
      (file->written > 0 && file->written + static_cast<long>(size) > kLargestStreamBytes);
  if ((full && !StartJournalAgain(file)) || !WriteAll(file->descriptor, data, size)) {
    NoteJournalFailure(file, errno);
    return -1;
  }
  if (file->error != 0) Say(file->path + " is written again");
  file->error = 0;
  file->written += static_cast<long>(size);
  return static_cast<ssize_t>(size);
}

ssize_t WriteToStream(void* cookie, const char* data, std::size_t size) {
  auto* file = static_cast<Replacing*>(cookie);
  if (file->journal) return WriteToJournal(file, data, size);
  if (file->error != 0) {
    errno = file->error;
    return -1;
  }
  const bool full =
      file->written > 0 && file->written + static_cast<long>(size) > kLargestStreamBytes;
  if ((full && !StartAgain(file)) || !WriteAll(file->descriptor, data, size)) {
    file->error = errno;
    return -1;
  }
  file->written += static_cast<long>(size);
  return static_cast<ssize_t>(size);
}

// A journal's failed writes were said as they failed; a replacing stream's
// failure is said with the error of the write that failed.
int CloseStream(void* cookie) {
  auto* file = static_cast<Replacing*>(cookie);
  bool done = file->descriptor >= 0;
  errno = file->error;
  if (done && file->journal) {
    done = fsync(file->descriptor) == 0;
    done = close(file->descriptor) == 0 && done;
  } else if (done) {
    done = Finish(file->descriptor, file->temporary, file->path, file->error == 0);
  }
  const bool saidAlready = file->journal && file->error != 0;
  if (!done && !saidAlready) SayFailure("write", file->path, errno);
  OpenStreams().erase(file->stream);
  delete file;
  return done ? 0 : -1;
}

}  // namespace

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
  char chunk[kReadChunk];
  while (content.bytes.size() <= limit) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      content.status = FileContent::Unreadable;
      SayFailure("read", path, errno);
    }
    if (got <= 0) break;
    content.bytes.append(chunk, static_cast<std::size_t>(got));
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

namespace {

// The stream of a file whose first descriptor is made; null when it is not.
std::FILE* OpenStream(Replacing* file) {
  if (file->descriptor < 0) {
    SayFailure("write", file->path, errno);
    delete file;
    return nullptr;
  }
  std::FILE* stream = fopencookie(file, "w", {nullptr, WriteToStream, nullptr, CloseStream});
  if (stream == nullptr) {
    if (file->journal) {
      close(file->descriptor);
    } else {
      Finish(file->descriptor, file->temporary, file->path, false);
    }
    delete file;
    return nullptr;
  }
  file->stream = stream;
  OpenStreams().insert(stream);
  return stream;
}

}  // namespace

std::FILE* OpenReplacingStream(const std::string& path) {
  auto* file = new Replacing{};
  file->path = path;
  file->descriptor = StartWrite(path, &file->temporary);
  return OpenStream(file);
}

std::FILE* OpenJournalStream(const std::string& path) {
  auto* file = new Replacing{};
  file->path = path;
  file->journal = true;
  file->descriptor = StartJournal(path);
  return OpenStream(file);
}

bool ReplaceFile(const std::string& path, std::string_view content, Sync sync) {
  std::string temporary;
  const int descriptor = StartWrite(path, &temporary);
  const bool done =
      descriptor >= 0 && Finish(descriptor, temporary, path,
                                WriteAll(descriptor, content.data(), content.size()), sync);
  if (!done) SayFailure("write", path, errno);
  return done;
}

void CloseOpenStreams() {
  for (std::FILE* stream : std::set<std::FILE*>(OpenStreams())) std::fclose(stream);
}

}  // namespace host::files
