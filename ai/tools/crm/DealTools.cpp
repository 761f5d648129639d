/*
 * Turns stored deal data into text for people, and names people say into record ids. The functions
 * keep no state between calls and write nothing; what they find goes back to the tool that called
 * them. resolveLinks fills one Links value step by step, pairing each id with the line that shows
 * it on the card.
 */
#include "ai/tools/crm/DealTools.h"

#include "kit/workspace/MoneyFormat.h"

namespace orvane::DealTools {

using namespace Qt::StringLiterals;

QString formatAmount(const QString& amount, const std::optional<QString>& currency) {
    // Parsing comes first, so text that is no number is returned untouched whatever the currency.
    const auto parsed = DecimalAmount::parse(amount);
    if (!parsed)
        return amount;
    const QString code = currency.value_or(QString()).trimmed();
    if (!MoneyFormat::isKnownCurrency(code))
        return amount.trimmed();
    return MoneyFormat::format(*parsed, code, QLocale(), MoneyFormat::Decimals::wholeWithoutDecimals);
}

QString pipelineWord(const AssistantWorkspaceContext& meta) {
    if (meta.pipelineNoun.kind() != PipelineNoun::unknown)
        return meta.pipelineNoun.title();
    // The stored plural with its first word capitalized: "client projects" reads "Client projects".
    QStringList words = meta.pipelineNoun.wireValue().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The check guards `words[0]`, as a blank noun splits into no words. Words after the first
    // keep their case, and repeated spaces shrink to one.
    if (!words.isEmpty())
        words[0] = words[0].left(1).toUpper() + words[0].mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

QCoro::Task<bool> canSeeMoney(const AssistantToolContext& context) {
    // With no access stored in the context, the starting point is no access, so money stays hidden
    // unless something grants it.
    InvoicingAccess access =
        context.meta.invoicingAccess.value_or(InvoicingAccess(InvoicingAccess::noAccess));
    // When the context can look access up, that answer replaces the stored one, even if it grants
    // less.
    if (context.invoicingAccess) {
        const InvoicingAccess known = co_await context.invoicingAccess();
        access = known;
    }
    co_return access.canSend();
}

// The names are copied into the coroutine, but `context` is a reference and must outlive the task.
QCoro::Task<AssistantToolContext::Match<Links>> resolveLinks(std::optional<QString> owner,
                                                             std::optional<QString> company,
                                                             std::optional<QString> contact,
                                                             const AssistantToolContext& context) {
    using LinksMatch = AssistantToolContext::Match<Links>;
    Links links;
    if (owner) {
        const auto member = context.resolveMember(*owner);
        if (!member.isFound()) {
            LinksMatch question = LinksMatch::clarify(*member.clarification());
            co_return question;
        }
        links.ownerId = member.record().id;
        // The workspace's name for the member is preferred; the matched label stands in when there
        // is none.
        links.lines.append(
            {u"Owner"_s, context.meta.userName(member.record().id).value_or(member.record().label), {}});
    }
    if (company && context.meta.companiesTracked) {
        const auto found = co_await context.resolveCompany(*company);
        if (!found.isFound()) {
            LinksMatch question = LinksMatch::clarify(*found.clarification());
            co_return question;
        }
        links.companyId = found.record().id;
        links.lines.append({u"Company"_s, found.record().name, {}});
    }
    if (contact) {
        const auto found = co_await context.resolveContact(*contact);
        if (!found.isFound()) {
            LinksMatch question = LinksMatch::clarify(*found.clarification());
            co_return question;
        }
        links.contactId = found.record().id;
        links.lines.append({u"Contact"_s, found.record().name, {}});
    }
    // When no names are given this is still a match, with empty links, so callers can go on
    // without a special case.
    LinksMatch result = LinksMatch::found(std::move(links));
    co_return result;
}

} // namespace orvane::DealTools
