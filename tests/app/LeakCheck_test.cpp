#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vitrina {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uintptr_t kPage = 4096;

// The value of `name` in ASAN_OPTIONS (the last one counts), empty when it is not set there.
std::string AsanOption(const std::string& name) {
  const char* options = std::getenv("ASAN_OPTIONS");
  if (options == nullptr) return "";
  const std::string all = options;
  const std::size_t at = all.rfind(name + "=");
  if (at == std::string::npos) return "";
  const std::size_t begin = at + name.size() + 1;
  return all.substr(begin, all.find(':', begin) - begin);
}
#endif

// This program's leak check survives what the GL driver's LLVM does on the UI thread: a dynamic
// thread-local block that malloc placed 16 bytes after a page start, on a thread alive at the check.
// GCC 12's LeakSanitizer, when it intercepts __tls_get_addr, takes such a block for an old glibc's
// block header, reads the allocator's own chunk header in front of it as the block's bounds, and
// its tracer then faults ("Tracer caught signal 11") scanning from near address 0. The test
// environment turns that interception off; the blocks stay reachable through each thread's DTV.
TEST(LeakCheckTest, ADynamicThreadLocalBlockAtAPageStartLeavesTheLeakCheckWorking) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs AddressSanitizer's leak check";
#else
  ASSERT_NE(AsanOption("detect_leaks"), "0") << "the leak check is off in this program's test environment";
  // Allocations of the block's 32 bytes come in address order, each after the allocator's 16-byte
  // chunk header: after one that ends at a page end, the block's chunk starts the next page. Each
  // copy of the module has a block of its own on this thread, so a copy whose block went elsewhere
  // is followed by another.
  const testing::TempDir dir;
  std::vector<void*> filler;
  filler.reserve(8 * 1024);  // no allocation of the vector's own in between
  bool landed = false;
  for (int copy = 0; copy < 8 && !landed; ++copy) {
    const std::filesystem::path file = dir / ("dynamic-tls-" + std::to_string(copy) + ".so");
    std::filesystem::copy_file(VITRINA_DYNAMIC_TLS_MODULE, file);
    // Never closed: the leak check at exit scans the block too.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto block = reinterpret_cast<char* (*)()>(dlsym(module, "vitrina_dynamic_tls_block"));
    ASSERT_NE(block, nullptr) << dlerror();
    for (int i = 0; i < 1024; ++i) {
      filler.push_back(std::malloc(32));
      if (reinterpret_cast<std::uintptr_t>(filler.back()) % kPage == kPage - 32) break;
    }
    landed = reinterpret_cast<std::uintptr_t>(block()) % kPage == 16;
  }
  for (void* p : filler) std::free(p);
  ASSERT_TRUE(landed) << "no copy's block was placed 16 bytes after a page start";
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace vitrina
