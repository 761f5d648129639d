#pragma once

#include "ai/dispatch/ToolResult.h"
#include "ai/providers/LanguageModelProvider.h"

#include <optional>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

// The texts the assistant shows the person: the step texts of every tool, the panel's
// notices and fixed labels, and a few texts built from values.
namespace AssistantCopy {

// Tool step texts; an unknown name gets "Working…", "Done", "The action failed." and no title.
QString progressText(const QString& tool);
QString doneText(const QString& tool);
// The done line: the template with the subject, or the done text, " · " and the subject.
QString doneText(const QString& tool, const std::optional<QString>& subject);
QString doneSentence(const QString& tool, const std::optional<QString>& subject,
                     const std::optional<QString>& assumption);
QString failureText(const QString& tool);
std::optional<QString> confirmTitle(const QString& tool);
// The tools that have step texts, in table order (51).
QStringList toolNames();

// The fallback answer built from tool results.
QString foundSummary(const QList<ConfirmLine>& lines);

QString microphoneCouldNotStart(const QString& description);
QString matchCount(qsizetype count, const QString& text);
QString notAMember(const QString& name);
QString projectMatchCount(qsizetype count, const QString& text);
QString noProjectNamed(const QString& name);
QString unreadableDate(const QString& phrase);
QString notALabel(const QString& name);

// Tool cards and the confirmation card.
extern const QString cancel;
extern const QString apply;
extern const QString openInComposer;
extern const QString cancelled;
extern const QString actionFailed;
extern const QString needsDetail;

// Notices and model-facing texts.
extern const QString guardrailNotice;
extern const QString contextNotice;
extern const QString generationNotice;
extern const QString unreachableNotice;
extern const QString emptyAnswer;
extern const QString busyNotice;
extern const QString turnTimedOut;
extern const QString alreadyRetrieved;
extern const QString couldNotReachOnDevice;
extern const QString memoryDoesNotFit;
extern const QString messageDoesNotFit;
extern const QString unknownTool;
extern const QString privacyLineDevice;
extern const QString privacyLineComputer;

// The notice for a model that cannot be reached: a model server's own availability sentence,
// naming the configured address; the on-device sentence otherwise.
QString unreachableNoticeFor(LanguageModelProviderID provider, const std::optional<QUrl>& host);
// The privacy line of a chat: this device for the on-device model, this computer for a model
// server on a loopback address, and the server's host for any other address.
QString privacyLineFor(LanguageModelProviderID provider, const std::optional<QUrl>& host);

// Assistant panel.
extern const QString askAnything;
extern const QString approvalHint;
extern const QString thinking;
extern const QString inputPlaceholder;

// Dictation and the microphone.
extern const QString privateTranscription;
extern const QString preparingSpeech;
extern const QString listening;
extern const QString finishing;
extern const QString stoppedAfterSilence;
extern const QString stopAndInsert;
extern const QString stop;
extern const QString tryAgain;
extern const QString dictationUnavailable;
extern const QString recordingOverload;
extern const QString audioStalled;
extern const QString microphoneChanged;
extern const QString audioNotConverted;
extern const QString recognitionBusy;
extern const QString sectionNotTranscribed;
extern const QString finalSectionNotTranscribed;
extern const QString noSpeechRecognized;
extern const QString microphoneOff;
extern const QString microphoneSettingsHint;
extern const QString ok;
extern const QString dictateTitle;
extern const QString dictateExplainer;
extern const QString talkTitle;
extern const QString talkExplainer;
extern const QString allowMicrophone;

// Issue drafting and the new-issue composer.
extern const QString understandingTimedOut;
extern const QString fromVoiceCommand;
extern const QString pickADate;
extern const QString addItAnyway;
extern const QString commentAfterCreate;
extern const QString removeQueuedComment;

} // namespace AssistantCopy

} // namespace orvane
