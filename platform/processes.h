// Starting another program: the core library's CreateProcessW, and
// CloseHandle for the handles that it gives.
#pragma once

#include "platform/types.h"

// No error code of this call has a home in types.h: the file is no program.
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// Records the device takes only as null (none of them is declared further).
struct SECURITY_ATTRIBUTES;
struct STARTUPINFOW;

// What a start gives: the new process's handles, which the caller closes,
// and its identifiers.
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// Starts the program `applicationName` with `commandLine` as its arguments
// (the program's name is not among them): words separated by blanks, with
// no quoting and nothing that a shell would read in them. The program runs
// on by itself; the caller does not wait for it. The device takes the other
// parameters only as this: no security attributes, handles not inherited,
// flags 0, the caller's environment and folder (null), no start-up record.
// Answers TRUE with `information` filled. FALSE with the last error
// ERROR_FILE_NOT_FOUND (no such file), ERROR_ACCESS_DENIED (it may not be
// run), ERROR_BAD_EXE_FORMAT (it is no program), ERROR_NOT_ENOUGH_MEMORY (no
// process can be made now), ERROR_INVALID_PARAMETER (no name, no record for
// the information, or another parameter than those above), or
// ERROR_GEN_FAILURE (any other refusal of the system).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment,
                    LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* information);
// Closes a handle that CreateProcessW gave; the process is not touched by
// it. FALSE with ERROR_INVALID_HANDLE for one that is not open.
BOOL CloseHandle(HANDLE handle);
