/*
 * Pairs wire texts with cases for each vocabulary, on top of `LenientEnum`. The texts stand in the
 * order of the cases and `unknown` closes each enumeration without one, so the two lists must be
 * changed together. The questions about rights and money name the kinds they accept, which makes
 * `unknown` answer false to all of them.
 */
#pragma once

// The enumerations of workspace rights, the CRM, invoicing, waiting items and search.

#include "api/core/LenientEnum.h"

#include <array>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

class WorkspaceRole : public LenientEnum<WorkspaceRole> {
public:
    enum Case { member, admin, owner, unknown };
    static constexpr std::array wireValues{"member"_L1, "admin"_L1, "owner"_L1};
    using LenientEnum::LenientEnum;
    // `unknown` is 3, above `owner` at 2, so a test such as `kind() >= admin` would give an
    // unrecognised role the rights of an administrator. Naming the two roles avoids that.
    bool isAdminOrOwner() const { return kind() == admin || kind() == owner; }
};

class InvoicingAccess : public LenientEnum<InvoicingAccess> {
public:
    // The case for "none" is called `noAccess`. The numbers rise with the right from 0 to `manage`
    // at 3, but `unknown` follows at 4 and grants nothing.
    enum Case { noAccess, draft, send, manage, unknown };
    static constexpr std::array wireValues{"none"_L1, "draft"_L1, "send"_L1, "manage"_L1};
    using LenientEnum::LenientEnum;
    // `manage` includes sending; `draft` does not. A new level that may send has to be added here
    // by name.
    bool canSend() const { return kind() == send || kind() == manage; }
};

class WorkspaceClientType : public LenientEnum<WorkspaceClientType> {
public:
    enum Case { people, businesses, both, unknown };
    static constexpr std::array wireValues{"people"_L1, "businesses"_L1, "both"_L1};
    using LenientEnum::LenientEnum;
};

class PipelineNoun : public LenientEnum<PipelineNoun> {
public:
    enum Case { deals, leads, inquiries, opportunities, unknown };
    static constexpr std::array wireValues{"deals"_L1, "leads"_L1, "inquiries"_L1, "opportunities"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
    // The wire texts are already plural, so no switch is needed here, while `title()` has to spell
    // out each singular.
    QString pluralTitle() const { return displayTitle(); }
};

class DealStageKind : public LenientEnum<DealStageKind> {
public:
    enum Case { open, won, lost, unknown };
    static constexpr std::array wireValues{"open"_L1, "won"_L1, "lost"_L1};
    using LenientEnum::LenientEnum;
};

class ConnectionStrength : public LenientEnum<ConnectionStrength> {
public:
    // The numbers rise with the strength from 0 to `veryStrong` at 4. `unknown` is 5, so it has to
    // be set apart before connections are sorted or compared by number.
    enum Case { noCommunication, veryWeak, weak, strong, veryStrong, unknown };
    static constexpr std::array wireValues{"no_communication"_L1, "very_weak"_L1, "weak"_L1, "strong"_L1,
                                           "very_strong"_L1};
    using LenientEnum::LenientEnum;
};

class SignalMode : public LenientEnum<SignalMode> {
public:
    enum Case { automatic, manual, unknown };
    static constexpr std::array wireValues{"automatic"_L1, "manual"_L1};
    using LenientEnum::LenientEnum;
};

class ActivityKind : public LenientEnum<ActivityKind> {
public:
    enum Case { followUp, call, meeting, siteVisit, email, unknown };
    static constexpr std::array wireValues{"follow_up"_L1, "call"_L1, "meeting"_L1, "site_visit"_L1,
                                           "email"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
};

class ActivityStatus : public LenientEnum<ActivityStatus> {
public:
    enum Case { open, waiting, completed, unknown };
    static constexpr std::array wireValues{"open"_L1, "waiting"_L1, "completed"_L1};
    using LenientEnum::LenientEnum;
};

class InvoiceKind : public LenientEnum<InvoiceKind> {
public:
    enum Case { invoice, quote, unknown };
    static constexpr std::array wireValues{"invoice"_L1, "quote"_L1};
    using LenientEnum::LenientEnum;
    QString title() const { return displayTitle(); }
};

class InvoiceStatus : public LenientEnum<InvoiceStatus> {
public:
    enum Case {
        draft,
        sent,
        paid,
        // Stands for the wire text "void", which is a C++ keyword and cannot name a case.
        voided,
        accepted,
        declined,
        expired,
        converted,
        overdue,
        partiallyPaid,
        unknown
    };
    static constexpr std::array wireValues{"draft"_L1,    "sent"_L1,          "paid"_L1,    "void"_L1,
                                           "accepted"_L1, "declined"_L1,      "expired"_L1, "converted"_L1,
                                           "overdue"_L1,  "partially_paid"_L1};
    using LenientEnum::LenientEnum;
    QString title() const { return displayTitle(); }
};

class WaitingItemType : public LenientEnum<WaitingItemType> {
public:
    enum Case { inquiry, reply, quote, kickoff, payment, followUp, unknown };
    static constexpr std::array wireValues{"inquiry"_L1, "reply"_L1,   "quote"_L1,
                                           "kickoff"_L1, "payment"_L1, "follow_up"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
    // True for a quote awaiting a decision and for work delivered but not paid. `kickoff` is
    // false, although it follows an accepted offer, and so is `unknown`.
    bool involvesMoney() const { return kind() == quote || kind() == payment; }
};

class WaitingView : public LenientEnum<WaitingView> {
public:
    enum Case { mine, everyone, unknown };
    static constexpr std::array wireValues{"mine"_L1, "everyone"_L1};
    using LenientEnum::LenientEnum;
};

class SearchEntityType : public LenientEnum<SearchEntityType> {
public:
    // The numbers are this class's own: `invoice` is 8 here and 0 in `InvoiceKind`, so a result's
    // type is matched by name within this class.
    enum Case { issue, project, initiative, cycle, company, contact, deal, note, invoice, unknown };
    static constexpr std::array wireValues{"issue"_L1, "project"_L1, "initiative"_L1,
                                           "cycle"_L1, "company"_L1, "contact"_L1,
                                           "deal"_L1,  "note"_L1,    "invoice"_L1};
    using LenientEnum::LenientEnum;
};

} // namespace orvane
