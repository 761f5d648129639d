/*
 * Gives each of these operations a body that hands back what notAvailable makes for its result
 * type. No argument is read and no stored list is touched, so the calls do not depend on one
 * another or on their order.
 */
#include "kit/demo/DemoBackend.h"

// Operations of the demo back end that are not written yet: each answers 501.

namespace orvane {

// An ordinary function, not a coroutine, as it has neither co_await nor co_return. The body has
// finished by the time the caller holds the task, and the arguments, taken by value, are gone soon
// after. A body that waits for something has to become a coroutine and use co_return instead of
// return.
QCoro::Task<QList<Company>> DemoBackend::listCompanies(std::optional<QString>, bool, OffsetPage,
                                                       CancellationToken) {
    // The result type has to be written out, because the call has no argument to deduce it from.
    // It must be the type inside the Task of the signature, or the return does not compile.
    return notAvailable<QList<Company>>();
}

// Answers a CompanyDetail, while createCompany and updateCompany answer a plain Company.
QCoro::Task<CompanyDetail> DemoBackend::getCompany(QString, CancellationToken) {
    return notAvailable<CompanyDetail>();
}

QCoro::Task<ActivityPage> DemoBackend::listCompanyActivity(QString, std::optional<HistoryCursor>, qint64,
                                                           CancellationToken) {
    return notAvailable<ActivityPage>();
}

// The parameters are unnamed because nothing reads them, which also avoids warnings about unused
// ones. Their types and order still have to match the class declaration, or this would define a
// function the class does not have.
QCoro::Task<QList<Contact>> DemoBackend::listContacts(std::optional<QString>, std::optional<QString>, bool,
                                                      OffsetPage, CancellationToken) {
    return notAvailable<QList<Contact>>();
}

QCoro::Task<ContactDetail> DemoBackend::getContact(QString, CancellationToken) {
    return notAvailable<ContactDetail>();
}

// The creating and changing operations here return straight away: they do not call namesWrite and
// they store nothing.
QCoro::Task<Company> DemoBackend::createCompany(CreateCompanyInput, CancellationToken) {
    return notAvailable<Company>();
}

QCoro::Task<Company> DemoBackend::updateCompany(QString, UpdateCompanyInput, CancellationToken) {
    return notAvailable<Company>();
}

QCoro::Task<Contact> DemoBackend::createContact(CreateContactInput, CancellationToken) {
    return notAvailable<Contact>();
}

QCoro::Task<Contact> DemoBackend::updateContact(QString, UpdateContactInput, CancellationToken) {
    return notAvailable<Contact>();
}

QCoro::Task<QList<DealStage>> DemoBackend::listDealStages(CancellationToken) {
    return notAvailable<QList<DealStage>>();
}

// Four optional strings stand side by side. The compiler cannot tell them apart, so names given to
// them here must follow the order of the class declaration.
QCoro::Task<QList<Deal>> DemoBackend::listDeals(std::optional<QString>, std::optional<QString>,
                                                std::optional<QString>, std::optional<QString>, bool,
                                                OffsetPage, CancellationToken) {
    return notAvailable<QList<Deal>>();
}

QCoro::Task<DealDetail> DemoBackend::getDeal(QString, CancellationToken) {
    return notAvailable<DealDetail>();
}

// Moving has its own input type, apart from UpdateDealInput, though both operations answer the
// whole Deal.
QCoro::Task<Deal> DemoBackend::moveDeal(QString, MoveDealInput, CancellationToken) {
    return notAvailable<Deal>();
}

QCoro::Task<Deal> DemoBackend::createDeal(CreateDealInput, CancellationToken) {
    return notAvailable<Deal>();
}

QCoro::Task<Deal> DemoBackend::updateDeal(QString, UpdateDealInput, CancellationToken) {
    return notAvailable<Deal>();
}

// Five optional strings of one type follow each other, so a swapped pair would compile without
// complaint.
QCoro::Task<QList<Note>> DemoBackend::listNotes(std::optional<QString>, std::optional<QString>,
                                                std::optional<QString>, std::optional<QString>,
                                                std::optional<QString>, bool, OffsetPage, CancellationToken) {
    return notAvailable<QList<Note>>();
}

QCoro::Task<Note> DemoBackend::getNote(QString, CancellationToken) {
    return notAvailable<Note>();
}

QCoro::Task<Note> DemoBackend::createNote(CreateNoteInput, CancellationToken) {
    return notAvailable<Note>();
}

QCoro::Task<Note> DemoBackend::updateNote(QString, UpdateNoteInput, CancellationToken) {
    return notAvailable<Note>();
}

// Answers the whole Note rather than just the flag that was passed.
QCoro::Task<Note> DemoBackend::setNoteFavorite(QString, bool, CancellationToken) {
    return notAvailable<Note>();
}

// The filters and the paging arrive in one query object, unlike the other listings here, which
// take them as separate parameters.
QCoro::Task<QList<IssueListItem>> DemoBackend::listIssues(IssueListQuery, CancellationToken) {
    return notAvailable<QList<IssueListItem>>();
}

QCoro::Task<IssueDetail> DemoBackend::fetchIssue(QString, CancellationToken) {
    return notAvailable<IssueDetail>();
}

QCoro::Task<ActivityPage> DemoBackend::listIssueActivity(QString, std::optional<HistoryCursor>, qint64,
                                                         CancellationToken) {
    return notAvailable<ActivityPage>();
}

QCoro::Task<Issue> DemoBackend::createIssue(CreateIssueInput, QUuid, CancellationToken) {
    return notAvailable<Issue>();
}

QCoro::Task<Issue> DemoBackend::updateIssue(QString, UpdateIssueInput, CancellationToken) {
    return notAvailable<Issue>();
}

QCoro::Task<IssueComment> DemoBackend::addComment(QString, AddCommentInput, CancellationToken) {
    return notAvailable<IssueComment>();
}

// Both ids are plain strings, so the compiler does not notice if they are exchanged. The same
// holds for removeRelation and removeAttachment.
QCoro::Task<IssueComment> DemoBackend::editComment(QString, QString, EditCommentInput, CancellationToken) {
    return notAvailable<IssueComment>();
}

QCoro::Task<IssueRelation> DemoBackend::linkRelation(QString, LinkRelationInput, CancellationToken) {
    return notAvailable<IssueRelation>();
}

QCoro::Task<IssueRelation> DemoBackend::removeRelation(QString, QString, CancellationToken) {
    return notAvailable<IssueRelation>();
}

QCoro::Task<IssueAttachment> DemoBackend::addAttachmentLink(QString, AddAttachmentLinkInput,
                                                            CancellationToken) {
    return notAvailable<IssueAttachment>();
}

QCoro::Task<IssueAttachment> DemoBackend::removeAttachment(QString, QString, CancellationToken) {
    return notAvailable<IssueAttachment>();
}

// The bytes are taken by value, which is cheap: QByteArray shares its data until someone writes to
// it.
QCoro::Task<UploadOutcome> DemoBackend::uploadAttachment(QString, QByteArray, QString, QUuid,
                                                         CancellationToken) {
    return notAvailable<UploadOutcome>();
}

QCoro::Task<AttachmentContent> DemoBackend::downloadAttachment(QString, QString, CancellationToken) {
    return notAvailable<AttachmentContent>();
}

QCoro::Task<DownloadTicket> DemoBackend::createDownloadTicket(QString, QString, CancellationToken) {
    return notAvailable<DownloadTicket>();
}

QCoro::Task<IssueResumeContext> DemoBackend::fetchIssueResume(QString, CancellationToken) {
    return notAvailable<IssueResumeContext>();
}

// Setting and fetching answer the same FollowState type, so a caller can handle both results
// alike.
QCoro::Task<FollowState> DemoBackend::setFollowing(NotificationSubjectType, QString, bool,
                                                   CancellationToken) {
    return notAvailable<FollowState>();
}

QCoro::Task<FollowState> DemoBackend::fetchFollowState(NotificationSubjectType, QString, CancellationToken) {
    return notAvailable<FollowState>();
}

// The record operations take an AttachmentTarget where the issue ones take a string id, and they
// answer RecordAttachment instead of IssueAttachment. Only the download results, AttachmentContent
// and DownloadTicket, are common to both groups.
QCoro::Task<QList<RecordAttachment>> DemoBackend::listRecordAttachments(AttachmentTarget, CancellationToken) {
    return notAvailable<QList<RecordAttachment>>();
}

QCoro::Task<RecordAttachment> DemoBackend::addRecordAttachmentLink(AttachmentTarget, AddAttachmentLinkInput,
                                                                   CancellationToken) {
    return notAvailable<RecordAttachment>();
}

QCoro::Task<RecordAttachment> DemoBackend::removeRecordAttachment(AttachmentTarget, QString,
                                                                  CancellationToken) {
    return notAvailable<RecordAttachment>();
}

QCoro::Task<RecordUploadOutcome> DemoBackend::uploadRecordAttachment(AttachmentTarget, QByteArray, QString,
                                                                     QUuid, CancellationToken) {
    return notAvailable<RecordUploadOutcome>();
}

QCoro::Task<AttachmentContent> DemoBackend::downloadRecordAttachment(AttachmentTarget, QString,
                                                                     CancellationToken) {
    return notAvailable<AttachmentContent>();
}

QCoro::Task<DownloadTicket> DemoBackend::createRecordDownloadTicket(AttachmentTarget, QString,
                                                                    CancellationToken) {
    return notAvailable<DownloadTicket>();
}

QCoro::Task<QList<Project>> DemoBackend::listProjects(std::optional<QString>, std::optional<QString>, bool,
                                                      std::optional<QString>, bool, bool, OffsetPage,
                                                      CancellationToken) {
    return notAvailable<QList<Project>>();
}

QCoro::Task<ProjectDetail> DemoBackend::fetchProject(QString, CancellationToken) {
    return notAvailable<ProjectDetail>();
}

QCoro::Task<UpdatesPage<ProjectUpdate>> DemoBackend::listProjectUpdates(QString, std::optional<HistoryCursor>,
                                                                        qint64, CancellationToken) {
    return notAvailable<UpdatesPage<ProjectUpdate>>();
}

QCoro::Task<Project> DemoBackend::createProject(CreateProjectInput, CancellationToken) {
    return notAvailable<Project>();
}

QCoro::Task<Project> DemoBackend::updateProject(QString, UpdateProjectInput, CancellationToken) {
    return notAvailable<Project>();
}

QCoro::Task<ProjectMilestone> DemoBackend::createMilestone(QString, MilestoneInput, CancellationToken) {
    return notAvailable<ProjectMilestone>();
}

QCoro::Task<ProjectMilestone> DemoBackend::updateMilestone(QString, QString, UpdateMilestoneInput,
                                                           CancellationToken) {
    return notAvailable<ProjectMilestone>();
}

QCoro::Task<ProjectMilestone> DemoBackend::deleteMilestone(QString, QString, CancellationToken) {
    return notAvailable<ProjectMilestone>();
}

QCoro::Task<ProjectUpdate> DemoBackend::postProjectUpdate(QString, PostStatusUpdateInput, CancellationToken) {
    return notAvailable<ProjectUpdate>();
}

QCoro::Task<ProjectUpdate> DemoBackend::editProjectUpdate(QString, QString, EditStatusUpdateInput,
                                                          CancellationToken) {
    return notAvailable<ProjectUpdate>();
}

QCoro::Task<QList<Cycle>> DemoBackend::listCycles(std::optional<QString>, std::optional<QString>, OffsetPage,
                                                  CancellationToken) {
    return notAvailable<QList<Cycle>>();
}

QCoro::Task<Cycle> DemoBackend::fetchCycle(QString, CancellationToken) {
    return notAvailable<Cycle>();
}

QCoro::Task<Cycle> DemoBackend::createCycle(CreateCycleInput, CancellationToken) {
    return notAvailable<Cycle>();
}

QCoro::Task<Cycle> DemoBackend::updateCycle(QString, UpdateCycleInput, CancellationToken) {
    return notAvailable<Cycle>();
}

// Closing answers a CloseCycleResult, not the Cycle that creating, changing and fetching give.
QCoro::Task<CloseCycleResult> DemoBackend::closeCycle(QString, CloseCycleInput, CancellationToken) {
    return notAvailable<CloseCycleResult>();
}

QCoro::Task<QList<Initiative>> DemoBackend::listInitiatives(std::optional<QString>, bool, bool, OffsetPage,
                                                            CancellationToken) {
    return notAvailable<QList<Initiative>>();
}

QCoro::Task<InitiativeDetail> DemoBackend::fetchInitiative(QString, CancellationToken) {
    return notAvailable<InitiativeDetail>();
}

// An update page is the same template for projects and initiatives, filled with a different update
// type.
QCoro::Task<UpdatesPage<InitiativeUpdate>>
DemoBackend::listInitiativeUpdates(QString, std::optional<HistoryCursor>, qint64, CancellationToken) {
    return notAvailable<UpdatesPage<InitiativeUpdate>>();
}

QCoro::Task<Initiative> DemoBackend::createInitiative(CreateInitiativeInput, CancellationToken) {
    return notAvailable<Initiative>();
}

QCoro::Task<Initiative> DemoBackend::updateInitiative(QString, UpdateInitiativeInput, CancellationToken) {
    return notAvailable<Initiative>();
}

// Takes the same input type as a project's status update but answers an InitiativeUpdate. A change
// to that input type therefore reaches both kinds of update.
QCoro::Task<InitiativeUpdate> DemoBackend::postInitiativeUpdate(QString, PostStatusUpdateInput,
                                                                CancellationToken) {
    return notAvailable<InitiativeUpdate>();
}

QCoro::Task<InitiativeUpdate> DemoBackend::editInitiativeUpdate(QString, QString, EditStatusUpdateInput,
                                                                CancellationToken) {
    return notAvailable<InitiativeUpdate>();
}

// Takes the kind of record next to its id and answers a GenericResumeContext, whereas issues have
// their own call and the separate type IssueResumeContext.
QCoro::Task<GenericResumeContext> DemoBackend::fetchPlanningResume(EntityType, QString, CancellationToken) {
    return notAvailable<GenericResumeContext>();
}

} // namespace orvane
