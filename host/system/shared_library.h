// A shared library that only some starts need, opened when it is first
// needed instead of by the dynamic linker at every exec: the linker's work
// for a library and the libraries it pulls in is paid at every start of
// the process, whereas a bubble's HTML, for one, is read only after a tap.
#pragma once

namespace host {

class SharedLibrary {
 public:
  // `fileName` is the library's name as the dynamic linker finds it
  // ("libxml2.so.2").
  explicit SharedLibrary(const char* fileName) : fileName_(fileName) {}

  // The named function of the library, which is opened at the first call;
  // null when the library or the function cannot be found (said once on
  // standard error).
  template <typename Function>
  Function* Find(const char* name) {
    return reinterpret_cast<Function*>(FindSymbol(name));
  }

  // Sets `call` to the named function, as Find does; false when it is null.
  // A table of calls is filled with one Load a call, each tried, so that
  // standard error names every one that is missing.
  template <typename Function>
  bool Load(const char* name, Function*& call) {
    call = Find<Function>(name);
    return call != nullptr;
  }

 private:
  void* FindSymbol(const char* name);

  const char* fileName_;
  void* handle_ = nullptr;
  bool tried_ = false;
};

}  // namespace host
