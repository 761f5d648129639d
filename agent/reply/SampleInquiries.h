#pragma once

#include "agent/inbox/InboxConversation.h"

namespace orvane {

struct AgentCalendar;

// Fixed, fictional customer inquiries with which a business tries its playbook: a price-range
// and an inspection-times flooring request, the first wrapped as a conversation, and a general
// conversation only the model can answer. All describe one project in 80211 (CO, US).
namespace SampleInquiries {

// 2026-10-15 16:01:00 UTC, the samples' reference time.
QDateTime now();
QString flooringProfileId();
QString genericProfileId();
FlooringInquiry estimateLVP();
FlooringInquiry inspection();
InboxConversation flooringConversation();
InboxConversation genericConversation();

// `inspection` with its window moved to 09:00–12:00 on the first weekday three or more days
// after the day of `after`.
FlooringInquiry inspection(const QDateTime& after, const AgentCalendar& calendar);
// The conversation a flooring lead form would produce for the inquiry.
InboxConversation flooringConversation(const FlooringInquiry& inquiry, const QString& conversationId,
                                       bool requiresHumanApproval, const QDateTime& createdAt);

} // namespace SampleInquiries

} // namespace orvane
