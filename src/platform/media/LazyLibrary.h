#pragma once

#include <dlfcn.h>

#include <string>
#include <utility>

namespace vitrina::media {

// A shared library opened when this object is made (dlopen with RTLD_NOW | RTLD_LOCAL) and kept
// open for the rest of the process, so that a library used only now and then is loaded at its
// first use instead of at the program's start: hold it in a function-local static, whose making
// runs once whatever the thread. When it cannot be opened, every symbol is null and error() says
// why. Symbol may be called from any thread.
class LazyLibrary {
 public:
  explicit LazyLibrary(std::string fileName) : file_name_(std::move(fileName)) {
    handle_ = dlopen(file_name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      error_ = why != nullptr ? why : "cannot open " + file_name_;
    }
  }
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The function `name` of the library, or null when the library or the function is missing.
  template <typename Fn>
  Fn* Symbol(const char* name) const {
    return handle_ != nullptr ? reinterpret_cast<Fn*>(dlsym(handle_, name)) : nullptr;
  }

  // Why the library could not be opened; empty when it was.
  const std::string& error() const { return error_; }

 private:
  std::string file_name_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace vitrina::media
