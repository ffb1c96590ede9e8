// The registry of the platform: keys under two roots, and named values of a
// few types in each key.
//
// Every call answers one of the platform's error codes (platform/types.h) as
// a LONG: ERROR_SUCCESS, or why it failed.
#pragma once

#include "platform/types.h"

using REGSAM = DWORD;

// Security of a new key; the program never passes any.
struct SECURITY_ATTRIBUTES;

// The two roots; they are always open and closing them does nothing.
inline constexpr HKEY HKEY_CURRENT_USER = static_cast<HKEY>(0x80000001u);
inline constexpr HKEY HKEY_LOCAL_MACHINE = static_cast<HKEY>(0x80000002u);

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;  // UTF-16 text with its terminating zero
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;  // 32 bits, little-endian

// Access rights; accepted and not enforced, as on the device.
inline constexpr REGSAM KEY_READ = 0x00020019u;
inline constexpr REGSAM KEY_WRITE = 0x00020006u;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003Fu;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// What RegCreateKeyExW found.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below `key` (an empty or null `subKey` opens `key`
// itself again). A missing key fails with ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);

// Opens the key, or makes it when it is missing; `disposition` (may be null)
// says which. A new key that cannot be stored fails with ERROR_ACCESS_DENIED.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPCWSTR keyClass, DWORD options,
                     REGSAM access, SECURITY_ATTRIBUTES* security, HKEY* result,
                     DWORD* disposition);

// Reads a value (an empty or null name is the key's default value). `type`
// may be null. With `data` null, answers the value's size in `size`. A value
// larger than `*size` is not copied: ERROR_MORE_DATA, and `*size` becomes the
// value's size. An absent value fails with ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);

// Writes a value of `size` bytes, replacing one of the same name. A value
// that cannot be stored fails with ERROR_ACCESS_DENIED and changes nothing.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);

// An unknown or already closed handle fails with ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY key);
