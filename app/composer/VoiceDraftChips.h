#pragma once

#include <memory>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class ComposerModel;

// The voice notes of the composer, one row each: the note's text, the choices that settle it
// and a button that dismisses it. Redrawn whenever the notes change.
class VoiceDraftChips : public QWidget {
    Q_OBJECT
public:
    explicit VoiceDraftChips(std::shared_ptr<ComposerModel> model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<ComposerModel> m_model;
    QVBoxLayout* m_rows = nullptr;
};

// The texts of the notes, shared with the assistant's copy.
namespace VoiceNoteCopy {
QString heading();
QString matchCount(qsizetype count, const QString& spoken);
QString notAMember(const QString& spoken);
QString projectMatchCount(qsizetype count, const QString& spoken);
QString noProjectNamed(const QString& spoken);
QString unreadableDate(const QString& spoken);
QString pickDate();
QString notALabel(const QString& name);
QString addAnyway();
QString commentAfterCreate();
QString removeQueuedComment();
QString understandingTimedOut();
} // namespace VoiceNoteCopy

} // namespace orvane
