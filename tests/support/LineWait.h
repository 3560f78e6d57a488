#pragma once
// Waiting for the other side of a pseudo-terminal line (the controller
// simulator, a scripted modem): a test that looks at what that side read (its
// frames, its request count, its model, its transcript) first lets it read the
// line to its end, since the last bytes the program wrote can still be on
// their way when the program's call returns.
#include "tests/support/TestSupport.h"

// Runs the event loop until the peer (anything with lineMark and
// lineReadSince, as TPtyReader gives them) has read and handled every byte
// written to its line before the call; on the deadline, fails the test saying
// so and returns false.
template <class Peer>
bool waitLineRead(const Peer& peer, std::chrono::milliseconds limit = kWaitLimit)
{
    const auto mark = peer.lineMark();
    if (waitUntil([&] { return peer.lineReadSince(mark); }, limit))
        return true;
    ADD_FAILURE() << "the other side did not read its line to the end within " << limit.count() << " ms";
    return false;
}
