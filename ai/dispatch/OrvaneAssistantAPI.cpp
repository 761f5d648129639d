#include "ai/dispatch/OrvaneAssistantAPI.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString value = text->trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QList<QString>> cleanedList(const std::optional<QList<QString>>& list) {
    if (!list)
        return std::nullopt;
    QList<QString> kept;
    for (const QString& element : *list) {
        const QString value = element.trimmed();
        if (!value.isEmpty())
            kept.append(value);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

// Update inputs only set fields: a blank text leaves the field as it is, never clears it.
Patch<QString> settingPatch(const std::optional<QString>& text) {
    const auto value = trimmed(text);
    return value ? Patch<QString>(*value) : Patch<QString>::absent();
}

// A client record's name, which creating one needs; `kind` names the record ("contact").
QString requiredName(const std::optional<QString>& name, const QString& kind) {
    const auto value = trimmed(name);
    if (!value)
        throw AssistantInputError(u"A "_s + kind + u" needs a name."_s);
    return *value;
}

// An update input that changes something; `kind` names the record ("contact").
template <class Input>
Input changing(Input input, const QString& kind) {
    if (input.isEmpty())
        throw AssistantInputError(u"There is nothing to change on that "_s + kind + u"."_s);
    return input;
}

// Up to ten pages of a hundred, one after another; any failed page fails the listing.
template <class T, class Fetch>
QCoro::Task<QList<T>> collectPages(Fetch fetch) {
    QList<T> all;
    qint64 offset = 0;
    for (int page = 0; page < OrvaneAssistantAPI::maxPages; ++page) {
        OffsetPage window{OrvaneAssistantAPI::pageSize, offset};
        const QList<T> records = co_await fetch(window);
        all.append(records);
        if (records.size() < OrvaneAssistantAPI::pageSize)
            break;
        offset += OrvaneAssistantAPI::pageSize;
    }
    co_return all;
}

} // namespace

OrvaneAssistantAPI::OrvaneAssistantAPI(ServiceAPI service, std::optional<QString> teamKey)
    : m_service(std::move(service))
    , m_teamKey(std::move(teamKey)) {}

QCoro::Task<QList<IssueListItem>> OrvaneAssistantAPI::listIssues(IssueListQuery query) {
    co_return co_await m_service.issues().listIssues(std::move(query));
}
QCoro::Task<IssueDetail> OrvaneAssistantAPI::fetchIssue(QString issueId) {
    co_return co_await m_service.issues().fetchIssue(std::move(issueId));
}
QCoro::Task<Issue> OrvaneAssistantAPI::createIssue(CreateIssueInput input, QUuid idempotencyKey) {
    co_return co_await m_service.issues().createIssue(std::move(input), idempotencyKey);
}
QCoro::Task<Issue> OrvaneAssistantAPI::updateIssue(QString issueId, UpdateIssueInput input) {
    co_return co_await m_service.issues().updateIssue(std::move(issueId), std::move(input));
}
QCoro::Task<void> OrvaneAssistantAPI::addComment(QString issueId, QString bodyMd) {
    AddCommentInput input;
    input.bodyMd = std::move(bodyMd);
    co_await m_service.issues().addComment(std::move(issueId), std::move(input));
}
QCoro::Task<void> OrvaneAssistantAPI::editComment(QString issueId, QString commentId,
                                                  EditCommentInput input) {
    co_await m_service.issues().editComment(std::move(issueId), std::move(commentId), std::move(input));
}
QCoro::Task<IssueRelation> OrvaneAssistantAPI::linkRelation(QString issueId, LinkRelationInput input) {
    co_return co_await m_service.issues().linkRelation(std::move(issueId), std::move(input));
}
QCoro::Task<void> OrvaneAssistantAPI::removeRelation(QString issueId, QString relationId) {
    co_await m_service.issues().removeRelation(std::move(issueId), std::move(relationId));
}
QCoro::Task<IssueAttachment> OrvaneAssistantAPI::addAttachmentLink(QString issueId,
                                                                   AddAttachmentLinkInput input) {
    co_return co_await m_service.issues().addAttachmentLink(std::move(issueId), std::move(input));
}
QCoro::Task<void> OrvaneAssistantAPI::removeAttachment(QString issueId, QString attachmentId) {
    co_await m_service.issues().removeAttachment(std::move(issueId), std::move(attachmentId));
}
QCoro::Task<IssueResumeContext> OrvaneAssistantAPI::fetchIssueResume(QString issueId) {
    co_return co_await m_service.issues().fetchIssueResume(std::move(issueId));
}
QCoro::Task<GenericResumeContext> OrvaneAssistantAPI::fetchPlanningResume(EntityType kind, QString id) {
    co_return co_await m_service.planning().fetchPlanningResume(kind, std::move(id));
}
QCoro::Task<SearchResultsPage> OrvaneAssistantAPI::search(QString query, QList<SearchEntityType> types,
                                                          qint64 offset, qint64 limit) {
    OffsetPage window{limit, offset};
    co_return co_await m_service.search().search(std::move(query), std::move(types), std::nullopt, window);
}

QCoro::Task<QList<Project>> OrvaneAssistantAPI::listProjects(std::optional<QString> teamKey,
                                                             CancellationToken cancel) {
    return collectPages<Project>(
        [service = m_service, team = teamKey ? teamKey : m_teamKey, cancel](OffsetPage page) {
            return service.planning().listProjects(std::nullopt, team, false, std::nullopt, false, false,
                                                   page, cancel);
        });
}
QCoro::Task<ProjectDetail> OrvaneAssistantAPI::fetchProject(QString projectId) {
    co_return co_await m_service.planning().fetchProject(std::move(projectId));
}
QCoro::Task<Project> OrvaneAssistantAPI::createProject(CreateProjectInput input) {
    co_return co_await m_service.planning().createProject(std::move(input));
}
QCoro::Task<Project> OrvaneAssistantAPI::updateProject(QString projectId, UpdateProjectInput input) {
    co_return co_await m_service.planning().updateProject(std::move(projectId), std::move(input));
}
QCoro::Task<ProjectMilestone> OrvaneAssistantAPI::createMilestone(QString projectId, MilestoneInput input) {
    co_return co_await m_service.planning().createMilestone(std::move(projectId), std::move(input));
}
QCoro::Task<ProjectMilestone> OrvaneAssistantAPI::updateMilestone(QString projectId, QString milestoneId,
                                                                  UpdateMilestoneInput input) {
    co_return co_await m_service.planning().updateMilestone(std::move(projectId), std::move(milestoneId),
                                                            std::move(input));
}
QCoro::Task<ProjectUpdate> OrvaneAssistantAPI::postProjectUpdate(QString projectId,
                                                                 PostStatusUpdateInput input) {
    co_return co_await m_service.planning().postProjectUpdate(std::move(projectId), std::move(input));
}
QCoro::Task<void> OrvaneAssistantAPI::editProjectUpdate(QString projectId, QString updateId,
                                                        EditStatusUpdateInput input) {
    co_await m_service.planning().editProjectUpdate(std::move(projectId), std::move(updateId),
                                                    std::move(input));
}
QCoro::Task<QList<Initiative>> OrvaneAssistantAPI::listInitiatives(std::optional<QString> query,
                                                                   CancellationToken cancel) {
    return collectPages<Initiative>([service = m_service, query, cancel](OffsetPage page) {
        return service.planning().listInitiatives(query, false, false, page, cancel);
    });
}
QCoro::Task<InitiativeDetail> OrvaneAssistantAPI::fetchInitiative(QString initiativeId) {
    co_return co_await m_service.planning().fetchInitiative(std::move(initiativeId));
}
QCoro::Task<Initiative> OrvaneAssistantAPI::createInitiative(CreateInitiativeInput input) {
    co_return co_await m_service.planning().createInitiative(std::move(input));
}
QCoro::Task<Initiative> OrvaneAssistantAPI::updateInitiative(QString initiativeId,
                                                             UpdateInitiativeInput input) {
    co_return co_await m_service.planning().updateInitiative(std::move(initiativeId), std::move(input));
}
QCoro::Task<InitiativeUpdate> OrvaneAssistantAPI::postInitiativeUpdate(QString initiativeId,
                                                                       PostStatusUpdateInput input) {
    co_return co_await m_service.planning().postInitiativeUpdate(std::move(initiativeId), std::move(input));
}
QCoro::Task<QList<Cycle>> OrvaneAssistantAPI::listCycles(std::optional<QString> teamKey,
                                                         CancellationToken cancel) {
    return collectPages<Cycle>(
        [service = m_service, team = teamKey ? teamKey : m_teamKey, cancel](OffsetPage page) {
            return service.planning().listCycles(std::nullopt, team, page, cancel);
        });
}
QCoro::Task<Cycle> OrvaneAssistantAPI::createCycle(CreateCycleInput input) {
    co_return co_await m_service.planning().createCycle(std::move(input));
}
QCoro::Task<CloseCycleResult> OrvaneAssistantAPI::closeCycle(QString cycleId, CloseCycleInput input) {
    co_return co_await m_service.planning().closeCycle(std::move(cycleId), std::move(input));
}
QCoro::Task<QList<DealStage>> OrvaneAssistantAPI::listDealStages() {
    co_return co_await m_service.clients().listDealStages();
}
QCoro::Task<QList<Deal>> OrvaneAssistantAPI::listDeals(std::optional<QString> query,
                                                       std::optional<QString> stageId) {
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listDeals(std::move(query), std::move(stageId), std::nullopt,
                                                     std::nullopt, false, window);
}
QCoro::Task<Deal> OrvaneAssistantAPI::moveDeal(QString dealId, MoveDealInput input) {
    co_return co_await m_service.clients().moveDeal(std::move(dealId), std::move(input));
}
QCoro::Task<Deal> OrvaneAssistantAPI::createDeal(AssistantDealInput input) {
    CreateDealInput converted = dealCreation(input);
    co_return co_await m_service.clients().createDeal(std::move(converted));
}
QCoro::Task<Deal> OrvaneAssistantAPI::updateDeal(QString dealId, AssistantDealInput input) {
    UpdateDealInput converted = dealUpdate(input);
    co_return co_await m_service.clients().updateDeal(std::move(dealId), std::move(converted));
}
QCoro::Task<QList<Contact>> OrvaneAssistantAPI::listContacts(std::optional<QString> query) {
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listContacts(std::move(query), std::nullopt, false, window);
}
QCoro::Task<Contact> OrvaneAssistantAPI::createContact(AssistantContactInput input) {
    CreateContactInput converted = contactCreation(input);
    co_return co_await m_service.clients().createContact(std::move(converted));
}
QCoro::Task<Contact> OrvaneAssistantAPI::updateContact(QString contactId, AssistantContactInput input) {
    UpdateContactInput converted = contactUpdate(input);
    co_return co_await m_service.clients().updateContact(std::move(contactId), std::move(converted));
}
QCoro::Task<QList<Company>> OrvaneAssistantAPI::listCompanies(std::optional<QString> query) {
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listCompanies(std::move(query), false, window);
}
QCoro::Task<Company> OrvaneAssistantAPI::createCompany(AssistantCompanyInput input) {
    CreateCompanyInput converted = companyCreation(input);
    co_return co_await m_service.clients().createCompany(std::move(converted));
}
QCoro::Task<Company> OrvaneAssistantAPI::updateCompany(QString companyId, AssistantCompanyInput input) {
    UpdateCompanyInput converted = companyUpdate(input);
    co_return co_await m_service.clients().updateCompany(std::move(companyId), std::move(converted));
}
QCoro::Task<QList<WorkspaceMember>> OrvaneAssistantAPI::listMembers(CancellationToken cancel) {
    const MembersResponse response = co_await m_service.workspace().listMembers(cancel);
    co_return response.members;
}
QCoro::Task<WaitingList> OrvaneAssistantAPI::listWaiting(WaitingQuery query) {
    co_return co_await m_service.actions().listWaiting(std::move(query));
}
QCoro::Task<WaitingResolveResult> OrvaneAssistantAPI::resolveWaiting(QString key,
                                                                     WaitingResolution resolution) {
    co_return co_await m_service.actions().resolveWaiting(std::move(key), std::move(resolution));
}
QCoro::Task<InvoiceListPage> OrvaneAssistantAPI::listInvoices(InvoiceListQuery query) {
    co_return co_await m_service.invoices().listInvoices(std::move(query));
}
QCoro::Task<CustomerInvoiceDetail> OrvaneAssistantAPI::getInvoice(QString invoiceId) {
    co_return co_await m_service.invoices().getInvoice(std::move(invoiceId));
}

namespace {

RecordedInteractionSource recordingSource(DeviceRecordingKind kind) {
    return kind == DeviceRecordingKind::calendar ? RecordedInteractionSource::appleCalendar
                                                 : RecordedInteractionSource::appleMail;
}

} // namespace

QSet<DeviceRecordingKind> OrvaneAssistantAPI::deviceRecordingKinds() const {
    QSet<DeviceRecordingKind> kinds;
    if (!m_recording.scanner)
        return kinds;
    for (auto it = m_recording.sources.cbegin(); it != m_recording.sources.cend(); ++it) {
        if (it.value())
            kinds.insert(it.key());
    }
    return kinds;
}
QCoro::Task<std::optional<QDateTime>> OrvaneAssistantAPI::lastDeviceRecordingDate(DeviceRecordingKind kind) {
    std::optional<QDateTime> last;
    if (m_recording.scanner)
        last = m_recording.scanner->lastScanDate(recordingSource(kind));
    co_return last;
}
QCoro::Task<Contact> OrvaneAssistantAPI::fetchContact(QString contactId) {
    const ContactDetail detail = co_await m_service.clients().getContact(std::move(contactId));
    Contact contact = detail.contact;
    co_return contact;
}
QCoro::Task<Company> OrvaneAssistantAPI::fetchCompany(QString companyId) {
    const CompanyDetail detail = co_await m_service.clients().getCompany(std::move(companyId));
    Company company = detail.company;
    co_return company;
}
QCoro::Task<InteractionScanReport> OrvaneAssistantAPI::recordDeviceActivity(DeviceRecordingKind kind,
                                                                            InteractionScanRange range) {
    if (!deviceRecordingKinds().contains(kind))
        throw AssistantAPIError(recordingToolName(kind));
    const std::shared_ptr<InteractionScanner> scanner = m_recording.scanner;
    const std::shared_ptr<InteractionDeviceSource> reader = m_recording.sources.value(kind)();
    InteractionScanReport report = co_await scanner->scan(reader, range);
    co_return report;
}
QCoro::Task<QList<AddressSuggestion>> OrvaneAssistantAPI::addressSuggestions(InteractionScanReport report) {
    QList<AddressSuggestion> found =
        co_await AddressSuggestions::suggestions(std::move(report), m_service.clients());
    co_return found;
}

CreateContactInput OrvaneAssistantAPI::contactCreation(const AssistantContactInput& input) {
    CreateContactInput out;
    out.name = requiredName(input.name, u"contact"_s);
    out.companyId = trimmed(input.companyId);
    out.jobTitle = trimmed(input.jobTitle);
    out.emails = cleanedList(input.emails).value_or(QList<QString>());
    out.phones = cleanedList(input.phones).value_or(QList<QString>());
    return out;
}

UpdateContactInput OrvaneAssistantAPI::contactUpdate(const AssistantContactInput& input) {
    UpdateContactInput out;
    out.name = trimmed(input.name);
    out.companyId = settingPatch(input.companyId);
    out.jobTitle = settingPatch(input.jobTitle);
    out.emails = cleanedList(input.emails);
    out.phones = cleanedList(input.phones);
    return changing(std::move(out), u"contact"_s);
}

CreateCompanyInput OrvaneAssistantAPI::companyCreation(const AssistantCompanyInput& input) {
    CreateCompanyInput out;
    out.name = requiredName(input.name, u"company"_s);
    out.descriptionMd = trimmed(input.descriptionMd);
    out.domains = cleanedList(input.domains).value_or(QList<QString>());
    return out;
}

UpdateCompanyInput OrvaneAssistantAPI::companyUpdate(const AssistantCompanyInput& input) {
    UpdateCompanyInput out;
    out.name = trimmed(input.name);
    out.descriptionMd = settingPatch(input.descriptionMd);
    out.domains = cleanedList(input.domains);
    return changing(std::move(out), u"company"_s);
}

CreateDealInput OrvaneAssistantAPI::dealCreation(const AssistantDealInput& input) {
    CreateDealInput out;
    out.name = requiredName(input.name, u"deal"_s);
    out.stageId = trimmed(input.stageId);
    out.companyId = trimmed(input.companyId);
    out.ownerId = trimmed(input.ownerId);
    out.valueAmount = trimmed(input.valueAmount);
    out.contactIds = input.contactIds;
    return out;
}

UpdateDealInput OrvaneAssistantAPI::dealUpdate(const AssistantDealInput& input) {
    UpdateDealInput out;
    out.name = trimmed(input.name);
    out.stageId = trimmed(input.stageId);
    out.companyId = settingPatch(input.companyId);
    out.ownerId = settingPatch(input.ownerId);
    out.valueAmount = settingPatch(input.valueAmount);
    out.contactIds = input.contactIds;
    return changing(std::move(out), u"deal"_s);
}

} // namespace orvane
