#pragma once
// Whether a hosted service accepts a key: one small request, judged by the
// status and error body of the answer. A check never fails; every failure
// (no answer within the time-out, a cancelled check included) means the key
// does not work.

#include <chrono>

#include "features/models/data/whole_answer.hpp"
#include "features/models/domain/model_service.hpp"

namespace KeyCheck {

using Answer = WholeAnswer;

// How long a check waits for the service to answer.
inline constexpr std::chrono::milliseconds timeout = std::chrono::seconds(15);

// Judges the answer of a key check of the Claude, GPT or Gemini service. An
// answer that reports an invalid key means false whatever its status.
bool keyWorks(ModelService service, const Answer& answer);

}  // namespace KeyCheck
