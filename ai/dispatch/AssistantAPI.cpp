/*
 * Supplies the fallback behaviour of the assistant's service interface: an operation that a
 * subclass leaves alone hands back a task that fails with AssistantAPIError, carrying the name of
 * the tool that needed it. The refusing operations are plain functions that return the task made
 * by refused or refusedVoid. The change operations are coroutines instead: they read the record,
 * let the caller's callback build the input from it and send that through the matching write, so
 * they work once a subclass overrides both the read and the write. UnavailableAssistantAPI gives
 * the operations that the base leaves pure the same refusal.
 */
#include "ai/dispatch/AssistantAPI.h"

#include "api/core/RecordIds.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Fails when awaited, so callers see the refusal where they wait for the answer.
template <class T>
QCoro::Task<T> refused(QString endpoint) {
    throw AssistantAPIError(std::move(endpoint));
    // Never reached, but co_return is what makes this function a coroutine, so the throw above is
    // kept in the task and rethrown at co_await. Without it the exception would leave at the call
    // itself, before the caller has a task to wait on. T{} also requires T to be
    // default-constructible.
    co_return T{};
}

// Separate from refused because a Task<void> coroutine ends with a bare co_return and no value.
// The unreachable co_return does the same job here of moving the throw into the task.
QCoro::Task<void> refusedVoid(QString endpoint) {
    throw AssistantAPIError(std::move(endpoint));
    co_return;
}

} // namespace

// m_what is filled from message(), which reads m_endpoint, so m_endpoint must stay declared before
// m_what in the class: members are initialised in declaration order, not in the order written
// here. The UTF-8 bytes are stored so that the pointer from what() stays valid as long as the
// exception does.
AssistantAPIError::AssistantAPIError(QString endpoint)
    : m_endpoint(std::move(endpoint))
    , m_what(message().toUtf8()) {}

QString AssistantAPIError::message() const {
    return u"Not available in this app yet (needs "_s + m_endpoint + u")."_s;
}

// m_what is made from m_message, not from the parameter, which has already been moved from at that
// point. m_message must therefore stay declared first.
AssistantInputError::AssistantInputError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8()) {}

// The string passed to a refusal is the tool's name, which ends up in the error text and in its
// equality test. It need not resemble the C++ method: linkRelation, for instance, reports
// link_issues.
QCoro::Task<void> AssistantAPI::editComment(QString, QString, EditCommentInput) {
    return refusedVoid(u"edit_issue_comment"_s);
}
QCoro::Task<IssueRelation> AssistantAPI::linkRelation(QString, LinkRelationInput) {
    return refused<IssueRelation>(u"link_issues"_s);
}
QCoro::Task<void> AssistantAPI::removeRelation(QString, QString) {
    return refusedVoid(u"unlink_issues"_s);
}
QCoro::Task<IssueAttachment> AssistantAPI::addAttachmentLink(QString, AddAttachmentLinkInput) {
    return refused<IssueAttachment>(u"attach_link_to_issue"_s);
}
QCoro::Task<void> AssistantAPI::removeAttachment(QString, QString) {
    return refusedVoid(u"remove_issue_attachment"_s);
}
QCoro::Task<IssueResumeContext> AssistantAPI::fetchIssueResume(QString) {
    return refused<IssueResumeContext>(u"get_resume_context"_s);
}
// Reports the same tool as fetchIssueResume, so the two refusals compare equal and cannot be told
// apart by their endpoint.
QCoro::Task<GenericResumeContext> AssistantAPI::fetchPlanningResume(EntityType, QString) {
    return refused<GenericResumeContext>(u"get_resume_context"_s);
}
QCoro::Task<ProjectDetail> AssistantAPI::fetchProject(QString) {
    return refused<ProjectDetail>(u"get_project"_s);
}
QCoro::Task<Project> AssistantAPI::createProject(CreateProjectInput) {
    return refused<Project>(u"create_project"_s);
}
QCoro::Task<Project> AssistantAPI::updateProject(QString, UpdateProjectInput) {
    return refused<Project>(u"update_project"_s);
}
QCoro::Task<ProjectMilestone> AssistantAPI::createMilestone(QString, MilestoneInput) {
    return refused<ProjectMilestone>(u"create_project_milestone"_s);
}
QCoro::Task<ProjectMilestone> AssistantAPI::updateMilestone(QString, QString, UpdateMilestoneInput) {
    return refused<ProjectMilestone>(u"update_project_milestone"_s);
}
QCoro::Task<ProjectUpdate> AssistantAPI::postProjectUpdate(QString, PostStatusUpdateInput) {
    return refused<ProjectUpdate>(u"post_project_update"_s);
}
QCoro::Task<void> AssistantAPI::editProjectUpdate(QString, QString, EditStatusUpdateInput) {
    return refusedVoid(u"edit_project_update"_s);
}
QCoro::Task<QList<Initiative>> AssistantAPI::listInitiatives(std::optional<QString>, CancellationToken) {
    return refused<QList<Initiative>>(u"list_initiatives"_s);
}
QCoro::Task<InitiativeDetail> AssistantAPI::fetchInitiative(QString) {
    return refused<InitiativeDetail>(u"get_initiative"_s);
}
QCoro::Task<Initiative> AssistantAPI::createInitiative(CreateInitiativeInput) {
    return refused<Initiative>(u"create_initiative"_s);
}
QCoro::Task<Initiative> AssistantAPI::updateInitiative(QString, UpdateInitiativeInput) {
    return refused<Initiative>(u"update_initiative"_s);
}
QCoro::Task<InitiativeUpdate> AssistantAPI::postInitiativeUpdate(QString, PostStatusUpdateInput) {
    return refused<InitiativeUpdate>(u"post_initiative_update"_s);
}
QCoro::Task<void> AssistantAPI::editInitiativeUpdate(QString, QString, EditStatusUpdateInput) {
    return refusedVoid(u"edit_initiative_update"_s);
}
QCoro::Task<QList<Cycle>> AssistantAPI::listCycles(std::optional<QString>, CancellationToken) {
    return refused<QList<Cycle>>(u"list_cycles"_s);
}
QCoro::Task<Cycle> AssistantAPI::createCycle(CreateCycleInput) {
    return refused<Cycle>(u"create_cycle"_s);
}
QCoro::Task<CloseCycleResult> AssistantAPI::closeCycle(QString, CloseCycleInput) {
    return refused<CloseCycleResult>(u"close_cycle"_s);
}
QCoro::Task<QList<DealStage>> AssistantAPI::listDealStages() {
    return refused<QList<DealStage>>(u"list_deal_stages"_s);
}
QCoro::Task<QList<Deal>> AssistantAPI::listDeals(std::optional<QString>, std::optional<QString>) {
    return refused<QList<Deal>>(u"list_deals"_s);
}
QCoro::Task<Deal> AssistantAPI::moveDeal(QString, MoveDealInput) {
    return refused<Deal>(u"move_deal"_s);
}
QCoro::Task<Deal> AssistantAPI::createDeal(AssistantDealInput) {
    return refused<Deal>(u"create_deal"_s);
}
QCoro::Task<Deal> AssistantAPI::updateDeal(QString, AssistantDealInput) {
    return refused<Deal>(u"update_deal"_s);
}
QCoro::Task<QList<Contact>> AssistantAPI::listContacts(std::optional<QString>) {
    return refused<QList<Contact>>(u"list_contacts"_s);
}
QCoro::Task<Contact> AssistantAPI::createContact(AssistantContactInput) {
    return refused<Contact>(u"create_contact"_s);
}
QCoro::Task<Contact> AssistantAPI::updateContact(QString, AssistantContactInput) {
    return refused<Contact>(u"update_contact"_s);
}
QCoro::Task<QList<Company>> AssistantAPI::listCompanies(std::optional<QString>) {
    return refused<QList<Company>>(u"list_companies"_s);
}
QCoro::Task<Company> AssistantAPI::createCompany(AssistantCompanyInput) {
    return refused<Company>(u"create_company"_s);
}
QCoro::Task<Company> AssistantAPI::updateCompany(QString, AssistantCompanyInput) {
    return refused<Company>(u"update_company"_s);
}
QCoro::Task<QList<WorkspaceMember>> AssistantAPI::listMembers(CancellationToken) {
    return refused<QList<WorkspaceMember>>(u"list_members"_s);
}
QCoro::Task<WaitingList> AssistantAPI::listWaiting(WaitingQuery) {
    return refused<WaitingList>(u"list_waiting"_s);
}
QCoro::Task<WaitingResolveResult> AssistantAPI::resolveWaiting(QString, WaitingResolution) {
    return refused<WaitingResolveResult>(u"resolve_waiting_item"_s);
}
QCoro::Task<QString> AssistantAPI::captureInquiry(AssistantInquiryInput) {
    return refused<QString>(u"capture_inquiry"_s);
}
QCoro::Task<InvoiceListPage> AssistantAPI::listInvoices(InvoiceListQuery) {
    return refused<InvoiceListPage>(u"list_invoices"_s);
}
QCoro::Task<CustomerInvoiceDetail> AssistantAPI::getInvoice(QString) {
    return refused<CustomerInvoiceDetail>(u"get_invoice"_s);
}
// Unlike the refusals around it, this fallback completes normally, with no date. A caller can ask
// for the last recording without handling AssistantAPIError.
QCoro::Task<std::optional<QDateTime>> AssistantAPI::lastDeviceRecordingDate(DeviceRecordingKind) {
    co_return std::nullopt;
}
// There is no separate tool name for this read, so it reports the write that depends on it.
// changeContact awaits it first, so without an override the message names update_contact even
// though updateContact was never reached.
QCoro::Task<Contact> AssistantAPI::fetchContact(QString) {
    return refused<Contact>(u"update_contact"_s);
}
QCoro::Task<Company> AssistantAPI::fetchCompany(QString) {
    return refused<Company>(u"update_company"_s);
}
// The callback runs only after the fetch has succeeded, and its result is what goes out; if the
// fetch throws, neither the callback nor the update runs and the exception reaches the awaiting
// caller. The parameters are taken by value because the coroutine still needs them after it has
// been suspended.
QCoro::Task<Issue> AssistantAPI::changeIssue(QString issueId, IssueChange change) {
    const IssueDetail held = co_await fetchIssue(issueId);
    Issue changed = co_await updateIssue(issueId, change(held));
    co_return changed;
}
QCoro::Task<Contact> AssistantAPI::changeContact(QString contactId, ContactChange change) {
    const Contact held = co_await fetchContact(contactId);
    Contact changed = co_await updateContact(contactId, change(held));
    co_return changed;
}
QCoro::Task<Company> AssistantAPI::changeCompany(QString companyId, CompanyChange change) {
    const Company held = co_await fetchCompany(companyId);
    Company changed = co_await updateCompany(companyId, change(held));
    co_return changed;
}
// An update has no fetch of its own here, so the whole project is read and the update picked out
// of its list. With no overrides the refusal therefore names get_project, not edit_project_update.
QCoro::Task<void> AssistantAPI::changeProjectUpdate(QString projectId, QString updateId,
                                                    ProjectUpdateEdit edit) {
    const ProjectDetail detail = co_await fetchProject(projectId);
    std::optional<ProjectUpdate> held;
    // A negative index means that the update is not listed. held then stays empty and the edit
    // still goes ahead, so the callback has to cope with nullopt.
    if (const qsizetype at = indexOfId(detail.updates, updateId); at >= 0)
        held = detail.updates.at(at);
    const EditStatusUpdateInput input = edit(held);
    co_await editProjectUpdate(projectId, updateId, input);
}
// The tool name depends on the kind of recording, so it is looked up from the argument before the
// refusal is made.
QCoro::Task<InteractionScanReport> AssistantAPI::recordDeviceActivity(DeviceRecordingKind kind,
                                                                      InteractionScanRange) {
    return refused<InteractionScanReport>(recordingToolName(kind));
}
QCoro::Task<QList<AddressSuggestion>> AssistantAPI::addressSuggestions(InteractionScanReport) {
    return refused<QList<AddressSuggestion>>(u"record_mail_activity"_s);
}

// From here on come the overrides that make this class concrete. Everything else is inherited, so
// changeIssue on this class stops at fetchIssue with get_issue, and lastDeviceRecordingDate still
// answers with no date.
QCoro::Task<QList<IssueListItem>> UnavailableAssistantAPI::listIssues(IssueListQuery) {
    return refused<QList<IssueListItem>>(u"list_issues"_s);
}
QCoro::Task<IssueDetail> UnavailableAssistantAPI::fetchIssue(QString) {
    return refused<IssueDetail>(u"get_issue"_s);
}
QCoro::Task<Issue> UnavailableAssistantAPI::createIssue(CreateIssueInput, QUuid) {
    return refused<Issue>(u"create_issue"_s);
}
QCoro::Task<Issue> UnavailableAssistantAPI::updateIssue(QString, UpdateIssueInput) {
    return refused<Issue>(u"update_issue"_s);
}
QCoro::Task<void> UnavailableAssistantAPI::addComment(QString, QString) {
    return refusedVoid(u"add_issue_comment"_s);
}
QCoro::Task<SearchResultsPage> UnavailableAssistantAPI::search(QString, QList<SearchEntityType>, qint64,
                                                               qint64) {
    return refused<SearchResultsPage>(u"search_work"_s);
}
QCoro::Task<QList<Project>> UnavailableAssistantAPI::listProjects(std::optional<QString>, CancellationToken) {
    return refused<QList<Project>>(u"list_projects"_s);
}

} // namespace orvane
