// Every file the host reads or writes on Linux goes through here: the
// device's files (the counter file, the log, the screenshot), the registry
// file and the records of published windows.
//
// Reading opens without blocking and refuses anything that is not a regular
// file, so a FIFO or a device in a file's place is a read failure, not a
// hang. Writing never opens an existing file: it makes a fresh temporary
// file beside the target (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600, a new
// name each time), writes it, syncs it, renames it over the target and
// syncs the folder. A link planted at the target is replaced, never
// followed; a reader sees the old file or the whole new one; something
// other than a regular file or a link at the target is left alone and the
// write fails. Temporary files of writers that died are removed by the
// first write of the same file in a run.
//
// Failures other than a missing file are said once per file on standard
// error, with the path and the reason; errno is then EISDIR for a folder
// and kNotARegularFile (host/system/diagnostics.h) for anything else that
// is not a regular file.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace host::files {

// A stream that has written this much starts its file again; what it held
// becomes "<path>.1", so that no file (the log above all) grows without bound.
inline constexpr long kLargestStreamBytes = 1024L * 1024;

// Whether a link at the path is followed to its file or refused.
enum class Links { Follow, Refuse };

// A descriptor of the regular file, opened for reading without blocking;
// -1 with errno when it cannot be opened or is not a regular file.
int OpenRegularFile(const std::string& path, Links links);

// False with errno when not all was written; a write that took nothing and
// said nothing is EIO.
bool WriteAll(int descriptor, const char* data, std::size_t size);
// Appends what the descriptor gives to its end, stopping once `bytes` holds
// more than `limit`; false with errno when a read fails.
bool ReadToEnd(int descriptor, std::size_t limit, std::string* bytes);

// A read of a whole file.
struct FileContent {
  enum Status { Read, Missing, TooLarge, Unreadable } status = Missing;
  std::string bytes;
};
// Reads the regular file whole; one larger than `limit` bytes is not read.
FileContent ReadRegularFile(const std::string& path, std::size_t limit,
                            Links links = Links::Follow);

// A stream for reading the regular file ("r"); null with errno otherwise.
std::FILE* OpenReadingStream(const std::string& path);

// Whether a replaced file must reach the disk before the call answers; the
// records of running processes need not, as they mean nothing after a crash.
enum class Sync { ToDisk, None };

// Whether a write makes the folders on the way that are missing (mode
// 0700), or fails (ENOENT) without them.
enum class Folders { Existing, MadeWhenMissing };

// A file being written, as described above. Everything it keeps is its
// own, taken from no heap, so that a writer kept for the run (the device's
// streams keep theirs) writes without allocating. Its fields are for this
// file's functions only.
struct Writer {
  char path[PATH_MAX];
  char temporary[PATH_MAX];
  int descriptor;
  long written;
  // The errno of the write that failed: a replacing write's file is then
  // not replaced; a journal tries again with its next write.
  int error;
  bool journal;  // the file is at `path` already and grows there
  Sync sync;
  Folders folders;
};

// Starts replacing the file at `path`: its bytes go to a fresh temporary
// file beside it. False with errno when no temporary file can be made or
// the target is neither a regular file nor a link.
bool StartReplacing(Writer* writer, std::string_view path, Sync sync = Sync::ToDisk,
                    Folders folders = Folders::Existing);
// Starts a journal, which is read while it is written: its file is at
// `path` from the start and grows as it is written. A regular file of this
// user's, private to it, with no other name is emptied in place; anything else there is
// replaced as a replacing write's target is (a fresh exclusive temporary
// file, renamed over it at once, so that a planted link is replaced, never
// followed, and a planted FIFO never blocks). A
// write that fails (a full disk) is cut off where it began, so that the
// file holds whole lines; standard error says why when the writes begin to
// fail and when they work again, and the journal goes on with the next
// write. False with errno as for StartReplacing.
bool StartJournal(Writer* writer, std::string_view path, Folders folders = Folders::Existing);
// Writes the bytes; at kLargestStreamBytes what the file held becomes
// "<path>.1". False with errno when they could not be written.
bool WriteTo(Writer* writer, const char* data, std::size_t size);
// Ends the write: a replacing write's file is synced and renamed over the
// target, and the folder synced; false with errno (and said on standard
// error) when it could not, and the file at `path` is as it was.
bool EndWrite(Writer* writer);

// Replaces the file at `path` with `content` in the same way; false with
// errno when it could not.
bool ReplaceFile(const std::string& path, std::string_view content, Sync sync = Sync::ToDisk);

}  // namespace host::files
