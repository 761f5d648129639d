// What waits on the person: listing the items and resolving one of them.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

#include <QRegularExpression>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Prefix for waiting items in the conversation's shared identifier registry. Listing registers
// under it and resolving looks up with it, so both have to use the same text.
const QString waitingHandle = u"waiting:"_s;

// Converts by number, so the enumerators of WaitingTypeArgument have to keep the same order and
// values as those of WaitingItemType::Case. Adding or moving one on a single side would silently
// pick the wrong type.
WaitingItemType itemType(WaitingTypeArgument argument) {
    return WaitingItemType(static_cast<WaitingItemType::Case>(static_cast<int>(argument)));
}

// The types hidden from a person who may not send invoices. A new type of that sort has to be
// added here as well.
bool isInvoicingType(const WaitingItemType& type) {
    return type.kind() == WaitingItemType::quote || type.kind() == WaitingItemType::kickoff ||
           type.kind() == WaitingItemType::payment;
}

// The service's item keys: a known type, ":" and an identifier of safe characters.
bool looksLikeServiceKey(const QString& text) {
    // Anchored at both ends and compiled once, on first use. "quote:a1-b2" matches; "invoice:7"
    // fails on its type and "quote:-7" on its first character after the colon. A new service type
    // needs adding to this list.
    static const QRegularExpression key(
        u"^(inquiry|reply|quote|kickoff|payment|follow_up):[A-Za-z0-9][A-Za-z0-9._-]*$"_s);
    return key.match(text).hasMatch();
}

// Gives the listing and the resolving result the same chip, which opens the Actions page.
ToolResult openActions(QString json) {
    ToolResult result;
    result.json = std::move(json);
    result.chips.append(SuggestionChip::open(u"Actions"_s, u"/actions"_s));
    return result;
}

// Here from is the name shown on the card, passed along so that the result speaks of the same
// person. The chip opens the new item, its key built from the "inquiry:" type and the returned id.
QCoro::Task<ToolResult> captureInquiry(std::shared_ptr<AssistantAPI> api, AssistantInquiryInput input,
                                       QString from) {
    const QString itemId = co_await api->captureInquiry(input);
    ToolResult result;
    result.json = ToolJSON::status(u"captured"_s,
                                   {{u"from"_s, from}, {u"nextStep"_s, input.nextStep.value_or(QString())}});
    result.chips.append(SuggestionChip::open(u"Actions"_s, u"/actions?item=inquiry:"_s + itemId));
    co_return result;
}

// Maps the tool's channel words to the ones sent with the inquiry; they differ for text, which
// becomes "sms". No channel counts as text.
QString channelWord(std::optional<ChannelArgument> channel) {
    switch (channel.value_or(ChannelArgument::text)) {
    case ChannelArgument::text:
        return u"sms"_s;
    case ChannelArgument::call:
        return u"call"_s;
    case ChannelArgument::email:
        return u"email"_s;
    case ChannelArgument::in_person:
        return u"in_person"_s;
    case ChannelArgument::other:
        break;
    }
    return u"other"_s;
}

} // namespace

// Works out which types the person may see, asks the service for those, and registers the shown
// items so that a later resolve call can find them by title. Up to 20 items are requested and at
// most five are shown.
QCoro::Task<ToolResult> ListWaitingTool::run(const Arguments& arguments,
                                             const AssistantToolContext& context) {
    QList<WaitingItemType> requested;
    if (arguments.types) {
        for (WaitingTypeArgument type : *arguments.types)
            requested.append(itemType(type));
    }
    // The person's own access decides, as the dispatcher knows it: the facts of the panel
    // carry none, and the member list has it.
    InvoicingAccess access =
        context.meta.invoicingAccess.value_or(InvoicingAccess(InvoicingAccess::noAccess));
    // The answer from this function, when there is one, replaces the value from context.meta. If
    // neither source has one, the access is noAccess and the invoicing types are held back.
    if (context.invoicingAccess) {
        const InvoicingAccess known = co_await context.invoicingAccess();
        access = known;
    }
    QList<WaitingItemType> types = requested;
    // A person who can send keeps the requested types as they are, including an empty list, which
    // the service reads as no restriction.
    if (!access.canSend()) {
        if (types.isEmpty()) {
            // Spells out the full list first, because there would be nothing to remove from an
            // empty one. The loop relies on the cases being numbered from 0 with unknown after the
            // known ones.
            for (int i = 0; i < WaitingItemType::unknown; ++i)
                types.append(WaitingItemType(static_cast<WaitingItemType::Case>(i)));
        }
        types.removeIf(isInvoicingType);
        if (types.isEmpty()) {
            // Every requested type is one this person cannot see: an empty listing, and the
            // service is not asked (an empty type list would mean "every type" there).
            ToolJSON empty;
            empty.setString(u"view"_s,
                            arguments.view == WaitingViewArgument::everyone ? u"everyone"_s : u"mine"_s);
            empty.setValue(u"total"_s, 0);
            empty.setObjectList(u"items"_s, {});
            ToolResult none = openActions(empty.render());
            co_return none;
        }
    }
    WaitingQuery query;
    query.view = arguments.view == WaitingViewArgument::everyone ? WaitingView(WaitingView::everyone)
                                                                 : WaitingView(WaitingView::mine);
    // The flag is optional; both false and absent mean open items.
    query.state = arguments.snoozed == true ? WaitingQuery::State::snoozed : WaitingQuery::State::open;
    query.types = types;
    query.limit = 20;
    const WaitingList list = co_await context.api->listWaiting(query);

    QList<ToolJSON> objects;
    for (qsizetype i = 0; i < list.items.size() && i < 5; ++i) {
        const WaitingItem& item = list.items[i];
        // Ties the title to the key for ResolveWaitingItemTool. Only the items shown are
        // registered, so the ones past the fifth can't be found by title.
        context.identifiers->registerHandle(waitingHandle + item.title, item.key);
        ToolJSON object;
        object.setString(u"key"_s, item.key);
        object.setString(u"type"_s, item.type.wireValue());
        object.setString(u"title"_s, item.title, 60);
        object.setString(u"why"_s, item.detail, 80);
        object.setOptionalString(u"owner"_s, item.ownerName);
        if (item.nextStep) {
            // Converted to local time before the date is taken, since a time near midnight can
            // fall on a different day in another zone.
            const QString day = item.nextStep->dueAt.toLocalTime().date().toString(Qt::ISODate);
            object.setString(u"next"_s, item.nextStep->title + u" by "_s + day, 80);
        }
        object.setString(u"suggested"_s, item.primaryAction.label);
        objects.append(object);
    }
    ToolJSON json;
    json.setString(u"view"_s, list.view.wireValue());
    // The total comes from the service's own counts, while more below compares the fetched items
    // with those shown.
    json.setValue(u"total"_s, list.counts.total);
    json.setObjectList(u"items"_s, objects);
    if (list.items.size() > objects.size())
        json.setValue(u"more"_s, true);
    ToolResult result = openActions(json.render());
    co_return result;
}

// Works in three steps: find the item's key, turn the action and its details into a
// WaitingResolution with a matching card line, and wrap the request in execute. Missing details
// lead to a question, and nothing is resolved before execute runs.
QCoro::Task<ToolPlan> ResolveWaitingItemTool::plan(const Arguments& arguments,
                                                   const AssistantToolContext& context) {
    // A key from the model goes into a request path only when a listing of this
    // conversation showed it, or when it has the service's own key form.
    std::optional<QString> key;
    // Tried first: the text as a title from an earlier listing. Only if that fails is text with a
    // colon considered as a key.
    if (const auto registered = context.identifiers->resolve(waitingHandle + arguments.item)) {
        key = registered;
    } else if (arguments.item.contains(QLatin1Char(':'))) {
        const QString candidate = arguments.item.trimmed();
        const auto entries = context.identifiers->entries();
        // Compared with the ids themselves, not the handles, so this accepts a key the model
        // copied from the listing's key field.
        const bool listed =
            std::any_of(entries.cbegin(), entries.cend(), [&](const QString& id) { return id == candidate; });
        if (listed || looksLikeServiceKey(candidate))
            key = candidate;
    }
    if (!key) {
        ToolPlan question = ToolPlan::clarify(
            ToolResult::clarification(u"I don\u2019t have an item called \u201C"_s + arguments.item +
                                      u"\u201D. List what\u2019s waiting first."_s));
        co_return question;
    }
    QList<ConfirmLine> lines{ConfirmLine{u"Item"_s, arguments.item, std::nullopt}};
    WaitingResolution resolution;
    QString status;
    // Each action has to set resolution, status and its own card line before leaving the switch,
    // since the code after it uses them without a check.
    switch (arguments.action) {
    case WaitingActionArgument::snooze: {
        // A snooze needs an end, so a missing or unreadable day leads to a question and not to a
        // default.
        const auto day = context.resolveDay(arguments.until);
        if (!day) {
            ToolPlan question =
                ToolPlan::clarify(ToolResult::clarification(u"Until which day should it come back?"_s));
            co_return question;
        }
        // The item comes back at 08:00 local time on the chosen day.
        const QDate date(day->year, day->month, day->day);
        const QDateTime until = date.isValid() ? QDateTime(date, QTime(8, 0))
                                               : (context.now ? context.now() : QDateTime::currentDateTime());
        resolution = WaitingResolution::snooze(until);
        lines.append(ConfirmLine{u"Snooze until"_s, worktools::shownDay(*day), std::nullopt});
        status = u"snooze"_s;
        break;
    }
    case WaitingActionArgument::no_action_needed: {
        // A reason of nothing but spaces counts as none: the card shows a dash and the resolution
        // carries no reason.
        const QString reason = arguments.reason.value_or(QString()).trimmed();
        resolution =
            WaitingResolution::noActionNeeded(reason.isEmpty() ? std::nullopt : std::optional(reason));
        lines.append(
            ConfirmLine{u"Needs no action"_s, reason.isEmpty() ? u"\u2014"_s : reason, std::nullopt});
        status = u"no_action_needed"_s;
        break;
    }
    case WaitingActionArgument::replied:
        resolution = WaitingResolution::replied();
        lines.append(ConfirmLine{u"Mark"_s, u"Replied outside Orvane"_s, std::nullopt});
        status = u"replied"_s;
        break;
    case WaitingActionArgument::reassign: {
        const QString to = arguments.to.value_or(QString()).trimmed();
        // Asked before the lookup, so that a missing name gets a plain question and not a failed
        // match.
        if (to.isEmpty()) {
            ToolPlan question = ToolPlan::clarify(ToolResult::clarification(u"Who takes it?"_s));
            co_return question;
        }
        const auto member = context.resolveMember(to);
        if (auto question = unlessFound(member))
            co_return std::move(*question);
        resolution = WaitingResolution::reassign(member.record().id);
        // Shows the workspace's name for the member, and the label of the match when there is
        // none.
        lines.append(ConfirmLine{u"Hand to"_s,
                                 context.meta.userName(member.record().id).value_or(member.record().label),
                                 std::nullopt});
        status = u"reassign"_s;
        break;
    }
    }
    auto api = context.api;
    // Unwrapped here, after the check for a missing key, so that execute holds a plain copy.
    const QString itemKey = *key;
    ToolPlan::Execute execute = [api, itemKey, resolution, status]() -> QCoro::Task<ToolResult> {
        // The title comes from the item as it was before resolving, because the item may be gone
        // afterwards. stillListed is true when the service returned an item along with the answer.
        const WaitingResolveResult answer = co_await api->resolveWaiting(itemKey, resolution);
        const QString json = ToolJSON::status(
            status, {{u"item"_s, answer.before.title}, {u"stillListed"_s, answer.item.has_value()}});
        ToolResult result = openActions(json);
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

// Builds the inquiry and its card together. Unlike resolving, it has no item to look up; only an
// owner that isn't found or a date that can't be read leads to a question. Other gaps are filled
// with defaults.
QCoro::Task<ToolPlan> CaptureInquiryTool::plan(const Arguments& arguments,
                                               const AssistantToolContext& context) {
    using namespace worktools;
    const auto name = nonBlank(arguments.name);
    const auto phone = nonBlank(arguments.phone);
    const auto email = nonBlank(arguments.email);
    // The first of name, phone and email that isn't blank names the sender: with no name but a
    // phone number, the card and the default next step use the number. With none of them it is
    // "them".
    const QString who = name ? *name : phone ? *phone : email ? *email : u"them"_s;
    QList<ConfirmLine> lines{{u"From"_s, who, std::nullopt},
                             {u"Request"_s, truncateWithEllipsis(arguments.request, 200), std::nullopt}};
    AssistantInquiryInput input;
    // The request is sent in full; the cut to 200 applies to the card line alone.
    input.request = arguments.request.trimmed();
    input.name = name;
    input.phone = phone;
    input.email = email;
    // Where the workspace doesn't track companies, a company given by the model is dropped and
    // input.company stays unset.
    if (context.meta.companiesTracked)
        input.company = nonBlank(arguments.company);
    input.channel = channelWord(arguments.channel);
    if (phone)
        lines.append({u"Phone"_s, *phone, std::nullopt});
    if (email)
        lines.append({u"Email"_s, *email, std::nullopt});
    if (arguments.owner) {
        const auto member = context.resolveMember(*arguments.owner);
        if (auto ask = unlessFound(member))
            co_return std::move(*ask);
        input.ownerId = member.record().id;
        lines.append({u"Owner"_s, context.meta.userName(member.record().id).value_or(member.record().label),
                      std::nullopt});
    } else {
        // Without a named owner, the inquiry goes to the current user, and the card has no Owner
        // line.
        input.ownerId = context.meta.currentUserId;
    }
    // Set in both cases, which is why the lines below can read it without a check. For a sender
    // called Ana the default is "Reply to Ana".
    input.nextStep = nonBlank(arguments.nextStep).value_or(u"Reply to "_s + who);
    // A blank date counts as none. Then dueAt stays unset and the card tells the person about the
    // one-hour due time; a date that is given but can't be read leads to a question instead.
    if (const auto phrase = nonBlank(arguments.dueAt)) {
        const auto day = context.resolveDay(*phrase);
        if (!day) {
            ToolPlan ask = question(unreadableDate(*phrase));
            co_return ask;
        }
        const QDate date(static_cast<int>(day->year), static_cast<int>(day->month),
                         static_cast<int>(day->day));
        // The day alone has no time, so the next step is due at 09:00 local time.
        if (date.isValid())
            input.dueAt = QDateTime(date, QTime(9, 0));
        lines.append({u"Next step"_s, *input.nextStep + u" by "_s + shownDay(*day), std::nullopt});
    } else {
        lines.append({u"Next step"_s, *input.nextStep, u"Due one business hour from now."_s});
    }
    // Missing contact details don't stop the capture; the card just says so before the person
    // confirms.
    if (!phone && !email)
        lines.append({u"Note"_s, u"No phone or email"_s, u"Kept as a New inquiry to sort out in Orvane."_s});
    auto api = context.api;
    // Copies input once the owner, next step and due time are settled, and who so that the result
    // names the sender as the card did.
    ToolPlan::Execute execute = [api, input, who]() { return captureInquiry(api, input, who); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
