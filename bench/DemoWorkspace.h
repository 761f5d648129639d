#pragma once

#include "kit/demo/DemoBackend.h"

#include <algorithm>
#include <QString>

namespace orvane::bench {

// The demo's seed grown to the benchmark's size: copies of the seeded records under new ids,
// numbers and names, so every list holds that many distinct rows.
inline void enlargeDemo(DemoBackend& demo, int issueCount, int projectCount, int contactCount) {
    const QList<IssueListItem> issues = demo.issues;
    for (qsizetype i = issues.size(); i < issueCount; ++i) {
        IssueListItem item = issues[i % issues.size()];
        const qint64 number = demo.nextIssueNumber++;
        item.issue.id = QStringLiteral("bulk-issue-%1").arg(i);
        item.issue.number = number;
        item.issue.identifier = item.issue.identifier.section(u'-', 0, 0) + u'-' + QString::number(number);
        item.issue.title = item.issue.title + QStringLiteral(" (%1)").arg(i);
        item.issue.updatedAt = item.issue.updatedAt.addSecs(-60 * i);
        demo.issues.append(item);
    }
    const QList<Project> projects = demo.projects;
    for (qsizetype i = projects.size(); i < projectCount; ++i) {
        Project project = projects[i % projects.size()];
        project.id = QStringLiteral("bulk-project-%1").arg(i);
        project.name = project.name + QStringLiteral(" %1").arg(i);
        project.slug = project.slug + QStringLiteral("-%1").arg(i);
        demo.projects.append(project);
    }
    const QList<Contact> contacts = demo.contacts;
    for (qsizetype i = contacts.size(); i < contactCount; ++i) {
        Contact contact = contacts[i % contacts.size()];
        contact.id = QStringLiteral("bulk-contact-%1").arg(i);
        contact.name = contact.name + QStringLiteral(" %1").arg(i);
        for (QString& email : contact.emails)
            email = QStringLiteral("%1.").arg(i) + email;
        demo.contacts.append(contact);
    }
}

// The demo's cycles grown to `cycleCount`: copies of the seeded ones under new ids and numbers,
// each starting a week before the one made before it.
inline void enlargeDemoCycles(DemoBackend& demo, int cycleCount) {
    const QList<Cycle> cycles = demo.cycles;
    qint64 number = 0;
    for (const Cycle& cycle : cycles)
        number = std::max(number, cycle.number);
    for (qsizetype i = cycles.size(); i < cycleCount; ++i) {
        Cycle cycle = cycles[i % cycles.size()];
        cycle.id = QStringLiteral("bulk-cycle-%1").arg(i);
        cycle.number = ++number;
        cycle.name.reset();
        cycle.startsAt = cycle.startsAt.addDays(-7 * i);
        cycle.endsAt = cycle.endsAt.addDays(-7 * i);
        demo.cycles.append(cycle);
    }
}

} // namespace orvane::bench
