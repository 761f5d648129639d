// The account's, the sessions', signing out's and the interaction scanner's writes on the road.

#include "tests/kit/app/PageWriteRows.h"

namespace orvane::test {

QStringList accountRoadWriteCalls() {
    return {};
}

} // namespace orvane::test
