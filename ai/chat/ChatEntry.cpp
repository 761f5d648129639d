/*
 * Gives the transcript's entries and their parts the hashes that go with their equality, and
 * answers the questions the folding into rows asks of a step. The hashes nest: an entry hashes its
 * payload, a step its detail lines and chips, each result being the seed of the next. A hash may
 * draw only on fields that equality compares, or equal values would hash differently.
 */
#include "ai/chat/ChatEntry.h"

#include "api/core/Overloaded.h"

namespace orvane {

namespace {

// The flag keeps an absent text apart from an empty one, which equality also tells apart: none
// hashes (false), an empty text hashes (true, "").
size_t hashOptional(const std::optional<QString>& text, size_t seed) {
    return text ? qHashMulti(seed, true, *text) : qHashMulti(seed, false);
}

} // namespace

size_t qHash(const ChatDetailLine& line, size_t seed) {
    return hashOptional(line.note, qHashMulti(seed, line.label, line.value));
}

// A chip labelled "Open" that only sends "go" gives "Open|go||". An absent text and an empty one
// give the same id, though the chips compare unequal.
QString ChatChip::id() const {
    return label + u'|' + send.value_or(QString()) + u'|' + fill.value_or(QString()) + u'|' +
           navigate.value_or(QString());
}

size_t qHash(const ChatChip& chip, size_t seed) {
    seed = qHash(chip.label, seed);
    seed = hashOptional(chip.send, seed);
    seed = hashOptional(chip.fill, seed);
    return hashOptional(chip.navigate, seed);
}

// Failed is left out on purpose of the folding: ChatTranscriptFolding::fold ends its run at such a
// step and gives it a row of its own.
bool ChatToolStep::isSettled() const {
    return status == Status::done || status == Status::cancelled;
}

bool ChatToolStep::hasDetails() const {
    return !details.isEmpty() || message.has_value() || !chips.isEmpty();
}

size_t qHash(const ChatToolStep& step, size_t seed) {
    seed = qHashMulti(seed, step.id, step.label, int(step.status));
    for (const ChatDetailLine& line : step.details)
        seed = qHash(line, seed);
    for (const ChatChip& chip : step.chips)
        seed = qHash(chip, seed);
    seed = hashOptional(step.message, seed);
    seed = hashOptional(step.heading, seed);
    return qHash(step.tool, seed);
}

// Works without naming the cases because each payload has a member `id`; a new alternative needs
// one too.
QString ChatEntry::id() const {
    return std::visit([](const auto& payload) { return payload.id; }, kind);
}

std::optional<ChatToolStep> ChatEntry::toolStep() const {
    if (const auto* step = std::get_if<ChatToolStep>(&kind))
        return *step;
    return std::nullopt;
}

bool ChatEntry::isStreamingAssistant() const {
    const auto* assistant = std::get_if<Assistant>(&kind);
    return assistant && assistant->streaming;
}

size_t qHash(const ChatEntry& entry, size_t seed) {
    seed = qHashMulti(seed, int(entry.kind.index()));
    return std::visit(Overloaded{
                          [&](const ChatEntry::User& user) { return qHashMulti(seed, user.id, user.text); },
                          [&](const ChatEntry::Assistant& reply) {
                              return qHashMulti(seed, reply.id, reply.text, reply.streaming);
                          },
                          [&](const ChatToolStep& step) { return qHash(step, seed); },
                          [&](const ChatEntry::Notice& notice) {
                              return qHashMulti(seed, notice.id, int(notice.tone), notice.text);
                          },
                      },
                      entry.kind);
}

} // namespace orvane
