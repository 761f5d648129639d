#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>

#include "kit/composer/ComposerModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvane {

class AppModel;
class ComposerChipsRow;
class DiscardGuardModifier;
class DictationModel;
class LanguageModelProvider;
class MacRouter;
class MicButton;
class TokenLabel;
class VoiceDraftChips;
class WorkspaceStores;

// Whether the assistant's model can understand a spoken issue, and the model to ask.
struct ComposerAssistant {
    std::function<bool()> isModelReady = [] { return false; };
    std::function<std::shared_ptr<LanguageModelProvider>()> provider = [] {
        return std::shared_ptr<LanguageModelProvider>();
    };
    // Tells the window when readiness may have changed; the window passes its own refresh.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

// The new-issue composer: title, Markdown description, dictation and the whole issue spoken in
// one go, the property chips, and the footer with "Create more" and the create button. Every
// change of the draft is saved; closing a draft with text asks first.
class ComposerView : public QDialog {
    Q_OBJECT
public:
    ComposerView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                 std::optional<QString> seedTitle, ComposerAssistant assistant, QWidget* parent = nullptr);
    ~ComposerView() override;

    // The model exists once the window has first shown.
    const std::shared_ptr<ComposerModel>& model() const { return m_model; }
    // The keyboard hint of the footer.
    static QString createHint();

    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* createButton() const { return m_create; }
    QCheckBox* createMoreToggle() const { return m_createMore; }
    QToolButton* closeButton() const { return m_close; }
    TokenLabel* statusLabel() const { return m_status; }
    QPushButton* voiceDraftButton() const { return m_voiceDraft; }
    ComposerChipsRow* chipsRow() const { return m_chips; }
    DiscardGuardModifier* discardGuard() const { return m_discardGuard; }

    // Return in the title, Ctrl+Return and the create button.
    void submit();
    // The close button and Escape: at once for a blank draft, else through the discard prompt.
    void requestClose();
    // The voice-draft button's action.
    void startVoiceDraft();

    // Tests replace the clock the model is made with.
    ComposerModel::Clock clock;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildForm();
    void render();
    void syncFields();
    bool dictationOpen() const;
    QCoro::Task<void> runSubmit();
    // The created toast's body: the title, and where the issue went when the Issues page it was
    // made from does not list it.
    QString createdToastBody(const Issue& issue) const;
    QCoro::Task<void> runExtraction(QString transcript);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    std::optional<QString> m_seedTitle;
    ComposerAssistant m_assistant;
    std::shared_ptr<ComposerModel> m_model;
    QPointer<DictationModel> m_dictation;

    QStackedLayout* m_stack = nullptr;
    QWidget* m_form = nullptr;
    TokenLabel* m_teamKey = nullptr;
    QWidget* m_teamChip = nullptr;
    QToolButton* m_close = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    TokenLabel* m_placeholder = nullptr;
    MicButton* m_mic = nullptr;
    QPushButton* m_voiceDraft = nullptr;
    QWidget* m_understanding = nullptr;
    QWidget* m_notesHolder = nullptr;
    VoiceDraftChips* m_notes = nullptr;
    ComposerChipsRow* m_chips = nullptr;
    TokenLabel* m_status = nullptr;
    QCheckBox* m_createMore = nullptr;
    QPushButton* m_create = nullptr;
    DiscardGuardModifier* m_discardGuard = nullptr;
    bool m_syncing = false;
    bool m_closingQuietly = false;
};

} // namespace orvane
