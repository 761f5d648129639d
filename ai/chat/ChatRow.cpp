/*
 * Folds the transcript's entries into the rows shown, and answers what a row or a unit of steps
 * needs for its display: title, status, step count and spacing. Settled tool steps collect in a
 * run; the next entry of another sort, or the end, flushes the run into tool rows or one group
 * before its own row is added, which keeps the rows in transcript order. Within a run,
 * neighbouring steps with the same label share a unit.
 */
#include "ai/chat/ChatRow.h"

#include "api/core/Overloaded.h"

#include <QtGlobal>

namespace orvane {

// Title, status and hasDetails read the first step unchecked, so callers must pass at least one.
// The assertion is compiled out of builds that turn Qt's assertions off.
ChatToolUnit::ChatToolUnit(QList<ChatToolStep> steps)
    : m_steps(std::move(steps)) {
    Q_ASSERT_X(!m_steps.isEmpty(), "ChatToolUnit", "a unit holds at least one step");
}

// Three steps labelled "Search" read "Search ×3"; a single one reads "Search".
QString ChatToolUnit::title() const {
    const QString& label = m_steps.first().label;
    if (m_steps.size() == 1)
        return label;
    return label + QStringLiteral(" \u00D7") + QString::number(m_steps.size());
}

// One failed step decides for the whole unit, wherever it stands. Cancelled needs every step
// cancelled, so done and cancelled together give done. A single step shows its own status, which
// is how a running one stays running; fold puts several steps in one unit only when all are
// settled.
ChatToolStep::Status ChatToolUnit::status() const {
    bool allCancelled = true;
    for (const ChatToolStep& step : m_steps) {
        if (step.status == ChatToolStep::Status::failed)
            return ChatToolStep::Status::failed;
        allCancelled = allCancelled && step.status == ChatToolStep::Status::cancelled;
    }
    if (allCancelled)
        return ChatToolStep::Status::cancelled;
    if (m_steps.size() == 1)
        return m_steps.first().status;
    return ChatToolStep::Status::done;
}

// Several steps count as details even when none of them has any of its own.
bool ChatToolUnit::hasDetails() const {
    return m_steps.size() > 1 || m_steps.first().hasDetails();
}

size_t qHash(const ChatToolUnit& unit, size_t seed) {
    for (const ChatToolStep& step : unit.steps())
        seed = qHash(step, seed);
    return seed;
}

QString ChatRow::id() const {
    return std::visit(Overloaded{
                          [](const User& user) { return user.id; },
                          [](const Assistant& reply) { return reply.id; },
                          [](const Notice& notice) { return notice.id; },
                          [](const Tool& tool) { return tool.unit.id(); },
                          [](const Group& group) { return group.id; },
                          [](const Confirm& confirm) { return confirm.step.id; },
                          [](const Clarify& clarify) { return clarify.step.id; },
                      },
                      kind);
}

bool ChatRow::isToolActivity() const {
    return std::holds_alternative<Tool>(kind) || std::holds_alternative<Group>(kind) ||
           std::holds_alternative<Confirm>(kind) || std::holds_alternative<Clarify>(kind);
}

// A group of units with 2 and 3 steps counts 5, not 2. Confirm and Clarify hold one step each;
// messages and notices count 0.
int ChatRow::stepCount() const {
    if (const auto* tool = std::get_if<Tool>(&kind))
        return tool->unit.count();
    if (const auto* group = std::get_if<Group>(&kind)) {
        int count = 0;
        for (const ChatToolUnit& unit : group->units)
            count += unit.count();
        return count;
    }
    return isToolActivity() ? 1 : 0;
}

// The index of the alternative keeps Confirm and Clarify rows apart when they hold the same step.
size_t qHash(const ChatRow& row, size_t seed) {
    seed = qHashMulti(seed, int(row.kind.index()));
    return std::visit(Overloaded{
                          [&](const ChatRow::User& user) { return qHashMulti(seed, user.id, user.text); },
                          [&](const ChatRow::Assistant& reply) {
                              return qHashMulti(seed, reply.id, reply.text, reply.streaming);
                          },
                          [&](const ChatRow::Notice& notice) {
                              return qHashMulti(seed, notice.id, int(notice.tone), notice.text);
                          },
                          [&](const ChatRow::Tool& tool) { return qHash(tool.unit, seed); },
                          [&](const ChatRow::Group& group) {
                              size_t value = qHash(group.id, seed);
                              for (const ChatToolUnit& unit : group.units)
                                  value = qHash(unit, value);
                              return value;
                          },
                          [&](const ChatRow::Confirm& confirm) { return qHash(confirm.step, seed); },
                          [&](const ChatRow::Clarify& clarify) { return qHash(clarify.step, seed); },
                      },
                      row.kind);
}

namespace ChatTranscriptFolding {

QString groupTitle(int stepCount) {
    return QStringLiteral("Worked through ") + QString::number(stepCount) + QStringLiteral(" steps");
}

namespace {

// Turns the collected run into rows and leaves it empty for the next one. Labels A, A, B make the
// units A ×2 and B; labels A, B, A make three units, since equal labels are joined only when
// adjacent.
void flush(QList<ChatToolStep>& run, QList<ChatRow>& rows) {
    if (run.isEmpty())
        return;
    // Only a step's neighbour can share its unit: compare with the last unit's first label.
    QList<QList<ChatToolStep>> units;
    // The steps are moved out of the run here, so from now on labels and ids must be read from
    // `units`. The run keeps its size, which the test below still uses.
    for (ChatToolStep& step : run) {
        if (!units.isEmpty() && units.last().first().label == step.label)
            units.last().append(std::move(step));
        else
            units.append(QList<ChatToolStep>{std::move(step)});
    }
    // Both conditions matter: a long run of one label is already a single unit and stays a tool
    // row, and a run with too few steps gives one tool row per unit.
    if (units.size() >= 2 && run.size() >= groupMinimumSteps) {
        // Named after the first step, so the id stays the same while further steps join the end of
        // the run. It has to be read before the loop below moves the steps away.
        ChatRow::Group group{QStringLiteral("group-") + units.first().first().id, {}};
        group.units.reserve(units.size());
        for (QList<ChatToolStep>& steps : units)
            group.units.append(ChatToolUnit(std::move(steps)));
        rows.append(ChatRow{std::move(group)});
    } else {
        for (QList<ChatToolStep>& steps : units)
            rows.append(ChatRow{ChatRow::Tool{ChatToolUnit(std::move(steps))}});
    }
    run.clear();
}

} // namespace

QList<ChatRow> fold(const QList<ChatEntry>& entries) {
    QList<ChatRow> rows;
    // Enough for the worst case, as no entry gives more than one row.
    rows.reserve(entries.size());
    QList<ChatToolStep> run;
    for (const ChatEntry& entry : entries) {
        std::visit(Overloaded{
                       [&](const ChatEntry::User& user) {
                           flush(run, rows);
                           rows.append(ChatRow{user});
                       },
                       [&](const ChatEntry::Assistant& reply) {
                           flush(run, rows);
                           rows.append(ChatRow{reply});
                       },
                       [&](const ChatEntry::Notice& notice) {
                           flush(run, rows);
                           rows.append(ChatRow{notice});
                       },
                       [&](const ChatToolStep& step) {
                           // Held back rather than added at once: whether it joins a unit or a
                           // group depends on the steps that follow.
                           if (step.isSettled()) {
                               run.append(step);
                               return;
                           }
                           flush(run, rows);
                           switch (step.status) {
                           case ChatToolStep::Status::proposed:
                               rows.append(ChatRow{ChatRow::Confirm{step}});
                               break;
                           case ChatToolStep::Status::clarify:
                               rows.append(ChatRow{ChatRow::Clarify{step}});
                               break;
                           // Only running and failed steps get here, the settled ones having
                           // returned above.
                           default:
                               rows.append(ChatRow{ChatRow::Tool{ChatToolUnit({step})}});
                               break;
                           }
                       },
                   },
                   entry.kind);
    }
    // A transcript that ends in settled steps has no later entry to flush them.
    flush(run, rows);
    return rows;
}

// The first row has no space above it. Two tool rows in a row stand 8 apart, while a tool row next
// to a message or notice, on either side, gets 16.
int gap(const ChatRow* before, const ChatRow& row) {
    if (!before)
        return 0;
    return before->isToolActivity() && row.isToolActivity() ? 8 : 16;
}

} // namespace ChatTranscriptFolding

} // namespace orvane
