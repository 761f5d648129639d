#pragma once

namespace orvane {

// Each write the service interfaces can send, as the endpoint that sends it is built with it. The
// declared writes (WriteEndpoints.h) are keyed by it: how it may be resent, what reads it back
// after a lost answer. The write road checks it, not the name of whichever function sends it, so
// renaming a call or moving its send into a shared helper leaves the write as declared.
enum class WriteKind {
    // Issues, their threads, links and files.
    createIssue,
    updateIssue,
    setFollowing,
    addComment,
    editComment,
    linkRelation,
    removeRelation,
    addAttachmentLink,
    removeAttachment,
    uploadAttachment,
    createDownloadTicket,
    addRecordAttachmentLink,
    removeRecordAttachment,
    uploadRecordAttachment,
    createRecordDownloadTicket,
    // Planning.
    createProject,
    updateProject,
    createMilestone,
    updateMilestone,
    deleteMilestone,
    postProjectUpdate,
    editProjectUpdate,
    createCycle,
    updateCycle,
    closeCycle,
    createInitiative,
    updateInitiative,
    postInitiativeUpdate,
    editInitiativeUpdate,
    // Clients.
    createCompany,
    updateCompany,
    createContact,
    updateContact,
    createDeal,
    updateDeal,
    moveDeal,
    createNote,
    updateNote,
    setNoteFavorite,
    recordInteractions,
    forgetInteractionSource,
    createActivity,
    updateActivity,
    // Inbox and actions.
    setNotificationRead,
    markAllNotificationsRead,
    resolveWaiting,
    // The local agent's inbox.
    approveDraft,
    rejectDraft,
    assignLeadFormResponder,
    // The account and its settings.
    updateProfile,
    updatePreferences,
    registerPushDevice,
    unregisterPushDevice,
    revokeSession,
    revokeOtherSessions,
    reauthenticationProof,
    deleteAccount,
    deleteAccountWithProof,
    // Signing in and out.
    signOut,
    startSignUp,
    resendCode,
    verifyCode,
    finishSignUp,
    signInWithApple,
    completeAppleSignIn,
    startProviderSignIn,
    exchangeCode,
    completeProviderSignIn,
    exchange,
    passkeyRegistrationOptions,
    verifyPasskeyRegistration,
    passkeyAuthenticationOptions,
    verifyPasskeyAuthentication
};

// The last kind: every kind from the first to this one has its declaration.
inline constexpr WriteKind lastWriteKind = WriteKind::verifyPasskeyAuthentication;
inline constexpr int writeKindCount = static_cast<int>(lastWriteKind) + 1;

} // namespace orvane
