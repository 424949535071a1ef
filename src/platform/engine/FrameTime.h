#pragma once

namespace vitrina::engine {

// Time as the frame loop counts it. Scaled time is what tasks wait on.
class FrameTime {
 public:
  long long frameCount() const { return frame_count_; }
  // Scaled duration of the last frame, in seconds.
  float deltaTime() const { return delta_time_; }
  float unscaledDeltaTime() const { return unscaled_delta_time_; }
  float timeScale() const { return time_scale_; }
  // Negative values are stored as 0.
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  // Scaled seconds since the runtime started.
  double time() const { return time_; }
  double unscaledTime() const { return unscaled_time_; }

  // Frame loop only: begins a frame that lasted `seconds` of real time.
  void BeginFrame(float seconds) {
    ++frame_count_;
    unscaled_delta_time_ = seconds;
    delta_time_ = seconds * time_scale_;
    unscaled_time_ += seconds;
    time_ += delta_time_;
  }

 private:
  long long frame_count_ = 0;
  float delta_time_ = 0;
  float unscaled_delta_time_ = 0;
  float time_scale_ = 1;
  double time_ = 0;
  double unscaled_time_ = 0;
};

}  // namespace vitrina::engine
