/*
 * Supplies the assistant's English interface text: wording for each tool, sentences built around a
 * value, and fixed strings. The per-tool functions look the tool up through row, which uses a hash
 * over toolTable built on first use, and fall back to general wording, or to no title, when the
 * tool has no row. The notices about an unreachable model and about where text is sent are chosen
 * from the provider and its host. The shared data is constant once built, so the functions can be
 * called in any order.
 */
#include "ai/session/AssistantCopy.h"

#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/ModelAvailability.h"

#include <QHash>

namespace orvane::AssistantCopy {

namespace {

// The wording of one tool, as pointers to string literals that live as long as the program. Only
// doneWithSubject and confirmTitle are tested for nullptr by the functions below, so a new row has
// to fill the other members.
struct ToolTexts {
    // The lookup key, matched exactly and with letter case; it is read as Latin-1, so it should
    // stay plain ASCII.
    const char* name;
    const char* progress;
    const char* done;
    // Holds "%@" where the subject goes. With nullptr, doneText adds the subject behind the plain
    // done text instead.
    const char* doneWithSubject;
    const char* failure;
    // nullptr for a tool without a confirmation title; in the table these are the search, get and
    // list tools.
    const char* confirmTitle;
};

// clang-format off
const ToolTexts toolTable[] = {
    {"search_work", "Searching…", "Searched", "Searched for %@", "Couldn’t search", nullptr},
    {"list_my_work", "Checking your work…", "Checked your work", "Checked %@", "Couldn’t check your work", nullptr},
    {"get_issue", "Reading the issue…", "Read the issue", "Read %@", "Couldn’t read the issue", nullptr},
    {"get_resume_context", "Catching up…", "Caught up", "Caught up on %@", "Couldn’t catch up", nullptr},
    {"create_issue", "Creating the issue…", "Issue created", "Created %@", "Couldn’t create the issue", "New issue"},
    {"update_issue", "Updating the issue…", "Issue updated", "Updated %@", "Couldn’t update the issue", "Change issue"},
    {"add_issue_comment", "Posting the comment…", "Comment posted", "Commented on %@", "Couldn’t post the comment", "New comment"},
    {"edit_issue_comment", "Changing the comment…", "Comment changed", "Changed the comment on %@", "Couldn’t change the comment", "Change comment"},
    {"link_issues", "Linking the issues…", "Issues linked", "Linked %@", "Couldn’t link the issues", "Link issues"},
    {"unlink_issues", "Unlinking the issues…", "Issues unlinked", "Unlinked %@", "Couldn’t unlink the issues", "Unlink issues"},
    {"attach_link_to_issue", "Attaching the link…", "Link attached", "Attached a link to %@", "Couldn’t attach the link", "Attach link"},
    {"remove_issue_attachment", "Removing the attachment…", "Attachment removed", "Removed an attachment from %@", "Couldn’t remove the attachment", "Remove attachment"},
    {"get_project_state", "Reading the project…", "Read the project", "Read %@", "Couldn’t read the project", nullptr},
    {"create_project", "Creating the project…", "Project created", "Created %@", "Couldn’t create the project", "New project"},
    {"update_project", "Updating the project…", "Project updated", "Updated %@", "Couldn’t update the project", "Change project"},
    {"create_project_milestone", "Adding the milestone…", "Milestone added", "Added a milestone to %@", "Couldn’t add the milestone", "New milestone"},
    {"update_project_milestone", "Updating the milestone…", "Milestone updated", "Updated a milestone on %@", "Couldn’t update the milestone", "Change milestone"},
    {"post_project_update", "Posting the update…", "Update posted", "Posted an update on %@", "Couldn’t post the update", "Project update"},
    {"edit_project_update", "Changing the update…", "Update changed", "Changed the update on %@", "Couldn’t change the update", "Change update"},
    {"create_initiative", "Creating the initiative…", "Initiative created", "Created %@", "Couldn’t create the initiative", "New initiative"},
    {"update_initiative", "Updating the initiative…", "Initiative updated", "Updated %@", "Couldn’t update the initiative", "Change initiative"},
    {"link_project_to_initiative", "Linking the project…", "Project linked", "Linked %@", "Couldn’t link the project", "Link to initiative"},
    {"post_initiative_update", "Posting the update…", "Update posted", "Posted an update on %@", "Couldn’t post the update", "Initiative update"},
    {"edit_initiative_update", "Changing the update…", "Update changed", "Changed the update on %@", "Couldn’t change the update", "Change update"},
    {"create_cycle", "Creating the cycle…", "Cycle created", "Created %@", "Couldn’t create the cycle", "New cycle"},
    {"assign_issue_to_cycle", "Moving the issue…", "Issue moved", "Moved %@", "Couldn’t move the issue", "Move to cycle"},
    {"close_cycle", "Closing the cycle…", "Cycle closed", "Closed %@", "Couldn’t close the cycle", "Close cycle"},
    {"list_deal_stages", "Reading the pipeline…", "Read the pipeline", nullptr, "Couldn’t read the pipeline", nullptr},
    {"list_deals", "Checking the pipeline…", "Checked the pipeline", "Checked the pipeline for %@", "Couldn’t check the pipeline", nullptr},
    {"move_deal", "Moving the deal…", "Deal moved", "Moved %@", "Couldn’t move the deal", "Move deal"},
    {"create_deal", "Creating the deal…", "Deal created", "Created %@", "Couldn’t create the deal", "New deal"},
    {"update_deal", "Updating the deal…", "Deal updated", "Updated %@", "Couldn’t update the deal", "Change deal"},
    {"list_contacts", "Checking contacts…", "Checked contacts", "Checked contacts for %@", "Couldn’t check contacts", nullptr},
    {"create_contact", "Creating the contact…", "Contact created", "Created %@", "Couldn’t create the contact", "New contact"},
    {"update_contact", "Updating the contact…", "Contact updated", "Updated %@", "Couldn’t update the contact", "Change contact"},
    {"list_companies", "Checking companies…", "Checked companies", "Checked companies for %@", "Couldn’t check companies", nullptr},
    {"create_company", "Creating the company…", "Company created", "Created %@", "Couldn’t create the company", "New company"},
    {"update_company", "Updating the company…", "Company updated", "Updated %@", "Couldn’t update the company", "Change company"},
    {"record_calendar_activity", "Recording meetings…", "Meetings recorded", nullptr, "Couldn’t record the meetings", "Record meetings"},
    {"record_mail_activity", "Recording email…", "Email recorded", nullptr, "Couldn’t record the email", "Record email"},
    {"list_waiting", "Checking what’s waiting…", "Checked what’s waiting", nullptr, "Couldn’t check what’s waiting", nullptr},
    {"capture_inquiry", "Saving the inquiry…", "Inquiry saved", "Saved the inquiry from %@", "Couldn’t save the inquiry", "New inquiry"},
    {"resolve_waiting_item", "Updating the item…", "Item updated", "Updated %@", "Couldn’t update the item", "Waiting item"},
    {"list_invoices", "Checking invoices…", "Checked invoices", nullptr, "Couldn’t check invoices", nullptr},
    {"get_invoice", "Reading the invoice…", "Read the invoice", "Read %@", "Couldn’t read the invoice", nullptr},
    {"list_stuck_work", "Checking stuck work…", "Checked stuck work", nullptr, "Couldn’t check stuck work", nullptr},
    {"list_members", "Checking members…", "Checked members", nullptr, "Couldn’t check members", nullptr},
    {"list_teams", "Checking teams…", "Checked teams", nullptr, "Couldn’t check teams", nullptr},
    {"list_workflow_statuses", "Checking statuses…", "Checked statuses", nullptr, "Couldn’t check statuses", nullptr},
    {"list_labels", "Checking labels…", "Checked labels", nullptr, "Couldn’t check labels", nullptr},
    {"list_projects", "Checking projects…", "Checked projects", "Checked projects for %@", "Couldn’t check projects", nullptr},
};
// clang-format on

const QHash<QString, const ToolTexts*>& tableByName() {
    // The first call builds the hash, and C++ makes sure this happens once even when several
    // threads arrive together. The pointers stay valid because toolTable is never destroyed or
    // changed. If a name were listed twice, the later row would win, since insert replaces the
    // earlier one.
    static const QHash<QString, const ToolTexts*> table = [] {
        QHash<QString, const ToolTexts*> out;
        for (const ToolTexts& row : toolTable)
            out.insert(QString::fromLatin1(row.name), &row);
        return out;
    }();
    return table;
}

// Gives nullptr for a tool that is not in the table, so each caller needs its own fallback.
const ToolTexts* row(const QString& tool) {
    return tableByName().value(tool, nullptr);
}

// The texts contain characters such as “…” and “’”, which take several bytes in UTF-8; reading
// them as Latin-1, as is done for the names, would garble them.
QString text(const char* value) {
    return QString::fromUtf8(value);
}

} // namespace

// A tool without a row still gets a neutral text, so a tool can be added before its wording is.
QString progressText(const QString& tool) {
    const ToolTexts* r = row(tool);
    return r ? text(r->progress) : QStringLiteral("Working…");
}

QString doneText(const QString& tool) {
    const ToolTexts* r = row(tool);
    return r ? text(r->done) : QStringLiteral("Done");
}

// Names the subject if there is one. "create_issue" with the subject "Login page" gives "Created
// Login page"; "list_teams" has no wording for a subject, so "Design" gives "Checked teams ·
// Design"; a tool without a row gives "Done · Design".
QString doneText(const QString& tool, const std::optional<QString>& subject) {
    // An empty subject is treated like a missing one; otherwise the text would end in a bare
    // "Created " or a dangling dot.
    if (!subject || subject->isEmpty())
        return doneText(tool);
    const ToolTexts* r = row(tool);
    if (r && r->doneWithSubject)
        return text(r->doneWithSubject).replace(QStringLiteral("%@"), *subject);
    return doneText(tool) + QStringLiteral(" · ") + *subject;
}

// Turns the done text into a full sentence and adds what was assumed as a second one: "Created
// Login page. Assumed this week." Both full stops are added here, so neither subject nor
// assumption should bring its own.
QString doneSentence(const QString& tool, const std::optional<QString>& subject,
                     const std::optional<QString>& assumption) {
    QString out = doneText(tool, subject) + QLatin1Char('.');
    if (assumption)
        out += QStringLiteral(" Assumed ") + *assumption + QLatin1Char('.');
    return out;
}

// The table's texts have no full stop, but the fallback actionFailed does, so a caller adding
// punctuation has to allow for both.
QString failureText(const QString& tool) {
    const ToolTexts* r = row(tool);
    return r ? text(r->failure) : actionFailed;
}

// No value means that there is no title to show, either because the tool has no row or because its
// row leaves the title out. The two cases cannot be told apart from the result.
std::optional<QString> confirmTitle(const QString& tool) {
    const ToolTexts* r = row(tool);
    if (!r || !r->confirmTitle)
        return std::nullopt;
    return text(r->confirmTitle);
}

// Walks the table rather than the hash, so the names come out in the order of the rows; the order
// of a QHash is not fixed.
QStringList toolNames() {
    QStringList out;
    for (const ToolTexts& r : toolTable)
        out.append(QString::fromLatin1(r.name));
    return out;
}

QString foundSummary(const QList<ConfirmLine>& lines) {
    if (lines.isEmpty())
        return QStringLiteral("I looked that up but couldn’t put an answer together. Try asking again.");
    QStringList pieces;
    // Four lines at most keep the sentence readable; further ones are left out without a hint that
    // there are more.
    for (qsizetype i = 0; i < lines.size() && i < 4; ++i) {
        const ConfirmLine& line = lines[i];
        // Without a label the value stands alone, so the piece does not start with a dash.
        pieces.append(line.label.isEmpty() ? line.value : line.label + QStringLiteral(" — ") + line.value);
    }
    return QStringLiteral("Here’s what I found: ") + pieces.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The description is added as it is, without a closing full stop, so it has to bring its own
// punctuation.
QString microphoneCouldNotStart(const QString& description) {
    return QStringLiteral("The microphone could not start: ") + description;
}

// With 3 and "Design" this gives 3 matches for “Design” — and ends in a dash, so that it reads as
// the start of a longer line. projectMatchCount, unreadableDate and notALabel end the same way.
QString matchCount(qsizetype count, const QString& text) {
    return QString::number(count) + QStringLiteral(" matches for “") + text + QStringLiteral("” —");
}

QString notAMember(const QString& name) {
    return QStringLiteral("“") + name + QStringLiteral("” isn’t a member here");
}

QString projectMatchCount(qsizetype count, const QString& text) {
    return QString::number(count) + QStringLiteral(" projects match “") + text + QStringLiteral("” —");
}

// Ends at the quotation mark, without the dash that the match counts have, so it can stand alone.
QString noProjectNamed(const QString& name) {
    return QStringLiteral("No project named “") + name + QStringLiteral("”");
}

QString unreadableDate(const QString& phrase) {
    return QStringLiteral("Couldn’t read the date “") + phrase + QStringLiteral("” —");
}

QString notALabel(const QString& name) {
    return QStringLiteral("“") + name + QStringLiteral("” isn’t an existing label —");
}

const QString cancel = QStringLiteral("Cancel");
const QString apply = QStringLiteral("Apply");
const QString openInComposer = QStringLiteral("Open in composer");
const QString cancelled = QStringLiteral("Cancelled");
// failureText above uses this before its definition, which works because the header declares it;
// it is also the general text for a tool without a row.
const QString actionFailed = QStringLiteral("The action failed.");
const QString needsDetail = QStringLiteral("Needs a detail from you");

// Kept as separate notices so that a declined request, an overlong conversation and a general
// failure each tell the person something different to do or expect.
const QString guardrailNotice =
    QStringLiteral("That request was declined by the on-device safety layer. Try rephrasing.");
const QString contextNotice =
    QStringLiteral("This conversation got too long — starting fresh with a short recap.");
const QString generationNotice = QStringLiteral("Something went wrong understanding that.");
// There is no system switch for an on-device model here; the person picks a model server instead.
const QString unreachableNotice =
    QStringLiteral("The on-device model isn’t reachable. Wait for the model, or choose a model server in "
                   "Settings › AI.");
const QString emptyAnswer =
    QStringLiteral("The model finished without an answer. Try asking again, or put it another way.");
const QString busyNotice = QStringLiteral("Still thinking about the last message — try again in a moment.");
const QString turnTimedOut =
    QStringLiteral("That took too long — the request was stopped. Try again or rephrase.");
// The space at the end is part of the text: whatever is appended follows directly, without a
// separator of its own.
const QString alreadyRetrieved = QStringLiteral("Already retrieved above; use it and answer. ");
const QString couldNotReachOnDevice = QStringLiteral("Couldn’t reach the on-device model. Try again.");
// The compiler joins the adjacent literals with nothing between them, so the space at the end of a
// piece is what keeps the words apart; the same holds for the other texts split over several
// lines.
const QString memoryDoesNotFit =
    QStringLiteral("This model cannot fit the conversation memory alongside its tools. Start a new chat or "
                   "choose a model with a larger context window. Your conversation is kept above.");
// Differs from memoryDoesNotFit in what the person can do: here the message itself is too long and
// can be shortened, while there a new chat or a larger model is needed.
const QString messageDoesNotFit =
    QStringLiteral("This message and its tools need more room than the model has. Shorten the message or ask "
                   "for one part at a time. Your message is kept above.");
const QString unknownTool = QStringLiteral("Unknown tool");
// privacyLineFor picks between these two: this one when no model server is used, the next when the
// server runs on the same computer.
const QString privacyLineDevice = QStringLiteral("Private · understood on this device");
const QString privacyLineComputer = QStringLiteral("Private · understood on this computer");

// Picks the notice by provider. The two server back ends take their text from the reason in
// ModelAvailability, with the address filled in, so notice and reason share one wording; the other
// providers have no address and get the fixed notice.
QString unreachableNoticeFor(LanguageModelProviderID provider, const std::optional<QUrl>& host) {
    using Reason = ModelAvailability::UnavailableReason;
    // Without a host the address is empty, and the reason is still built from it.
    const QString address = host ? host->toString() : QString();
    // There is no default case, so a compiler can warn when a new provider is not handled here.
    switch (provider) {
    case LanguageModelProviderID::ollama:
        return Reason::ollamaUnreachable(address).message();
    case LanguageModelProviderID::openAICompatible:
        return Reason::serverUnreachable(address).message();
    case LanguageModelProviderID::appleIntelligence:
    case LanguageModelProviderID::fake:
        break;
    }
    return unreachableNotice;
}

// Says where the text is processed, from the most private case to the least. The order matters: a
// provider that uses no server is settled before host is looked at, and a loopback address is
// recognised before the line that says text is sent elsewhere.
QString privacyLineFor(LanguageModelProviderID provider, const std::optional<QUrl>& host) {
    if (!usesModelServer(provider))
        return privacyLineDevice;
    // Without a host nothing shows that the server is on this computer, so the line falls through
    // to the wording for a remote one.
    if (host && OllamaHostPolicy::hostVerdict(*host).kind == OllamaHostPolicy::Verdict::Kind::loopback)
        return privacyLineComputer;
    // Only the host name is shown, without scheme, port or path, so a URL on host "studio" gives
    // "Sent to studio · the server you chose".
    QString name = host ? host->host(QUrl::FullyDecoded) : QString();
    // A URL without a host part is shown whole, and with no URL at all the text becomes "Sent to
    // the model server · the server you chose".
    if (name.isEmpty())
        name = host ? host->toString() : QStringLiteral("the model server");
    return QStringLiteral("Sent to ") + name + QStringLiteral(" · the server you chose");
}

const QString askAnything = QStringLiteral("Ask Orvane anything in this workspace.");
// This has to agree with the tools that ask first; in toolTable the search, get and list rows are
// the ones without a confirmation title.
const QString approvalHint =
    QStringLiteral("Search and read run on their own; anything that changes data waits for your approval.");
const QString thinking = QStringLiteral("Thinking…");
const QString inputPlaceholder = QStringLiteral("Ask, search, create…");

const QString privateTranscription = QStringLiteral("Private transcription · on this device");
const QString preparingSpeech = QStringLiteral("Preparing on-device speech…");
const QString listening = QStringLiteral("Listening…");
const QString finishing = QStringLiteral("Finishing…");
// The 10 is plain text, not filled in from a setting, so a change to the silence limit needs a
// change here as well.
const QString stoppedAfterSilence = QStringLiteral("Stopped after 10 seconds of silence.");
const QString stopAndInsert = QStringLiteral("Stop & insert");
const QString stop = QStringLiteral("Stop");
const QString tryAgain = QStringLiteral("Try again");
const QString dictationUnavailable = QStringLiteral("On-device dictation isn’t available on this device.");
const QString recordingOverload =
    QStringLiteral("This device could not keep up with recording. Please try again in shorter sections.");
const QString audioStalled = QStringLiteral("Microphone audio stopped arriving. Please try again.");
const QString microphoneChanged = QStringLiteral("The microphone changed. Please record again.");
const QString audioNotConverted =
    QStringLiteral("Microphone audio could not be converted. Please record again.");
const QString recognitionBusy = QStringLiteral("Speech recognition is already busy.");
// For a section in the middle of a recording; finalSectionNotTranscribed is the counterpart for
// the last one.
const QString sectionNotTranscribed =
    QStringLiteral("Could not transcribe this section. Please record again.");
const QString finalSectionNotTranscribed =
    QStringLiteral("The final section could not be transcribed. Please try again.");
const QString noSpeechRecognized = QStringLiteral("No speech was recognized. Try again or type instead.");
const QString microphoneOff = QStringLiteral("No microphone found");
// Names no menu path because the privacy settings differ between systems.
const QString microphoneSettingsHint =
    QStringLiteral("Turn on microphone access for Orvane in your system’s privacy settings, then try again.");
const QString ok = QStringLiteral("OK");
const QString dictateTitle = QStringLiteral("Dictate instead of typing");
// Makes statements about where audio goes that nothing in the code here enforces; when speech
// handling changes, this text and talkExplainer have to be reworded by hand.
const QString dictateExplainer = QStringLiteral(
    "Orvane transcribes your voice on this device with a local model. Audio never leaves your "
    "computer, and nothing is sent to a server. Orvane will use your system’s default microphone "
    "next.");
const QString talkTitle = QStringLiteral("Talk to Orvane");
// Unlike dictateExplainer, it also promises that nothing changes without approval, which matches
// approvalHint; the two should be changed together.
const QString talkExplainer = QStringLiteral(
    "Orvane listens and answers on this device with local models. Audio never leaves your "
    "computer, and nothing changes without your approval. Orvane will use your system’s default "
    "microphone next.");
const QString allowMicrophone = QStringLiteral("Allow microphone");

const QString understandingTimedOut = QStringLiteral("Understanding timed out");
const QString fromVoiceCommand = QStringLiteral("From your voice command");
const QString pickADate = QStringLiteral("Pick a date");
const QString addItAnyway = QStringLiteral("Add it anyway");
// Ends in a colon and without a space, so a comment shown on the same line needs its own gap.
const QString commentAfterCreate = QStringLiteral("Comment after create:");
const QString removeQueuedComment = QStringLiteral("Remove the queued comment");

} // namespace orvane::AssistantCopy
