#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace orvane {

class DictationModel;
class MicButton;

// A text that belongs to the host: the bar reads and writes it through these two.
struct TextBinding {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// The strip at the foot of the assistant panel: a growing multi-line field, the dictation
// button and a round send button. The text, a one-shot prefill and the send action belong to
// the host; the host tells the bar when either text changed behind its back.
class ChatInputBar : public QWidget {
    Q_OBJECT
public:
    ChatInputBar(DictationModel* dictation, TextBinding text, TextBinding prefill,
                 std::function<void(const QString&)> send, QWidget* parent = nullptr);

    // The send button and Return: sends the trimmed text, empties the field and rebuilds it.
    void submit();
    // Dictation's transcript action: appends the transcript after a blank line.
    void insertTranscript(const QString& transcript);
    // The host changed the bound text.
    void textChanged();
    // The host changed the prefill: a non-empty value replaces the field's text once.
    void prefillChanged();
    // While an answer streams, the send button says that a question sent now waits for it.
    void setAnswerInProgress(bool inProgress);
    bool answerInProgress() const { return m_answerInProgress; }

    static inline const QString sendText = QStringLiteral("Send");
    static inline const QString sendAfterAnswerText =
        QStringLiteral("Send when this answer ends (it is stopped after 3 seconds)");

    int fieldGeneration() const { return m_fieldGeneration; }
    bool focused() const;
    QPlainTextEdit* field() const { return m_field; }
    QToolButton* sendButton() const { return m_send; }
    MicButton* micButton() const { return m_mic; }

    // The field's height for a number of lines: one to five show whole, more scroll.
    static constexpr int minimumLines = 1;
    static constexpr int maximumLines = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildField();
    void fieldEdited();
    void fitFieldHeight();
    void refreshSendEnabled();
    void setFocused(bool value);

    TextBinding m_text;
    TextBinding m_prefill;
    std::function<void(const QString&)> m_sendAction;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_frame = nullptr;
    QPointer<QPlainTextEdit> m_field;
    MicButton* m_mic = nullptr;
    QToolButton* m_send = nullptr;
    int m_fieldGeneration = 0;
    bool m_shownOnce = false;
    bool m_syncing = false;
    bool m_answerInProgress = false;
};

} // namespace orvane
