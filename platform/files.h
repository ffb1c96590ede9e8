// The C library's file streams as the program uses them, with wide paths
// and wide formats, and the two file calls of the platform's core library.
//
// A stream is the platform's own (FileStream, the device's FILE): the
// device keeps a few for the run, so that opening, writing and closing one
// takes nothing from the heap.
#pragma once

#include <cstdio>  // EOF and SEEK_SET, as the C library names them
// The C library's own declarations name its fclose; they come before the
// device's fclose below, which is another function of the same name.
#include <cwchar>

#include "platform/types.h"

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;  // another process has the file
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;

struct FileStream;

// Opens a file of the device by its device path ("\Windows\info.tm") with a
// C library mode, "r" or "w" ("rb", "wb"). Opening for writing makes the
// folders on the way that are missing; what is written replaces the file
// whole when the stream is closed (a reader sees the old file or the whole
// new one), and fclose fails when it could not. Answers null when the file
// cannot be opened, errno telling why (EMFILE: every stream is open).
FileStream* _wfopen(LPCWSTR path, LPCWSTR mode);
// The standard stream of the descriptor: 2 is standard error, for writing.
FileStream* _getstdfilex(int descriptor);

// Writes the formatted text (conversions as wsprintfW's); answers the units
// written, or a negative number when the stream refused them.
int fwprintf(FileStream* stream, LPCWSTR format, ...);
// Reads values as the format asks: white space in the format skips any white
// space, "%d" skips white space and reads a signed decimal integer into an
// INT*, any other character must match. Answers the number of values stored,
// or EOF (-1) when the input ended before the first one.
int fwscanf(FileStream* stream, LPCWSTR format, ...);
// Reads a line, its line end included, into `buffer`, at most `units` - 1
// units and a terminating zero (the rest of a longer line comes with the
// next call). Answers `buffer`, or null when the input has ended.
LPWSTR fgetws(LPWSTR buffer, int units, FileStream* stream);
// Sends what was written so far on to the file (a written file is replaced
// only when closed); 0, or EOF with errno when it could not.
int fflush(FileStream* stream);
// Moves a reading stream to `offset` from the origin (SEEK_SET 0, SEEK_CUR
// 1, SEEK_END 2); 0, or -1 with errno.
int fseek(FileStream* stream, long offset, int origin);
// Closes the stream: a written file is replaced now. 0, or EOF with errno
// when the file could not be written.
int fclose(FileStream* stream);

// Moves a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// in one step, so that a reader sees either the old file or the new one.
BOOL MoveFileExW(LPCWSTR existingPath, LPCWSTR newPath, DWORD flags);
BOOL DeleteFileW(LPCWSTR path);
