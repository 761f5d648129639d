/*
 * Holds one table of the writes the client can send and finds rows in it, by kind or by name. The
 * table is built on first use and then stays as it is; the lookup by kind adds an index of
 * pointers into it, made on its own first use, so both lookups hand out the same row objects. A
 * row's repeat and landing values say whether the write may go twice and how a lost answer is
 * settled. Nothing is sent from here: a changed row changes what its readers are told about the
 * write.
 */
#include "api/core/WriteEndpoints.h"

namespace orvane {

namespace {

using enum HTTPMethod;
using enum WriteLanding;
// `WriteRepeat` is not opened with `using enum` as the other two are; these constants give its
// values the short names the rows use, `once` being `sendOnce`.
constexpr WriteRepeat safe = WriteRepeat::safe;
constexpr WriteRepeat once = WriteRepeat::sendOnce;

} // namespace

// The list is a function-local static: it is built once, even when several threads make the first
// call together, and is const from then on, so references and pointers to its rows stay good until
// the program's statics are destroyed.
const QList<WriteEndpoint>& writeEndpoints() {
    // Only here: the kinds bear the interface calls' names, which a namespace-wide using would
    // capture in the files the build joins with this one.
    using enum WriteKind;
    // The stores that share a write with another: a page's and the assistant's cards.
    static constexpr QStringView assistant = u"OrvaneAssistantAPI";
    // Views over literals, whose characters last as long as the program, so the rows can keep them
    // without owning any text.
    static constexpr QStringView actions = u"ActionsStore";
    static constexpr QStringView clients = u"ClientsStore";
    static constexpr QStringView cycles = u"CycleStore";
    static constexpr QStringView inbox = u"InboxStore";
    static constexpr QStringView initiatives = u"InitiativeStore";
    static constexpr QStringView issues = u"IssueStore";
    static constexpr QStringView issueDetail = u"IssueDetailStore";
    static constexpr QStringView projectDetail = u"ProjectDetailStore";
    static constexpr QStringView session = u"SessionStore";
    static constexpr QStringView signIn = u"SignInSteps";
    // Rows are filled by position: kind, name, methods, repeat, landing, resentByCaller, sharedBy.
    // Trailing members left out keep their defaults, so a row that names stores must spell out the
    // `false` before them, as `createIssue` does, while `setFollowing` stops at its landing. The
    // name is typed by hand beside its kind, and the two have to be kept in step. For example,
    // `addComment` goes once and is looked for in the list after a lost answer, since a second
    // post could add the comment twice; `editComment` may go twice, since it sets the same content
    // again.
    static const QList<WriteEndpoint> declared = {
        // Issues, their threads, links and files.
        {createIssue, u"createIssue", {post}, safe, answer, false, {issues, assistant}}, // keyed
        {updateIssue, u"updateIssue", {patch}, safe, record, false, {inbox, issueDetail, assistant}},
        {setFollowing, u"setFollowing", {put}, safe, record},
        {addComment, u"addComment", {post}, once, list, false, {issueDetail, assistant}},
        {editComment, u"editComment", {patch}, safe, record, false, {issueDetail, assistant}},
        {linkRelation, u"linkRelation", {post}, once, list, false, {issueDetail, assistant}},
        {removeRelation, u"removeRelation", {del}, safe, gone, false, {issueDetail, assistant}},
        {addAttachmentLink, u"addAttachmentLink", {post}, once, list, false, {issueDetail, assistant}},
        {removeAttachment, u"removeAttachment", {del}, safe, gone, false, {issueDetail, assistant}},
        {uploadAttachment, u"uploadAttachment", {post}, safe, answer}, // keyed
        {createDownloadTicket, u"createDownloadTicket", {post}, safe, answer},
        {addRecordAttachmentLink, u"addRecordAttachmentLink", {post}, once, list},
        {removeRecordAttachment, u"removeRecordAttachment", {del}, safe, gone},
        {uploadRecordAttachment, u"uploadRecordAttachment", {post}, safe, answer}, // keyed
        {createRecordDownloadTicket, u"createRecordDownloadTicket", {post}, safe, answer},
        // Planning.
        {createProject, u"createProject", {post}, once, list},
        {updateProject, u"updateProject", {patch}, safe, record, false, {projectDetail, assistant}},
        {createMilestone, u"createMilestone", {post}, once, list, false, {projectDetail, assistant}},
        {updateMilestone, u"updateMilestone", {patch}, safe, record, false, {projectDetail, assistant}},
        {deleteMilestone, u"deleteMilestone", {del}, safe, gone},
        {postProjectUpdate, u"postProjectUpdate", {post}, once, list, false, {projectDetail, assistant}},
        {editProjectUpdate, u"editProjectUpdate", {patch}, safe, record, false, {projectDetail, assistant}},
        {createCycle, u"createCycle", {post}, once, list, false, {cycles, assistant}},
        {updateCycle, u"updateCycle", {patch}, safe, record},
        {closeCycle, u"closeCycle", {post}, once, record, false, {cycles, assistant}},
        {createInitiative, u"createInitiative", {post}, once, list, false, {initiatives, assistant}},
        {updateInitiative, u"updateInitiative", {patch}, safe, record, false, {initiatives, assistant}},
        {postInitiativeUpdate, u"postInitiativeUpdate", {post}, once, list, false, {initiatives, assistant}},
        {editInitiativeUpdate, u"editInitiativeUpdate", {patch}, safe, record},
        // Clients.
        {createCompany, u"createCompany", {post}, once, list, false, {clients, assistant}},
        {updateCompany, u"updateCompany", {patch}, safe, record, false, {clients, assistant}},
        {createContact, u"createContact", {post}, once, list, false, {clients, assistant}},
        {updateContact, u"updateContact", {patch}, safe, record, false, {clients, assistant}},
        {createDeal, u"createDeal", {post}, once, list, false, {clients, assistant}},
        {updateDeal, u"updateDeal", {patch}, safe, record, false, {clients, assistant}},
        {moveDeal, u"moveDeal", {post}, once, record, false, {clients, assistant}},
        {createNote, u"createNote", {post}, once, list, false, {clients, projectDetail}},
        {updateNote, u"updateNote", {patch}, safe, record},
        {setNoteFavorite, u"setNoteFavorite", {post, del}, safe, record},
        {recordInteractions, u"recordInteractions", {post}, safe, answer, true}, // the service merges what it
                                                                                 // already holds
        {forgetInteractionSource, u"forgetInteractionSource", {del}, safe, answer, true},
        {createActivity, u"createActivity", {post}, once, list},
        // Carries the revision it was built on: a second copy would be refused as a conflict.
        {updateActivity, u"updateActivity", {put}, once, record},
        // Inbox and actions.
        {setNotificationRead, u"setNotificationRead", {patch}, safe, record},
        {markAllNotificationsRead, u"markAllNotificationsRead", {post}, safe, record},
        {resolveWaiting, u"resolveWaiting", {post}, once, record, false, {actions, assistant}},
        // The local agent's inbox: a draft approved reaches the buyer, so it goes once; the
        // conversation read again shows the draft sent or rejected, the lead form its responder.
        {approveDraft, u"approveDraft", {post}, once, record},
        {rejectDraft, u"rejectDraft", {post}, once, record},
        {assignLeadFormResponder, u"assignLeadFormResponder", {put}, safe, record},
        // The account and its settings.
        {updateProfile, u"updateProfile", {patch}, safe, record},
        {updatePreferences, u"updatePreferences", {patch}, safe, record},
        {registerPushDevice, u"registerPushDevice", {put}, safe, answer},
        {unregisterPushDevice, u"unregisterPushDevice", {del}, safe, answer},
        {revokeSession, u"revokeSession", {del}, safe, gone},
        {revokeOtherSessions, u"revokeOtherSessions", {post}, safe, answer},
        {reauthenticationProof, u"reauthenticationProof", {post}, once, none},
        {deleteAccount, u"deleteAccount", {post}, once, none},
        {deleteAccountWithProof, u"deleteAccountWithProof", {post}, once, none},
        // Signing in and out.
        {signOut, u"signOut", {post}, safe, answer},
        {startSignUp, u"startSignUp", {post}, once, none},
        {resendCode, u"resendCode", {post}, once, none},
        {verifyCode, u"verifyCode", {post}, once, none},
        {finishSignUp, u"finishSignUp", {post}, once, none},
        {signInWithApple, u"signInWithApple", {post}, once, none},
        {completeAppleSignIn, u"completeAppleSignIn", {post}, once, none},
        {startProviderSignIn, u"startProviderSignIn", {post}, once, none},
        {exchangeCode, u"exchangeCode", {post}, once, none},
        {completeProviderSignIn, u"completeProviderSignIn", {post}, once, none},
        {exchange, u"exchange", {post}, once, none, false, {session, signIn}},
        {passkeyRegistrationOptions, u"passkeyRegistrationOptions", {post}, safe, none},
        {verifyPasskeyRegistration, u"verifyPasskeyRegistration", {post}, once, none},
        {passkeyAuthenticationOptions, u"passkeyAuthenticationOptions", {post}, safe, none},
        {verifyPasskeyAuthentication, u"verifyPasskeyAuthentication", {post}, once, none},
    };
    return declared;
}

// Finds the row by position instead of searching: the enumerators have no explicit values, so they
// count up from 0 and serve as indexes, `createIssue` at 0, `updateIssue` at 1, `setFollowing` at
// 2. The order of the rows in the table does not matter here, as each is filed under its own kind.
const WriteEndpoint& declaredWrite(WriteKind kind) {
    // Each kind's row, found once: a kind without one is a fault the declarations' tests catch,
    // and none of its writes is sent as declared.
    static const QList<const WriteEndpoint*> byKind = [] {
        // One slot for each kind, null until its row is found. The size follows `lastWriteKind`,
        // so a kind added to the end of the enum has a slot only once that constant names it.
        QList<const WriteEndpoint*> rows(writeKindCount, nullptr);
        // Bound by reference, so that `&write` is the address of the row in the table; the address
        // of a loop copy would dangle as soon as the loop moved on.
        for (const WriteEndpoint& write : writeEndpoints()) {
            // A value outside the counted range would index past the list, so its row is skipped.
            // Were two rows to bear the same kind, the later would take the slot, whereas the
            // lookup by name stops at its first match.
            if (const int at = static_cast<int>(write.kind); at >= 0 && at < writeKindCount)
                rows[at] = &write;
        }
        // The lambda runs once, as the initializer of the static, so later calls go straight to
        // the finished index.
        return rows;
    }();
    // `value` gives a null pointer for an index out of range, where `at` would need a valid one.
    const WriteEndpoint* row = byKind.value(static_cast<int>(kind));
    // The caller must pass a kind that has a row: the result is a reference, so it cannot stand
    // for none as the pointer from the lookup by name can.
    Q_ASSERT(row);
    return *row;
}

// Walks the table from the top and compares whole names, case included: `createIssue` matches the
// first row at once, while `CreateIssue` runs through every row and gives null. The pointer leads
// into the shared table, so the caller checks it for null and never deletes it.
const WriteEndpoint* declaredWrite(QStringView name) {
    for (const WriteEndpoint& write : writeEndpoints()) {
        if (write.name == name)
            return &write;
    }
    return nullptr;
}

} // namespace orvane
