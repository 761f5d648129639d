/*
 * Picks the canned user message, if one is needed, that pushes a model on after a weak answer.
 * followUpPrompt() trims the answer and splits on whether a tool has already run: afterwards only
 * a permission question can earn a nudge, before that only silence or an announced call. The tests
 * are plain phrase searches over lowercased text and keep no state.
 */
#include "ai/drafting/FollowUpPrompt.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane {

namespace FollowUp {

namespace {

bool containsAny(const QString& text, const QStringList& phrases) {
    for (const auto& phrase : phrases) {
        if (text.contains(phrase))
            return true;
    }
    return false;
}

QString wordsOf(const QString& text) {
    QString lowered = text.toLower();
    lowered.replace(QChar(0x2019), QLatin1Char('\''));
    return QLatin1Char(' ') + lowered.simplified() + QLatin1Char(' ');
}

} // namespace

bool asksForChange(const QString& request) {
    // The \b on both sides makes this match whole words: "add a label" counts, "address" and
    // "created" do not.
    static const QRegularExpression verbs(
        QStringLiteral("\\b(create|add|make|new|update|change|edit|set|assign|reassign|move|close|reopen|"
                       "delete|remove|archive|rename|mark|log|record|schedule|send|draft|file|open|put|"
                       "complete|finish|start|cancel|link|attach|invite|post|write|plan)\\b"));
    return verbs.match(request.toLower()).hasMatch();
}

bool asksPermission(const QString& answer) {
    const QString text = wordsOf(answer);
    return containsAny(text,
                       {QStringLiteral("proceed"), QStringLiteral("go ahead"), QStringLiteral("want me to"),
                        QStringLiteral("like me to"), QStringLiteral("shall i"), QStringLiteral("should i"),
                        QStringLiteral("do you confirm"), QStringLiteral("confirm that")});
}

bool announcesToolCall(const QString& answer) {
    const QString text = wordsOf(answer);
    // A question mark anywhere means the model is waiting for the person, so being told to go
    // ahead would not answer it.
    if (text.contains(QLatin1Char('?')))
        return false;
    return containsAny(text,
                       {QStringLiteral(" i'll "), QStringLiteral(" i will "), QStringLiteral(" let me "),
                        QStringLiteral(" i'm going to "), QStringLiteral(" i am going to "),
                        QStringLiteral(" one moment"), QStringLiteral(" i'll now "),
                        QStringLiteral(" checking "), QStringLiteral(" looking up ")});
}

} // namespace FollowUp

std::optional<QString> followUpPrompt(const QString& answer, bool usedTools,
                                      const std::optional<QString>& request) {
    const QString trimmed = answer.trimmed();
    // After a tool round an empty or announcing answer stands. The nudge needs a request that
    // names a change as well as an answer that asks permission; without a request there is none.
    if (usedTools) {
        if (request && FollowUp::asksForChange(*request) && FollowUp::asksPermission(trimmed))
            return QStringLiteral(
                "Go ahead: call that tool now. Its card asks me to confirm, so don't ask first.");
        return std::nullopt;
    }
    if (trimmed.isEmpty())
        return QStringLiteral(
            "You did not reply. Answer my last message, calling a tool first if it needs one.");
    if (FollowUp::announcesToolCall(trimmed))
        return QStringLiteral("Go ahead: call the tool now, then answer.");
    return std::nullopt;
}

} // namespace orvane
