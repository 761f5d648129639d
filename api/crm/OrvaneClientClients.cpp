/*
 * Turns typed calls about companies, contacts, deals, notes and recorded interactions into HTTP
 * requests and decoded answers. Arguments become a query, a path or a JSON body, these go into an
 * Endpoint, and the endpoint is moved into a shared send-and-decode step that is awaited. Where
 * the answer is an envelope, only the payload inside it is handed back. No errors are caught here,
 * so a failure thrown while sending or decoding reaches whoever awaits the task. Each call keeps
 * the client alive until it ends.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

using Pairs = QList<std::pair<QString, std::optional<QString>>>;

// The filters that are set, then the page, which is always sent.
QList<QueryItem> listQuery(const Pairs& filters, const OffsetPage& page) {
    // The filters keep the order in which the caller lists them and the page comes last. Adding
    // the page here lets the list methods below name only their own filters.
    return makeQueryItems(filters) + page.queryItems();
}

constexpr double recordingTimeout = 60.0;

} // namespace

// The arguments are taken by value because this is a coroutine: after it suspends, the caller's
// variables may be gone, while copies live in the coroutine frame until the task ends. The same
// holds for the methods below, so a parameter changed to a reference could dangle.
QCoro::Task<QList<Company>> OrvaneClient::listCompanies(std::optional<QString> search, bool includeArchived,
                                                        OffsetPage page, CancellationToken cancel) {
    // Never read again, yet needed: this pointer holds the client while the coroutine is
    // suspended, even if its other owners let go. It has to be taken before the first co_await,
    // and the client must already be owned by a shared_ptr, or shared_from_this throws
    // std::bad_weak_ptr.
    auto self = shared_from_this();
    const auto query =
        listQuery({{u"q"_s, search}, {u"includeArchived"_s, queryFlag(includeArchived)}}, page);
    Endpoint endpoint = Endpoint::get(u"/companies"_s, query);
    const auto answer = co_await sendAndDecode<CompaniesEnvelope>(std::move(endpoint), cancel);
    // The answer is const, so its list is copied into the result; QList shares its data between
    // copies, so the companies themselves are not duplicated.
    co_return QList<Company>(answer.companies);
}

// Pages by cursor rather than by offset, so it bypasses listQuery and takes its query from
// HistoryCursor. The decoded page is returned whole, not reduced to a list.
QCoro::Task<ActivityPage> OrvaneClient::listCompanyActivity(QString companyId,
                                                            std::optional<HistoryCursor> cursor, qint64 limit,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/companies/"_s + pathComponent(companyId) + u"/activity"_s,
                                      HistoryCursor::queryItems(limit, cursor));
    co_return co_await sendAndDecode<ActivityPage>(std::move(endpoint), cancel);
}

QCoro::Task<CompanyDetail> OrvaneClient::getCompany(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/companies/"_s + pathComponent(id));
    // The name "company" goes along with the type here, in place of the envelope struct that the
    // list and write methods use. getContact and getDeal follow the same pattern with their own
    // names.
    co_return co_await sendAndDecodeRecord<CompanyDetail>(std::move(endpoint), QLatin1StringView("company"),
                                                          cancel);
}

QCoro::Task<QList<Contact>> OrvaneClient::listContacts(std::optional<QString> search,
                                                       std::optional<QString> companyId, bool includeArchived,
                                                       OffsetPage page, CancellationToken cancel) {
    auto self = shared_from_this();
    // companyId is a filter in the query, not a part of the path, so leaving it unset drops the
    // restriction and the path stays the same.
    const auto query = listQuery(
        {{u"q"_s, search}, {u"companyId"_s, companyId}, {u"includeArchived"_s, queryFlag(includeArchived)}},
        page);
    Endpoint endpoint = Endpoint::get(u"/contacts"_s, query);
    const auto answer = co_await sendAndDecode<ContactsEnvelope>(std::move(endpoint), cancel);
    co_return QList<Contact>(answer.contacts);
}

QCoro::Task<ContactDetail> OrvaneClient::getContact(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/contacts/"_s + pathComponent(id));
    co_return co_await sendAndDecodeRecord<ContactDetail>(std::move(endpoint), QLatin1StringView("contact"),
                                                          cancel);
}

QCoro::Task<Company> OrvaneClient::createCompany(CreateCompanyInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    // The kind has the same type whatever the call, so one copied from a neighbouring method still
    // compiles. A new write method has to be given its own kind by hand, next to its method and
    // path.
    Endpoint endpoint = Endpoint::json(WriteKind::createCompany, HTTPMethod::post, u"/companies"_s, input);
    const auto answer = co_await sendAndDecode<CompanyEnvelope>(std::move(endpoint), cancel);
    co_return Company(answer.company);
}

QCoro::Task<Company> OrvaneClient::updateCompany(QString id, UpdateCompanyInput input,
                                                 CancellationToken cancel) {
    auto self = shared_from_this();
    // The company is named by the path alone; id is not merged into the body, which is built from
    // the input as given.
    Endpoint endpoint = Endpoint::json(WriteKind::updateCompany, HTTPMethod::patch,
                                       u"/companies/"_s + pathComponent(id), input);
    const auto answer = co_await sendAndDecode<CompanyEnvelope>(std::move(endpoint), cancel);
    co_return Company(answer.company);
}

QCoro::Task<Contact> OrvaneClient::createContact(CreateContactInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::json(WriteKind::createContact, HTTPMethod::post, u"/contacts"_s, input);
    const auto answer = co_await sendAndDecode<ContactEnvelope>(std::move(endpoint), cancel);
    co_return Contact(answer.contact);
}

QCoro::Task<Contact> OrvaneClient::updateContact(QString id, UpdateContactInput input,
                                                 CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::json(WriteKind::updateContact, HTTPMethod::patch,
                                       u"/contacts/"_s + pathComponent(id), input);
    const auto answer = co_await sendAndDecode<ContactEnvelope>(std::move(endpoint), cancel);
    co_return Contact(answer.contact);
}

QCoro::Task<QList<DealStage>> OrvaneClient::listDealStages(CancellationToken cancel) {
    auto self = shared_from_this();
    // No query is sent, so neither a filter nor a page narrows the stages: the list is what this
    // one answer holds.
    Endpoint endpoint = Endpoint::get(u"/deal-stages"_s);
    const auto answer = co_await sendAndDecode<StagesEnvelope>(std::move(endpoint), cancel);
    co_return QList<DealStage>(answer.stages);
}

// The four optional texts have the same type and stand next to each other, so swapped arguments
// still compile. To filter by stage "s1" alone, the call starts with nullopt, "s1", nullopt,
// nullopt, and of these four only stageId enters the query.
QCoro::Task<QList<Deal>> OrvaneClient::listDeals(std::optional<QString> search,
                                                 std::optional<QString> stageId,
                                                 std::optional<QString> companyId,
                                                 std::optional<QString> ownerId, bool includeArchived,
                                                 OffsetPage page, CancellationToken cancel) {
    auto self = shared_from_this();
    const auto query = listQuery({{u"q"_s, search},
                                  {u"stageId"_s, stageId},
                                  {u"companyId"_s, companyId},
                                  {u"ownerId"_s, ownerId},
                                  {u"includeArchived"_s, queryFlag(includeArchived)}},
                                 page);
    Endpoint endpoint = Endpoint::get(u"/deals"_s, query);
    const auto answer = co_await sendAndDecode<DealsEnvelope>(std::move(endpoint), cancel);
    co_return QList<Deal>(answer.deals);
}

QCoro::Task<DealDetail> OrvaneClient::getDeal(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/deals/"_s + pathComponent(id));
    co_return co_await sendAndDecodeRecord<DealDetail>(std::move(endpoint), QLatin1StringView("deal"),
                                                       cancel);
}

QCoro::Task<Deal> OrvaneClient::moveDeal(QString id, MoveDealInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    // Moving has its own address: a deal with id "42" is posted to /deals/42/move, while
    // updateDeal patches /deals/42. Both answers use the same envelope.
    Endpoint endpoint = Endpoint::json(WriteKind::moveDeal, HTTPMethod::post,
                                       u"/deals/"_s + pathComponent(id) + u"/move"_s, input);
    const auto answer = co_await sendAndDecode<DealEnvelope>(std::move(endpoint), cancel);
    co_return Deal(answer.deal);
}

QCoro::Task<Deal> OrvaneClient::createDeal(CreateDealInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::json(WriteKind::createDeal, HTTPMethod::post, u"/deals"_s, input);
    const auto answer = co_await sendAndDecode<DealEnvelope>(std::move(endpoint), cancel);
    co_return Deal(answer.deal);
}

QCoro::Task<Deal> OrvaneClient::updateDeal(QString id, UpdateDealInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint =
        Endpoint::json(WriteKind::updateDeal, HTTPMethod::patch, u"/deals/"_s + pathComponent(id), input);
    const auto answer = co_await sendAndDecode<DealEnvelope>(std::move(endpoint), cancel);
    co_return Deal(answer.deal);
}

// As in listDeals, the optional texts share one type and must be passed in order. The flag differs
// from the other lists: this one is favoritesOnly, and there is no includeArchived to send.
QCoro::Task<QList<Note>> OrvaneClient::listNotes(std::optional<QString> search,
                                                 std::optional<QString> companyId,
                                                 std::optional<QString> contactId,
                                                 std::optional<QString> dealId,
                                                 std::optional<QString> projectId, bool favoritesOnly,
                                                 OffsetPage page, CancellationToken cancel) {
    auto self = shared_from_this();
    const auto query = listQuery({{u"q"_s, search},
                                  {u"companyId"_s, companyId},
                                  {u"contactId"_s, contactId},
                                  {u"dealId"_s, dealId},
                                  {u"projectId"_s, projectId},
                                  {u"favoritesOnly"_s, queryFlag(favoritesOnly)}},
                                 page);
    Endpoint endpoint = Endpoint::get(u"/notes"_s, query);
    const auto answer = co_await sendAndDecode<NotesEnvelope>(std::move(endpoint), cancel);
    co_return QList<Note>(answer.notes);
}

QCoro::Task<Note> OrvaneClient::getNote(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/notes/"_s + pathComponent(id));
    const auto answer = co_await sendAndDecode<NoteEnvelope>(std::move(endpoint), cancel);
    co_return Note(answer.note);
}

QCoro::Task<Note> OrvaneClient::createNote(CreateNoteInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::json(WriteKind::createNote, HTTPMethod::post, u"/notes"_s, input);
    const auto answer = co_await sendAndDecode<NoteEnvelope>(std::move(endpoint), cancel);
    co_return Note(answer.note);
}

QCoro::Task<Note> OrvaneClient::updateNote(QString id, UpdateNoteInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint =
        Endpoint::json(WriteKind::updateNote, HTTPMethod::patch, u"/notes/"_s + pathComponent(id), input);
    const auto answer = co_await sendAndDecode<NoteEnvelope>(std::move(endpoint), cancel);
    co_return Note(answer.note);
}

QCoro::Task<Note> OrvaneClient::setNoteFavorite(QString id, bool favorite, CancellationToken cancel) {
    auto self = shared_from_this();
    // One path serves both directions, and the method alone says which: true posts, false deletes.
    // The body is an empty object either way.
    const auto method = favorite ? HTTPMethod::post : HTTPMethod::del;
    Endpoint endpoint = Endpoint::emptyObject(WriteKind::setNoteFavorite, method,
                                              u"/notes/"_s + pathComponent(id) + u"/favorite"_s);
    const auto answer = co_await sendAndDecode<NoteEnvelope>(std::move(endpoint), cancel);
    co_return Note(answer.note);
}

QCoro::Task<RecordedInteractionsResult> OrvaneClient::recordInteractions(RecordInteractionsInput input,
                                                                         CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint =
        Endpoint::json(WriteKind::recordInteractions, HTTPMethod::post, u"/contact-interactions"_s, input);
    endpoint.timeout = recordingTimeout; // a batch of up to 200 items takes the service a while
    // The endpoint is moved from here, so the longer timeout has to be in place before this call;
    // set afterwards, it would not reach the request.
    co_return co_await sendAndDecode<RecordedInteractionsResult>(std::move(endpoint), cancel);
}

QCoro::Task<QList<InteractionSourceStatus>> OrvaneClient::listInteractionSources(CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/contact-interactions/sources"_s);
    const auto answer = co_await sendAndDecode<InteractionSourcesEnvelope>(std::move(endpoint), cancel);
    co_return QList<InteractionSourceStatus>(answer.sources);
}

QCoro::Task<ForgetInteractionSourceResult>
OrvaneClient::forgetInteractionSource(RecordedInteractionSource source, CancellationToken cancel) {
    auto self = shared_from_this();
    // Here the last path segment comes from an enumerator, not from a text supplied by the caller:
    // googleCalendar, for example, becomes google_calendar through toWire.
    Endpoint endpoint =
        Endpoint::emptyObject(WriteKind::forgetInteractionSource, HTTPMethod::del,
                              u"/contact-interactions/sources/"_s + pathComponent(toWire(source)));
    co_return co_await sendAndDecode<ForgetInteractionSourceResult>(std::move(endpoint), cancel);
}

} // namespace orvane
