/*
 * Holds the state machine's definition and finds parameters and states by name hash, with a linear
 * search that returns the index of the first match.
 */
#include "platform/anim/Controller.h"

namespace vitrina::anim {

Controller::Controller(std::vector<Parameter> parameters, std::vector<Layer> layers)
    : parameters_(std::move(parameters)), layers_(std::move(layers)) {}

int Controller::FindParameter(std::uint32_t hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int Controller::FindState(int layer, std::uint32_t hash) const {
  // Checked here, so callers may pass any layer index.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vitrina::anim
