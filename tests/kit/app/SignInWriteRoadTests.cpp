// The steps of signing up and signing in on the road.

#include "tests/kit/app/PageWriteRows.h"

namespace orvane::test {

QStringList signInRoadWriteCalls() {
    return {};
}

} // namespace orvane::test
