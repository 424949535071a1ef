#pragma once

namespace vitrina::engine {

// The check of the "UI thread only" contracts, made at their entry points. The UI thread is the
// one that made the live Runtime. In builds without NDEBUG (the debug and sanitizer builds) a call
// from another thread while a runtime lives writes one line naming `where` to the standard error
// and aborts; with no runtime it checks nothing. In release builds it compiles to nothing.
class UiThread {
 public:
  static void Check([[maybe_unused]] const char* where) {
#ifndef NDEBUG
    CheckLiveRuntime(where);
#endif
  }

 private:
  static void CheckLiveRuntime(const char* where);
};

}  // namespace vitrina::engine
