// The C library's file streams as the program uses them, with wide paths
// and wide formats, and the two file calls of the platform's core library.
//
// fclose, fflush, fseek and fprintf are the C library's own.
#pragma once

#include <cstdio>

#include "platform/types.h"

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;  // another process has the file
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Opens a file of the device by its device path ("\Windows\info.tm") with a
// C library mode, "r" or "w" ("rb", "wb"). Opening for writing makes the
// folders on the way; what is written replaces the file whole when the
// stream is closed, and fclose fails when it could not. Answers null when
// the file cannot be opened, errno telling why.
std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode);

// Writes the formatted text (conversions as wsprintfW's); answers the units
// written, or a negative number when the stream refused them.
int fwprintf(std::FILE* stream, LPCWSTR format, ...);
// Reads values as the format asks: white space in the format skips any white
// space, "%d" skips white space and reads a signed decimal integer into an
// INT*, any other character must match. Answers the number of values stored,
// or EOF when the input ended before the first one.
int fwscanf(std::FILE* stream, LPCWSTR format, ...);

// Reads a line, its line end included, into `buffer`, at most `units` - 1
// units and a terminating zero (the rest of a longer line comes with the
// next call). Answers `buffer`, or null when the input has ended.
LPWSTR fgetws(LPWSTR buffer, int units, std::FILE* stream);
// Moves a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// in one step, so that a reader sees either the old file or the new one.
BOOL MoveFileExW(LPCWSTR existingPath, LPCWSTR newPath, DWORD flags);
BOOL DeleteFileW(LPCWSTR path);
