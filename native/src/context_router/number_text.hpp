#pragma once
// Numbers as the assembly lines print them.

#include <string>

namespace quillfen::context_router {

// The value rounded to a fixed number of decimals, as "0.550" for 3.
std::string fixed(float value, int decimals);

}  // namespace quillfen::context_router
