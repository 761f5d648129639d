#pragma once

#include "ai/chat/ChatEntry.h"

#include <functional>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace orvane {

// The status of a tool step as a small symbol (a spinner while it runs), 16 points square at
// the standard text size.
class ChatStepGlyph : public QWidget {
    Q_OBJECT
public:
    explicit ChatStepGlyph(ChatToolStep::Status status, QWidget* parent = nullptr);
    ChatToolStep::Status status() const { return m_status; }
    void setStatus(ChatToolStep::Status status);
    // The symbol and colour of a settled or waiting status; running has a spinner instead.
    static QString symbol(ChatToolStep::Status status);
    static QColor color(ChatToolStep::Status status);
    static int size();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    ChatToolStep::Status m_status;
    QWidget* m_spinner = nullptr;
};

// A label whose glyphs a band of the strongest text colour sweeps across every 1.6 s while
// active (never when motion is reduced).
class ChatShimmerLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int periodMs = 1600;

    explicit ChatShimmerLabel(const QString& text, QWidget* parent = nullptr);
    bool isShimmering() const;
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The band's offset as a fraction of the width: -1 before the leading edge, 1 past the end.
    double phase() const { return m_phase; }
    // A wrapping label asks for its text on one line and wraps only when the row is narrower.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();

    bool m_active = false;
    double m_phase = -1.0;
    QPointer<QVariantAnimation> m_animation;
};

// The glyph and the step's title (at most two lines), shimmering while the step runs. Read
// by assistive technology as one element whose name carries the status.
class ChatStepHeader : public QWidget {
    Q_OBJECT
public:
    ChatStepHeader(ChatToolStep::Status status, QString title, bool isRunning, QWidget* parent = nullptr);
    void set(ChatToolStep::Status status, const QString& title, bool isRunning);

    ChatToolStep::Status status() const { return m_glyph->status(); }
    QString title() const { return m_title->text(); }
    ChatShimmerLabel* titleLabel() const { return m_title; }
    ChatStepGlyph* glyph() const { return m_glyph; }

    // "In progress: ", "Cancelled: ", "Failed: ", "Question: " or nothing, then the title.
    static QString accessibleLabel(ChatToolStep::Status status, const QString& title);

private:
    ChatStepGlyph* m_glyph;
    ChatShimmerLabel* m_title;
};

// A step's detail lines as a two-column grid: faint labels, values with their notes below.
// Every text can be selected and copied.
class ChatDetailGrid : public QWidget {
    Q_OBJECT
public:
    explicit ChatDetailGrid(const QList<ChatDetailLine>& lines, QWidget* parent = nullptr);
};

// Everything below a step's header: its message, its detail grid and its chips, 6 apart.
class ChatStepDetails : public QWidget {
    Q_OBJECT
public:
    ChatStepDetails(const ChatToolStep& step, std::function<void(const ChatChip&)> onChip,
                    QWidget* parent = nullptr);
};

} // namespace orvane
