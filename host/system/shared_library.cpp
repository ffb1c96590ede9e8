/*
 * Opens the library on the first symbol lookup and remembers the outcome, success or failure, so
 * that later lookups go straight to dlsym or return null at once.
 */
#include "host/system/shared_library.h"

#include <dlfcn.h>

#include <string>

#include "host/system/diagnostics.h"

namespace host {

void* SharedLibrary::FindSymbol(const char* name) {
  if (!tried_) {
    tried_ = true;
    handle_ = dlopen(fileName_, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      // Read once into a variable, because dlerror clears the error it reports and a second call
      // would return null.
      const char* reason = dlerror();
      SayOnce(std::string("library ") + fileName_,
              std::string("cannot load ") + fileName_ + ": " + (reason != nullptr ? reason : "?"));
    }
  }
  if (handle_ == nullptr) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (symbol == nullptr) {
    SayOnce(std::string("symbol ") + name,
            std::string(fileName_) + " has no " + name + "; what needs it is left out");
  }
  return symbol;
}

}  // namespace host
