#pragma once

// What the composer's property chips show and what their menus offer: the value text of each
// chip and the entries of each menu with the change each entry makes to the draft. Views draw
// them; the rules live here so that they can be checked without a window.

#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/ProjectRecords.h"
#include "kit/app/ComposerDraft.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <functional>
#include <optional>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

struct ComposerMenuEntry {
    QString id; // the record's id, the value or the priority's wire text; empty for fixed entries
    QString title;
    bool checked = false;
    bool enabled = true; // false for the note of an empty milestone list
    // Applies the choice; absent for an entry that cannot be chosen.
    std::function<void(ComposerDraft&)> apply;
};

// The planning records the chips and menus name, as the stores hold them.
struct ComposerRecords {
    QList<Project> projects;
    QList<Cycle> cycles;
    QList<Initiative> initiatives;
    QList<ProjectMilestone> milestones; // of the draft's project
};

namespace ComposerChoices {

// The chips in order; the initiative chip only while initiatives are shown, the milestone
// chip only while the draft has a project.
enum class Chip {
    team,
    status,
    priority,
    assignee,
    project,
    labels,
    dueDate,
    estimate,
    cycle,
    initiative,
    milestone
};
QList<Chip> chips(const ComposerDraft& draft, bool showInitiatives);
QString chipTitle(Chip chip);
QString chipSymbol(Chip chip);
// The value a chip shows; none shows the title.
std::optional<QString> chipValue(Chip chip, const ComposerDraft& draft, const WorkspaceLookup& lookup,
                                 const ComposerRecords& records, const QLocale& locale = QLocale(),
                                 const QTimeZone& zone = QTimeZone::systemTimeZone());

// The menu of a chip (every chip but the due date).
QList<ComposerMenuEntry> menu(Chip chip, const ComposerDraft& draft, const WorkspaceLookup& lookup,
                              const ComposerRecords& records);

// A cycle offered for the draft: not completed, and of the draft's team when it has one.
bool cycleFits(const Cycle& cycle, const ComposerDraft& draft);

} // namespace ComposerChoices

} // namespace orvane
