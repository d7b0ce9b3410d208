#pragma once
// The computer's own IPv4 addresses, as the host page shows them.
#include <string>

// The dotted address alone when there is one; otherwise every address followed by
// "\r\n". Loopback addresses count only when there is no other.
std::string LocalAddresses();
