#pragma once

#include <QStringList>

namespace orvane::test {

// The declared writes sent from above the kit (the local agent's inbox): their lost-answer rows
// are in the app program's tables, every other write's in the kit program's.
inline const QStringList& writesSentAboveTheKit() {
    static const QStringList names = {QStringLiteral("approveDraft"), QStringLiteral("rejectDraft"),
                                      QStringLiteral("assignLeadFormResponder")};
    return names;
}

} // namespace orvane::test
