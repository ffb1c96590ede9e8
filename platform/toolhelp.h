// Tool help: a snapshot of the running processes and its walk.
#pragma once

#include "platform/types.h"

inline constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002u;

struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  DWORD th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
  DWORD th32MemoryBase;
  DWORD th32AccessKey;
};
static_assert(sizeof(PROCESSENTRY32) == 564, "the device's process record is 564 bytes");

// Answers INVALID_HANDLE_VALUE when no snapshot can be taken.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// Both fail (FALSE) when the record's size field is not 564 or the walk ends.
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL CloseToolhelp32Snapshot(HANDLE snapshot);
