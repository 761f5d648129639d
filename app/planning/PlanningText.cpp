/*
 * Builds the texts and choices that planning pages share, without keeping any state. The archive
 * messages join a common lead with bullets that depend on a count, and the parent choices are
 * filtered from a list the caller supplies.
 */
#include "app/planning/PlanningText.h"

#include "design/views/MarkdownTextView.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString archiveLead =
    u"Archiving takes this out of lists, search and Focus. Nothing is deleted — you can "
    u"find it in Archive and restore it at any time."_s;

} // namespace

QString projectArchiveMessage(qint64 activeIssueCount) {
    QString cascade;
    // Zero and negative counts both read as no active issues. A count of 1 gives "1 issue stays
    // active and keeps", 3 gives "3 issues stay active and keep".
    if (activeIssueCount <= 0) {
        cascade = u"Archiving does not cascade — this project has no active issues to leave behind."_s;
    } else {
        cascade =
            u"Archiving does not cascade. "_s + QString::number(activeIssueCount) + u' ' +
            (activeIssueCount == 1 ? u"issue stays active and keeps"_s : u"issues stay active and keep"_s) +
            u" appearing in Issues."_s;
    }
    return QStringList{
        archiveLead, u"• "_s + cascade,
        u"• The project stops being offered in project pickers, so no new work can be filed "
        u"against it."_s,
        u"• Its milestones, updates and history are kept, and you can restore it from Archive."_s}
        .join(u'\n');
}

QString initiativeArchiveMessage(qint64 projectCount) {
    QString cascade;
    if (projectCount <= 0) {
        cascade = u"Archiving does not cascade — no projects sit under this initiative."_s;
    } else {
        // Three places change with the number: 1 gives "1 project stays where it is", 2 gives "2
        // projects stay where they are".
        const bool one = projectCount == 1;
        cascade = u"Archiving does not cascade. "_s + QString::number(projectCount) + u' ' +
                  (one ? u"project stays"_s : u"projects stay"_s) + u" where "_s +
                  (one ? u"it is"_s : u"they are"_s) + u"."_s;
    }
    return QStringList{
        archiveLead, u"• "_s + cascade,
        u"• The initiative leaves Initiatives and search; its updates and history stay exactly as "
        u"they are."_s,
        u"• You can restore it from the banner on this page, or from Archive."_s}
        .join(u'\n');
}

QString countedNoun(qint64 count, const QString& singular, const QString& plural) {
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}

// A count of 1 gives "1 removed update"; 0 and 2 take the "s".
QString removedUpdatesText(qint64 count) {
    return QString::number(count) + u" removed update"_s + (count == 1 ? QString() : u"s"_s);
}

QList<Initiative> parentChoices(const QList<Initiative>& initiatives, const std::optional<QString>& edited) {
    if (!edited)
        return initiatives;
    // Everything below the edited initiative, found by walking the parent links downwards.
    QSet<QString> excluded{*edited};
    bool grew = true;
    // Passes repeat until one adds nothing, because a child may be listed before its parent.
    // Editing A with the list C (under B), B (under A): the first pass adds B, the second adds C,
    // the third ends the loop. An id is added at most once, so even a ring of parent links ends.
    while (grew) {
        grew = false;
        for (const Initiative& candidate : initiatives) {
            if (!excluded.contains(candidate.id) && candidate.parentInitiativeId &&
                excluded.contains(*candidate.parentInitiativeId)) {
                excluded.insert(candidate.id);
                grew = true;
            }
        }
    }
    QList<Initiative> result;
    for (const Initiative& candidate : initiatives) {
        if (!excluded.contains(candidate.id))
            result.append(candidate);
    }
    return result;
}

// The link is tested before the opener sees it, so a refused link does nothing.
void openPlanningLink(const QUrl& url) {
    if (MarkdownTextView::isOpenableLink(url))
        MarkdownTextView::defaultOpener()(url);
}

} // namespace orvane
