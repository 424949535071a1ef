#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

int main() {
  vitrina::engine::Runtime runtime;
  vitrina::engine::Log::Info("Vitrina starting");
  runtime.StepFrames(3);
  return 0;
}
