// A module opened at run time whose thread-local block the dynamic loader allocates with malloc on
// a thread's first access, as it does for the GL driver's LLVM on the UI thread.

namespace {
thread_local char block[32];
}  // namespace

// The calling thread's block, allocated on the first call.
extern "C" char* vitrina_dynamic_tls_block() {
  block[0] = 1;
  return block;
}
