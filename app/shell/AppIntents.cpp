/*
 * Turns the application's own command-line options into at most one request for the shared
 * PendingIntent. takeOwnOptions works on the raw argv and has to run before the toolkit reads it;
 * programArguments then joins what it took to the toolkit's arguments, and perform parses such a
 * list. Both passes recognise options through optionValue, so they agree on its spellings and on
 * which argument is a value.
 */
#include "app/shell/AppIntents.h"

#include <algorithm>
#include <QCoreApplication>
#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(intentsLog, "orvane.app.intents")

constexpr QStringView ownOptions[] = {u"intent", u"title", u"question"};

// The value of "--name VALUE" or "--name=VALUE" (or with one dash) at `index`; advances `index`
// past it.
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& index, QStringView name) {
    const QString& argument = arguments[index];
    const QString flag =
        (argument.startsWith(u"--") ? QStringLiteral("--") : QStringLiteral("-")) + name.toString();
    if (argument == flag) {
        if (index + 1 < arguments.size()) {
            ++index;
            return arguments[index];
        }
        // A flag at the very end yields an empty value rather than nullopt, so it still counts as
        // taken.
        return QString();
    }
    // For "--title=Fix" the flag has 7 characters, so the value starts at index 8; "--titles"
    // matches neither form.
    if (argument.startsWith(flag + u'='))
        return argument.mid(flag.size() + 1);
    return std::nullopt;
}

} // namespace

QStringList AppIntents::takeOwnOptions(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QStringList own;
    // The program name stays in place; with an argc of 0 nothing is kept.
    int kept = std::min(argc, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // After "--" everything is a link or a file, never an option.
        if (arguments[i] == u"--") {
            for (; i < arguments.size(); ++i)
                argv[kept++] = argv[i];
            break;
        }
        // optionValue may move i on to the value, so start to i covers one or two arguments. From
        // "app --title Fix a.txt" the middle two go to own, and argv becomes "app a.txt" with argc
        // 2.
        const qsizetype start = i;
        bool taken = false;
        for (const QStringView name : ownOptions) {
            if (optionValue(arguments, i, name)) {
                taken = true;
                break;
            }
        }
        if (taken) {
            for (qsizetype j = start; j <= i; ++j)
                own << arguments[j];
            continue;
        }
        // kept never runs ahead of i, so compacting in place overwrites no pointer still to be
        // read.
        argv[kept++] = argv[i];
    }
    for (int i = kept; i < argc; ++i)
        argv[i] = nullptr;
    argc = kept;
    return own;
}

QStringList AppIntents::programArguments(const QStringList& own) {
    return QCoreApplication::arguments() + own;
}

AppIntentArguments AppIntentArguments::parse(const QStringList& arguments) {
    AppIntentArguments parsed;
    std::optional<QString> intent;
    std::optional<QString> title;
    std::optional<QString> question;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A repeated option replaces the earlier value, so the last one wins.
        if (auto value = optionValue(arguments, i, u"intent"))
            intent = std::move(value);
        else if (auto value = optionValue(arguments, i, u"title"))
            title = std::move(value);
        else if (auto value = optionValue(arguments, i, u"question"))
            question = std::move(value);
        else
            parsed.rest << arguments[i];
    }
    // A title or question without an intent is dropped: it makes no request and does not appear in
    // rest.
    if (!intent)
        return parsed;
    // A text left out (or left blank) is asked for where the action lands: the composer
    // opens without a seed title, the assistant panel opens without a question.
    const auto text = [](const std::optional<QString>& value) {
        // Blankness is tested on a trimmed copy, but a text that passes keeps its own spaces.
        return value && !value->trimmed().isEmpty() ? *value : QString();
    };
    using Request = PendingIntent::Request;
    if (*intent == QLatin1String(AppIntents::createIssue))
        parsed.request = Request::composer(text(title));
    else if (*intent == QLatin1String(AppIntents::openMyWork))
        parsed.request = Request::work();
    else if (*intent == QLatin1String(AppIntents::askOrvane))
        parsed.request = Request::assistant(text(question));
    else if (*intent == QLatin1String(AppIntents::recordMeetings))
        parsed.request = Request::record(PendingIntent::RecordTarget::calendar);
    else if (*intent == QLatin1String(AppIntents::recordEmail))
        parsed.request = Request::record(PendingIntent::RecordTarget::mail);
    else
        parsed.unknownIntent = *intent;
    return parsed;
}

QStringList AppIntents::perform(const QStringList& arguments) {
    AppIntentArguments parsed = AppIntentArguments::parse(arguments);
    // An intent given without a name leaves unknownIntent empty, so it is neither logged nor
    // submitted.
    if (!parsed.unknownIntent.isEmpty())
        qCWarning(intentsLog) << "Unknown action:" << parsed.unknownIntent;
    if (parsed.request)
        PendingIntent::shared().submit(*parsed.request);
    return parsed.rest;
}

} // namespace orvane
