/*
 * Holds the registry's keys as one flat list, each under its full path, and finds keys and values
 * by scanning with case folded. JoinPath and RootedPath build the paths and refuse names that
 * cannot be stored; the find, add and delete functions then work on the result without checking it
 * again. Nesting exists only in the path text, so a parent may be implied by a key below it
 * without an entry of its own. No state is kept here: the caller owns the Content and passes it
 * in.
 */
#include "host/registry/content.h"

#include <algorithm>

namespace host::registry {

namespace {

constexpr char16_t kSeparator = u'\\';

// Upper-case letters of the scripts that names are written in here: Latin
// (with Latin-1) and Cyrillic.
char16_t FoldedUnit(char16_t unit) {
  // Each unit folds to exactly one unit, so folding never changes a name's length; KeyExists
  // relies on this when it cuts a prefix by size.
  if (unit >= u'A' && unit <= u'Z') return unit + (u'a' - u'A');
  // U+00D7 is the multiplication sign, not a letter; adding 0x20 would make it equal to the
  // division sign, U+00F7.
  if (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7) return unit + 0x20;
  if (unit >= 0x0410 && unit <= 0x042F) return unit + 0x20;
  // These Cyrillic letters lie 0x50 below their small forms: U+0401 becomes U+0451.
  if (unit >= 0x0400 && unit <= 0x040F) return unit + 0x50;
  return unit;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the names of `path` to `joined`, each after a separator; false
// when one of them cannot be stored.
bool AppendNames(std::u16string& joined, std::u16string_view path) {
  while (!path.empty()) {
    // Without a further separator, find gives npos and min turns it into the rest of the path, the
    // last name.
    std::size_t end = std::min(path.find(kSeparator), path.size());
    std::u16string_view name = path.substr(0, end);
    path.remove_prefix(std::min(end + 1, path.size()));
    if (name.empty()) continue;
    // `joined` may already hold earlier names at this point; JoinPath throws it away on failure.
    if (!IsStorableName(name)) return false;
    joined += kSeparator;
    joined += name;
  }
  return true;
}

template <typename Keys>
auto FindKeyIn(Keys& keys, std::u16string_view path) {
  return std::find_if(keys.begin(), keys.end(),
                      [path](const Key& key) { return SameName(key.path, path); });
}

template <typename Values>
auto FindValueIn(Values& values, std::u16string_view name) {
  return std::find_if(values.begin(), values.end(),
                      [name](const Value& value) { return SameName(value.name, name); });
}

}  // namespace

// The file reader indexes keys and values by this form, so it must fold just as SameName does, or
// duplicates would not merge.
std::u16string FoldedName(std::u16string_view name) {
  std::u16string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldedUnit);
  return folded;
}

bool SameName(std::u16string_view left, std::u16string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](char16_t a, char16_t b) { return FoldedUnit(a) == FoldedUnit(b); });
}

// An empty name passes, as the default value needs.
bool IsStorableName(std::u16string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t unit = name[i];
    if (unit < 0x20 || unit == 0x7F) return false;
    // A low surrogate seen here has no high one before it, because valid pairs are stepped over
    // together below.
    if (IsLowSurrogate(unit)) return false;
    if (!IsHighSurrogate(unit)) continue;
    if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1])) return false;
    ++i;
  }
  return true;
}

// `base` is taken as it is, unchecked. An empty `subKey` gives `base` itself.
std::optional<std::u16string> JoinPath(std::u16string_view base, std::u16string_view subKey) {
  std::u16string joined(base);
  if (!AppendNames(joined, subKey)) return std::nullopt;
  return joined;
}

std::optional<std::u16string> RootedPath(std::u16string_view path) {
  while (!path.empty() && path.front() == kSeparator) path.remove_prefix(1);
  std::size_t end = std::min(path.find(kSeparator), path.size());
  std::u16string_view root = path.substr(0, end);
  // Still begins with the separator, if there is one; AppendNames drops the empty name before it.
  // So "hkey_current_user\SOFTWARE" becomes "HKEY_CURRENT_USER\SOFTWARE".
  std::u16string_view below = path.substr(end);
  if (SameName(root, kCurrentUserRoot)) return JoinPath(kCurrentUserRoot, below);
  if (SameName(root, kLocalMachineRoot)) return JoinPath(kLocalMachineRoot, below);
  return std::nullopt;
}

bool KeyExists(const Content& content, std::u16string_view path) {
  if (SameName(path, kCurrentUserRoot) || SameName(path, kLocalMachineRoot)) return true;
  return std::any_of(content.keys.begin(), content.keys.end(), [path](const Key& key) {
    if (key.path.size() < path.size()) return false;
    std::u16string_view head = std::u16string_view(key.path).substr(0, path.size());
    // The match must end at a whole name, or a key "SOFTWARE" would make "SOFT" exist.
    bool atBoundary = key.path.size() == path.size() || key.path[path.size()] == kSeparator;
    return atBoundary && SameName(head, path);
  });
}

// Finds only keys with an entry of their own, so it can give null for a root or parent that
// KeyExists reports as there.
const Key* FindKey(const Content& content, std::u16string_view path) {
  auto found = FindKeyIn(content.keys, path);
  return found == content.keys.end() ? nullptr : &*found;
}

Key* FindKey(Content& content, std::u16string_view path) {
  auto found = FindKeyIn(content.keys, path);
  return found == content.keys.end() ? nullptr : &*found;
}

// The reference lasts only until another key is added, since the list may then move its keys.
Key& AddKey(Content& content, std::u16string_view path) {
  auto found = FindKeyIn(content.keys, path);
  if (found != content.keys.end()) return *found;
  content.keys.push_back(Key{std::u16string(path), {}});
  return content.keys.back();
}

const Value* FindValue(const Key& key, std::u16string_view name) {
  auto found = FindValueIn(key.values, name);
  return found == key.values.end() ? nullptr : &*found;
}

// A value written again keeps the case of the name it was first written with.
void SetValue(Key& key, Value value) {
  auto found = FindValueIn(key.values, value.name);
  if (found == key.values.end()) {
    key.values.push_back(std::move(value));
    return;
  }
  found->type = value.type;
  found->data = std::move(value.data);
}

bool DeleteValue(Key& key, std::u16string_view name) {
  auto found = FindValueIn(key.values, name);
  if (found == key.values.end()) return false;
  // The key stays in the list even when its last value goes.
  key.values.erase(found);
  return true;
}

}  // namespace host::registry
