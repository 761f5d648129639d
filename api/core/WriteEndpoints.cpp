#include "api/core/WriteEndpoints.h"

namespace orvane {

namespace {

using enum HTTPMethod;
using enum WriteLanding;
constexpr WriteRepeat safe = WriteRepeat::safe;
constexpr WriteRepeat once = WriteRepeat::sendOnce;

} // namespace

const QList<WriteEndpoint>& writeEndpoints() {
    static const QList<WriteEndpoint> declared = {
        // Issues, their threads, links and files.
        {u"createIssue", {post}, safe, answer}, // keyed
        {u"updateIssue", {patch}, safe, record, false, true},
        {u"setFollowing", {put}, safe, record},
        {u"addComment", {post}, once, list},
        {u"editComment", {patch}, safe, record},
        {u"linkRelation", {post}, once, list},
        {u"removeRelation", {del}, safe, gone},
        {u"addAttachmentLink", {post}, once, list},
        {u"removeAttachment", {del}, safe, gone},
        {u"uploadAttachment", {post}, safe, answer}, // keyed
        {u"createDownloadTicket", {post}, safe, answer},
        {u"addRecordAttachmentLink", {post}, once, list},
        {u"removeRecordAttachment", {del}, safe, gone},
        {u"uploadRecordAttachment", {post}, safe, answer}, // keyed
        {u"createRecordDownloadTicket", {post}, safe, answer},
        // Planning.
        {u"createProject", {post}, once, list},
        {u"updateProject", {patch}, safe, record},
        {u"createMilestone", {post}, once, list},
        {u"updateMilestone", {patch}, safe, record},
        {u"deleteMilestone", {del}, safe, gone},
        {u"postProjectUpdate", {post}, once, list},
        {u"editProjectUpdate", {patch}, safe, record},
        {u"createCycle", {post}, once, list},
        {u"updateCycle", {patch}, safe, record},
        {u"closeCycle", {post}, once, record},
        {u"createInitiative", {post}, once, list},
        {u"updateInitiative", {patch}, safe, record, false, true},
        {u"postInitiativeUpdate", {post}, once, list},
        {u"editInitiativeUpdate", {patch}, safe, record},
        // Clients.
        {u"createCompany", {post}, once, list},
        {u"updateCompany", {patch}, safe, record, false, true},
        {u"createContact", {post}, once, list},
        {u"updateContact", {patch}, safe, record, false, true},
        {u"createDeal", {post}, once, list},
        {u"updateDeal", {patch}, safe, record, false, true},
        {u"moveDeal", {post}, once, record},
        {u"createNote", {post}, once, list},
        {u"updateNote", {patch}, safe, record},
        {u"setNoteFavorite", {post, del}, safe, record},
        {u"recordInteractions", {post}, safe, answer, true}, // the service merges what it already holds
        {u"forgetInteractionSource", {del}, safe, answer, true},
        {u"createActivity", {post}, once, list},
        // Carries the revision it was built on: a second copy would be refused as a conflict.
        {u"updateActivity", {put}, once, record},
        // Inbox and actions.
        {u"setNotificationRead", {patch}, safe, record},
        {u"markAllNotificationsRead", {post}, safe, record},
        {u"resolveWaiting", {post}, once, record},
        // The local agent's inbox: a draft approved reaches the buyer, so it goes once; the
        // conversation read again shows the draft sent or rejected, the lead form its responder.
        {u"approveDraft", {post}, once, record},
        {u"rejectDraft", {post}, once, record},
        {u"assignLeadFormResponder", {put}, safe, record},
        // The account and its settings.
        {u"updateProfile", {patch}, safe, record},
        {u"updatePreferences", {patch}, safe, record},
        {u"registerPushDevice", {put}, safe, answer},
        {u"unregisterPushDevice", {del}, safe, answer},
        {u"revokeSession", {del}, safe, gone},
        {u"revokeOtherSessions", {post}, safe, answer},
        {u"reauthenticationProof", {post}, once, none},
        {u"deleteAccount", {post}, once, none},
        {u"deleteAccountWithProof", {post}, once, none},
        // Signing in and out.
        {u"signOut", {post}, safe, answer},
        {u"startSignUp", {post}, once, none},
        {u"resendCode", {post}, once, none},
        {u"verifyCode", {post}, once, none},
        {u"finishSignUp", {post}, once, none},
        {u"signInWithApple", {post}, once, none},
        {u"completeAppleSignIn", {post}, once, none},
        {u"startProviderSignIn", {post}, once, none},
        {u"exchangeCode", {post}, once, none},
        {u"completeProviderSignIn", {post}, once, none},
        {u"exchange", {post}, once, none},
        {u"passkeyRegistrationOptions", {post}, safe, none},
        {u"verifyPasskeyRegistration", {post}, once, none},
        {u"passkeyAuthenticationOptions", {post}, safe, none},
        {u"verifyPasskeyAuthentication", {post}, once, none},
    };
    return declared;
}

const WriteEndpoint* declaredWrite(QStringView name) {
    for (const WriteEndpoint& write : writeEndpoints()) {
        if (write.name == name)
            return &write;
    }
    return nullptr;
}

} // namespace orvane
