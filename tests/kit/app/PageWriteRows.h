#pragma once

#include <QStringList>

namespace orvane::test {

// The write tables that drive each write through the store a page uses, on the application's own
// composition behind the losing relay, one row per write the client can send. The record table
// (LostAnswerRoadTests.cpp) holds most; these hold the rest, each taken from its own rows, and
// together they must hold every declared write.

// The account, its sessions and devices, signing out and the interaction scanner's batches.
QStringList accountRoadWriteCalls();
// The steps of signing up and signing in.
QStringList signInRoadWriteCalls();

} // namespace orvane::test
