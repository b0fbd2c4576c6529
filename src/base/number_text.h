// Numbers as the messages write them.
#pragma once

#include <string>

namespace lexbrio {

// `number` with a comma between thousands: "1,204".
std::string withThousands(long long number);

}  // namespace lexbrio
