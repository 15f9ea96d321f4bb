#pragma once

// What carries a network interface's link. `wired` is an interface the system describes without a
// device type (an Ethernet port); `unknown` covers both an interface that cannot be described and one
// of another type (a bridge, a tunnel, a mobile modem).
enum class NetworkLinkKind
{
    unknown,
    wired,
    wireless,
};
