/*
 * Supplies the empty default for exit notifications, so overriding stays optional.
 */
#include "platform/anim/StateBehaviour.h"

namespace vitrina::anim {

void StateBehaviour::OnStateExit(Animator&, const StateInfo&, int) {}

}  // namespace vitrina::anim
