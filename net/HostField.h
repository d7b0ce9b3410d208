#pragma once
// What the join page's host field says, read for connecting: a literal IPv4 or IPv6
// address, or a host name, each optionally followed by a port:
//
//   "192.0.2.7"  "192.0.2.7:40000"  "2001:db8::7"  "[2001:db8::7]:40000"
//   "host.example"  "host.example:40000"  "żółw.example" (sent to the resolver as
//   "xn--w-uga1v8h.example")
//
// The field holds Windows-1250 text; a name with letters outside ASCII is taken in its
// internationalised (IDNA, "xn--") form, which is what name servers and hosts files hold.
#include <cstdint>
#include <string>

#include "Cp1250.h"

struct THostField {
    // The address or the ASCII (IDNA) name to connect to; empty when the text can be
    // neither (then nothing is looked up and the join page says the host was not found).
    std::string Host;
    // True when Host is a literal address: it is used as it is, with no look-up.
    bool Literal = false;
    // The port written after the host, 0 when none is.
    uint16_t Port = 0;
};

THostField ReadHostField(const TCp1250Text& text);
