// The registry calls of the platform, over the registry file.
//
// An open key is a handle naming the key's path. Opening and creating read
// the file again, so that what another process wrote is seen; reading a
// value uses what was read then; every change reads the file, changes it and
// writes it back whole.
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "host/registry/content.h"
#include "host/registry/file_format.h"
#include "host/registry/store.h"
#include "platform/registry.h"

namespace {

using host::registry::Content;

constexpr std::uint32_t kFirstKeyHandle = 0x100;
constexpr std::uint32_t kLastKeyHandle = 0x7FFFFFFF;  // below the roots' handles

// Handles go on counting across power-offs, so that a handle kept from
// before is not taken for a new key.
std::uint32_t nextKeyHandle = kFirstKeyHandle;
std::map<std::uint32_t, std::u16string> openKeys;

bool IsRoot(HKEY key) { return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE; }

std::optional<std::u16string> KeyPath(HKEY key) {
  if (key == HKEY_CURRENT_USER) return std::u16string(host::registry::kCurrentUserRoot);
  if (key == HKEY_LOCAL_MACHINE) return std::u16string(host::registry::kLocalMachineRoot);
  auto found = openKeys.find(key);
  if (found == openKeys.end()) return std::nullopt;
  return found->second;
}

HKEY NewKeyHandle(std::u16string path) {
  while (openKeys.count(nextKeyHandle) != 0) {
    nextKeyHandle = nextKeyHandle == kLastKeyHandle ? kFirstKeyHandle : nextKeyHandle + 1;
  }
  HKEY handle = static_cast<HKEY>(nextKeyHandle);
  nextKeyHandle = nextKeyHandle == kLastKeyHandle ? kFirstKeyHandle : nextKeyHandle + 1;
  openKeys.emplace(handle, std::move(path));
  return handle;
}

std::u16string_view NameOrEmpty(LPCWSTR name) { return name ? name : u""; }

// Applies `change` to the file's present content and writes the result;
// `change` answers false when it found nothing to change.
template <typename Change>
LONG ChangeRegistry(Change change) {
  host::registry::ReloadRegistry();
  Content changed = host::registry::CurrentRegistry();
  if (!change(changed)) return ERROR_FILE_NOT_FOUND;
  return static_cast<LONG>(host::registry::StoreRegistry(changed) ? ERROR_SUCCESS
                                                                  : ERROR_ACCESS_DENIED);
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = HKEY{};
  std::optional<std::u16string> base = KeyPath(key);
  if (!base) return ERROR_INVALID_HANDLE;
  std::optional<std::u16string> path = host::registry::JoinPath(*base, NameOrEmpty(subKey));
  if (!path) return ERROR_FILE_NOT_FOUND;
  host::registry::ReloadRegistry();
  if (!host::registry::KeyExists(host::registry::CurrentRegistry(), *path)) {
    return ERROR_FILE_NOT_FOUND;
  }
  *result = NewKeyHandle(std::move(*path));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPCWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*,
                     HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = HKEY{};
  std::optional<std::u16string> base = KeyPath(key);
  if (!base) return ERROR_INVALID_HANDLE;
  std::optional<std::u16string> path = host::registry::JoinPath(*base, NameOrEmpty(subKey));
  if (!path) return ERROR_INVALID_PARAMETER;
  host::registry::ReloadRegistry();
  bool existed = host::registry::KeyExists(host::registry::CurrentRegistry(), *path);
  if (!existed) {
    Content changed = host::registry::CurrentRegistry();
    host::registry::AddKey(changed, *path);
    if (!host::registry::StoreRegistry(changed)) return ERROR_ACCESS_DENIED;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewKeyHandle(std::move(*path));
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::optional<std::u16string> path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  // The roots are never opened, so their values are read afresh each time.
  if (IsRoot(key)) host::registry::ReloadRegistry();
  const host::registry::Key* found =
      host::registry::FindKey(host::registry::CurrentRegistry(), *path);
  const host::registry::Value* value =
      found ? host::registry::FindValue(*found, NameOrEmpty(valueName)) : nullptr;
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  if (!size) return ERROR_SUCCESS;
  auto valueSize = static_cast<DWORD>(value->data.size());
  if (data && *size < valueSize) {
    *size = valueSize;
    return ERROR_MORE_DATA;
  }
  if (data && valueSize > 0) std::memcpy(data, value->data.data(), valueSize);
  *size = valueSize;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::optional<std::u16string> path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  std::u16string_view name = NameOrEmpty(valueName);
  if (!host::registry::IsStorableName(name) || (!data && size > 0) ||
      size > host::registry::kLargestValueBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  host::registry::Value value{std::u16string(name), type, {}};
  if (size > 0) value.data.assign(data, data + size);
  return ChangeRegistry([&](Content& content) {
    host::registry::SetValue(host::registry::AddKey(content, *path), std::move(value));
    return true;
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  std::optional<std::u16string> path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  return ChangeRegistry([&](Content& content) {
    host::registry::Key* found = host::registry::FindKey(content, *path);
    return found && host::registry::DeleteValue(*found, NameOrEmpty(valueName));
  });
}

LONG RegCloseKey(HKEY key) {
  if (IsRoot(key)) return ERROR_SUCCESS;
  return static_cast<LONG>(openKeys.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

namespace host {

void ResetRegistry() {
  openKeys.clear();
  registry::ForgetRegistry();
}

}  // namespace host
