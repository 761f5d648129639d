#pragma once

#include "api/account/AccountPreferences.h"
#include "api/account/AccountRecords.h"
#include "api/auth/SessionRecords.h"
#include "api/core/CalendarDay.h"
#include "api/core/JSONValue.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/CrmActivityRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/DealStage.h"
#include "api/crm/NoteRecords.h"
#include "api/inbox/NotificationRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "api/invoices/CustomerInvoice.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/RecordAttachmentRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/ProjectRecords.h"
#include "api/workspace/DirectoryRecords.h"
#include "api/workspace/WorkspaceMeta.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The seed of the demo back end: one small contractor business, Alderwick Builders. Every
// value is built once per process, on first use (thread-safe), and never changes; the demo
// back end copies the values and changes only its copies. Every seeded date derives from one
// anchor instant taken from the real clock when the first date is needed.
namespace orvane::DemoData {

// ==== Dates ==========================================================================
// The system clock's time at first use, whole seconds, UTC.
QDateTime anchor();
// anchor + days × 86 400 s (no calendar arithmetic); negative values lie in the past.
QDateTime date(double days);
// anchor + hours × 3 600 s.
QDateTime dateHours(double hours);
// The day of the anchor in the local calendar.
CalendarDay today();
// The day `offset` days after today (counted from today's noon, in the local calendar).
CalendarDay day(int offset);

// ==== Identifiers ====================================================================
inline const QString workspaceID = QStringLiteral("ws-alderwick");
inline const QString teamID = QStringLiteral("team-ab");
inline const QString teamKey = QStringLiteral("AB");
inline const QString currentUserID = QStringLiteral("0d4c5e8a-6c1e-4e7b-9a2f-3b8d1c0e5f11");
inline const QString teammateID = QStringLiteral("7f2a9b3c-4d5e-4f60-8a1b-2c3d4e5f6a22");

namespace StatusID {
inline const QString triage = QStringLiteral("status-triage");
inline const QString backlog = QStringLiteral("status-backlog");
inline const QString todo = QStringLiteral("status-todo");
inline const QString inProgress = QStringLiteral("status-in-progress");
inline const QString inReview = QStringLiteral("status-in-review");
inline const QString done = QStringLiteral("status-done");
inline const QString canceled = QStringLiteral("status-canceled");
} // namespace StatusID

namespace StageID {
inline const QString lead = QStringLiteral("stage-lead");
inline const QString inProgress = QStringLiteral("stage-in-progress");
inline const QString won = QStringLiteral("stage-won");
inline const QString lost = QStringLiteral("stage-lost");
} // namespace StageID

// ==== Directory and people (DemoData.cpp) ==============================================
const Workspace& workspace();
const Team& team();
const User& currentUser();
const User& teammate();
const QList<User>& users();
const QList<WorkflowStatus>& statuses();
const QList<Label>& labels();
const QList<DealStage>& dealStages();
const DeploymentInfo& deployment();
const WorkspaceMeta& meta();
// The name and identifier indexes of `meta()`.
const WorkspaceLookup& lookup();
const SessionUser& sessionUser();
const AccessibleWorkspace& accessibleWorkspace();
const MembersResponse& members();
const AccountProfile& account();
const AccountPreferences& preferences();
const JSONValue& preferenceCapabilities();
const AccountSessionsResponse& sessions();

// ==== Clients, deals, waiting items and invoices (DemoDataClients.cpp) ================
inline const QString quillhavenCompanyID = QStringLiteral("company-quillhaven");
inline const QString pennickCompanyID = QStringLiteral("company-pennick");
inline const QString brackenfoldCompanyID = QStringLiteral("company-brackenfold");
inline const QString dunstanCompanyID = QStringLiteral("company-dunstan");
inline const QString odileContactID = QStringLiteral("contact-odile");
inline const QString corwinContactID = QStringLiteral("contact-corwin");
inline const QString solenneContactID = QStringLiteral("contact-solenne");
inline const QString mirelaContactID = QStringLiteral("contact-mirela");
inline const QString kitchenDealID = QStringLiteral("deal-kitchen");
inline const QString repaintDealID = QStringLiteral("deal-repaint");
inline const QString receptionDealID = QStringLiteral("deal-reception");
inline const QString deckDealID = QStringLiteral("deal-deck");
inline const QString gutterDealID = QStringLiteral("deal-gutter");
inline const QString garageDealID = QStringLiteral("deal-garage");
inline const QString deckCallActivityID = QStringLiteral("activity-deck-call");
inline const QString brackenfoldTimelineActivityID = QStringLiteral("activity-brackenfold-timeline");
inline const QString corwinWalkActivityID = QStringLiteral("activity-corwin-walk");
inline const QString depositInvoiceID = QStringLiteral("invoice-deposit");
inline const QString progressInvoiceID = QStringLiteral("invoice-progress");
inline const QString receptionQuoteID = QStringLiteral("quote-reception");

const QList<Company>& companies();
const QList<Contact>& contacts();
const QList<Deal>& deals();
const QList<Note>& notes();
const QList<CrmActivity>& crmActivities();
const QList<CustomerInvoice>& invoices();
const WaitingItem& inquiryWaitingItem();
const WaitingItem& quoteWaitingItem();
const NoNextStepSummary& noNextStep();
// The "waiting on you" item of one CRM activity; names come from the seed, not the back end.
WaitingItem followUpWaitingItem(const CrmActivity& activity);
WaitingDeal waitingDeal(const Deal& deal);

// ==== Files (DemoDataFiles.cpp) =======================================================
inline const QString kitchenScopeFileID = QStringLiteral("file-kitchen-scope");
inline const QString kitchenLayoutFileID = QStringLiteral("file-kitchen-layout");
inline const QString cabinetScheduleFileID = QStringLiteral("file-cabinet-schedule");
inline const QString kitchenBudgetFileID = QStringLiteral("file-kitchen-budget");
inline const QString tileSamplesLinkID = QStringLiteral("link-tile-samples");
inline const QString fallPlanFileID = QStringLiteral("file-fall-plan");

// The content type of a file name by its extension (case-insensitive).
QString contentType(const QString& filename);
// A one-page PDF: the first line as the title, the others as body lines.
QByteArray pdf(const QStringList& lines);
// The kitchen floor plan as PNG; empty when it cannot be drawn or encoded.
QByteArray layoutPNG();
const QByteArray& cabinetScheduleCSV();
const QByteArray& kitchenBudgetCSV();
const QByteArray& kitchenScopePDF();
const QByteArray& fallPlanPDF();
const QByteArray& kitchenLayoutPNG();
const QList<IssueAttachment>& attachments();
const QList<RecordAttachment>& recordAttachments();
// File bodies by file identifier: the three issue files and `recordUploads`.
const QMap<QString, QByteArray>& uploads();
const QMap<QString, QByteArray>& recordUploads();

// ==== Work items (DemoDataWork.cpp) ====

inline const QString kitchenProjectID = QStringLiteral("project-kitchen");
inline const QString repaintProjectID = QStringLiteral("project-repaint");
inline const QString fallInitiativeID = QStringLiteral("initiative-fall");

const QList<Project>& projects();
const QList<ProjectMilestone>& milestones();
const QList<ProjectUpdate>& projectUpdates();
const QList<Cycle>& cycles();
const QList<Initiative>& initiatives();
const QList<InitiativeUpdate>& initiativeUpdates();
// The fourteen seeded issues in number order; the triage issue is separate.
const QList<IssueListItem>& issues();
const IssueListItem& triageIssue();
const QList<IssueComment>& comments();
const QList<IssueRelation>& relations();
// Seeded next steps by issue identifier ("AB-1").
const QMap<QString, QStringList>& nextSteps();
const QList<NotificationInboxEntry>& notifications();
// ==== end of Work items (DemoDataWork.cpp) ====

} // namespace orvane::DemoData
