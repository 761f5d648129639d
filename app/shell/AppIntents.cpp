#include "app/shell/AppIntents.h"

#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(intentsLog, "orvane.app.intents")

// The value of "--name VALUE" or "--name=VALUE" at `index`; advances `index` past it.
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& index, QStringView name) {
    const QString& argument = arguments[index];
    const QString flag = QStringLiteral("--") + name.toString();
    if (argument == flag) {
        if (index + 1 < arguments.size()) {
            ++index;
            return arguments[index];
        }
        return QString();
    }
    if (argument.startsWith(flag + u'='))
        return argument.mid(flag.size() + 1);
    return std::nullopt;
}

} // namespace

AppIntentArguments AppIntentArguments::parse(const QStringList& arguments) {
    AppIntentArguments parsed;
    std::optional<QString> intent;
    std::optional<QString> title;
    std::optional<QString> question;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (auto value = optionValue(arguments, i, u"intent"))
            intent = std::move(value);
        else if (auto value = optionValue(arguments, i, u"title"))
            title = std::move(value);
        else if (auto value = optionValue(arguments, i, u"question"))
            question = std::move(value);
        else
            parsed.rest << arguments[i];
    }
    if (!intent)
        return parsed;
    // A text left out (or left blank) is asked for where the action lands: the composer
    // opens without a seed title, the assistant panel opens without a question.
    const auto text = [](const std::optional<QString>& value) {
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
    if (!parsed.unknownIntent.isEmpty())
        qCWarning(intentsLog) << "Unknown action:" << parsed.unknownIntent;
    if (parsed.request)
        PendingIntent::shared().submit(*parsed.request);
    return parsed.rest;
}

} // namespace orvane
