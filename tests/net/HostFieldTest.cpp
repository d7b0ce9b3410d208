// The join page's host field read for connecting: literal addresses of both families,
// names in their internationalised form, and a port after either.
#include <gtest/gtest.h>

#include "Cp1250.h"
#include "HostField.h"

TEST(HostField, AddressesNamesAndPorts) {
    struct Row {
        const char* typed;  // UTF-8; the field holds it in Windows-1250
        const char* host;
        bool literal;
        int port;
    };
    const Row table[] = {
        {"192.0.2.7", "192.0.2.7", true, 0},
        {" 192.0.2.7 ", "192.0.2.7", true, 0},
        {"192.0.2.7:40000", "192.0.2.7", true, 40000},
        {"2001:db8::7", "2001:db8::7", true, 0},
        {"2001:DB8:0:0::7", "2001:db8::7", true, 0},
        {"[2001:db8::7]", "2001:db8::7", true, 0},
        {"[2001:db8::7]:40000", "2001:db8::7", true, 40000},
        {"::ffff:192.0.2.7", "::ffff:192.0.2.7", true, 0},
        {"host.example", "host.example", false, 0},
        {"Host.Example:32150", "host.example", false, 32150},
        {"żółw.example", "xn--w-uga1v8h.example", false, 0},
        {"Łódź", "xn--d-uga0v4h", false, 0},
        // Not a host: nothing to look up.
        {"", "", false, 0},
        {"host.example:0", "", false, 0},
        {"host.example:65536", "", false, 0},
        {"host.example:port", "", false, 0},
        {"[2001:db8::7", "", false, 0},
        {"[2001:db8::7]x", "", false, 0},
        {"no..such..host", "", false, 0},
        {":32150", "", false, 0},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.typed);
        const THostField f = ReadHostField(Utf8ToCp1250Text(r.typed));
        EXPECT_EQ(f.Host, r.host);
        if (*r.host) {
            EXPECT_EQ(f.Literal, r.literal);
            EXPECT_EQ(f.Port, r.port);
        }
    }
}
