// The registry's keys and values in memory, as the registry file holds them.
//
// A key is named by its path: the root's name and the names below it, joined
// by backslashes ("HKEY_CURRENT_USER\SOFTWARE\wenlox"). Key and value names
// compare without regard to case, as on the device, and keep the case they
// were given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace host::registry {

inline constexpr std::u16string_view kCurrentUserRoot = u"HKEY_CURRENT_USER";
inline constexpr std::u16string_view kLocalMachineRoot = u"HKEY_LOCAL_MACHINE";

struct Value {
  std::u16string name;  // empty for the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string path;
  std::vector<Value> values;  // in the order they were first written
};

struct Content {
  std::vector<Key> keys;  // in the order they were first made
};

// The name with its letters in lower case, for comparing names.
std::u16string FoldedName(std::u16string_view name);
bool SameName(std::u16string_view left, std::u16string_view right);

// A name can be kept in the registry file: no control characters and no
// broken UTF-16.
bool IsStorableName(std::u16string_view name);

// `base` with the key names of `subKey` appended (empty names between
// backslashes are dropped); none when a name cannot be stored.
std::optional<std::u16string> JoinPath(std::u16string_view base, std::u16string_view subKey);

// A full path whose first name is one of the two roots, with the root's name
// written as above; none for any other root or an unstorable name.
std::optional<std::u16string> RootedPath(std::u16string_view path);

// True when the key, or a key below it, is in `content`; the roots always are.
bool KeyExists(const Content& content, std::u16string_view path);
const Key* FindKey(const Content& content, std::u16string_view path);
Key* FindKey(Content& content, std::u16string_view path);
// The key of this path, added at the end when it is not there yet.
Key& AddKey(Content& content, std::u16string_view path);

const Value* FindValue(const Key& key, std::u16string_view name);
// Replaces the value of the same name in place, or adds it at the end.
void SetValue(Key& key, Value value);
// False when there was no such value.
bool DeleteValue(Key& key, std::u16string_view name);

}  // namespace host::registry
